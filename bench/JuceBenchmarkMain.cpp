#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// Google Benchmark's main inside a running JUCE message system, which the parameter tree and the
// editor's components want.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
