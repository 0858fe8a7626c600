// Real-time throughput of the full product's processBlock on stereo 512-sample blocks, next to the
// bare four-times oversampler round trip that the chain cannot run faster than.
#include "support/GravelockTestAccess.h"
#include "support/HostLike.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>


namespace
{
constexpr int channels = 2;
constexpr int blockSize = 512;
constexpr int sourceBlocks = 64;

struct Setting
{
    const char* name;
    const char* label;
    float amount;    // every section's amount, all switches on
    bool limiterOn;  // at -6 dB
};

constexpr Setting idle { "idle", "amounts 0, limiter off", 0.0f, false };
constexpr Setting active { "active", "sections 0.6, limiter -6 dB", 0.6f, true };

struct ChainCase
{
    Setting setting;
    double rate;
};

constexpr ChainCase chainCases[] { { idle, 48000.0 }, { active, 48000.0 }, { active, 96000.0 } };
constexpr double oversamplerRates[] { 48000.0, 96000.0 };

std::string chainName (const ChainCase& c)
{
    return std::string ("processBlock/") + c.setting.name + "/" + std::to_string ((int) c.rate);
}

std::string oversamplerName (double rate)
{
    return "oversampler/" + std::to_string ((int) rate);
}

// A stereo mix of bass, a chord, a high partial, a kick every quarter second and a little noise,
// scaled to an RMS level of -12 dBFS: sourceBlocks consecutive blocks.
juce::AudioBuffer<float> musicLike (double rate)
{
    juce::AudioBuffer<float> source (channels, sourceBlocks * blockSize);
    juce::Random noise (4711);
    const double twoPi = juce::MathConstants<double>::twoPi;

    for (int ch = 0; ch < channels; ++ch)
    {
        const double spread = 0.3 * ch; // the channels differ in phase
        for (int i = 0; i < source.getNumSamples(); ++i)
        {
            const double t = i / rate;
            const double sinceKick = std::fmod (t, 0.25);
            double v = 0.5 * std::sin (twoPi * 55.0 * t + spread)
                     + 0.3 * std::sin (twoPi * 220.0 * t)
                     + 0.25 * std::sin (twoPi * 277.18 * t + spread)
                     + 0.25 * std::sin (twoPi * 329.63 * t + 2.0 * spread)
                     + 0.08 * std::sin (twoPi * 3520.0 * t + spread)
                     + 0.9 * std::exp (-sinceKick / 0.04) * std::sin (twoPi * 60.0 * sinceKick)
                     + 0.02 * (2.0 * noise.nextDouble() - 1.0);
            source.setSample (ch, i, (float) v);
        }
    }

    double sumOfSquares = 0.0;
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < source.getNumSamples(); ++i)
            sumOfSquares += juce::square ((double) source.getSample (ch, i));

    const double rms = std::sqrt (sumOfSquares / (channels * source.getNumSamples()));
    source.applyGain ((float) (juce::Decibels::decibelsToGain (-12.0) / rms));
    return source;
}

// Cycles through the source, one block per call.
struct BlockFeed
{
    explicit BlockFeed (double rate) : source (musicLike (rate)), work (channels, blockSize) {}

    juce::AudioBuffer<float>& next()
    {
        for (int ch = 0; ch < channels; ++ch)
            work.copyFrom (ch, 0, source, ch, index * blockSize, blockSize);
        index = (index + 1) % sourceBlocks;
        return work;
    }

    juce::AudioBuffer<float> source;
    juce::AudioBuffer<float> work;
    int index = 0;
};

// About a second of blocks before timing, so the envelopes and the limiter settle.
int warmUpBlocks (double rate)
{
    return juce::roundToInt (rate / blockSize);
}

bool applySetting (Gravelock& processor, const Setting& setting)
{
    bool found = orvix::test::trySetParameter (processor, "in", 0.0f) && orvix::test::trySetParameter (processor, "out", 0.0f);
    for (const auto& row : orvixSections)
        found = found && orvix::test::trySetParameter (processor, row.valueId, setting.amount)
                      && orvix::test::trySetParameter (processor, row.enableId, 1.0f);

    return found && orvix::test::trySetParameter (processor, "limiter_enabled", setting.limiterOn ? 1.0f : 0.0f)
                 && orvix::test::trySetParameter (processor, "limiter_threshold", -6.0f);
}

void reportThroughput (benchmark::State& state, double rate)
{
    const double frames = (double) state.iterations() * blockSize;
    state.counters["frames/s"] = benchmark::Counter (frames, benchmark::Counter::kIsRate);
    state.counters["x realtime"] = benchmark::Counter (frames / rate, benchmark::Counter::kIsRate);
}

void chainBlock (benchmark::State& state, ChainCase c)
{
    Gravelock processor (-1);
    if (! applySetting (processor, c.setting))
    {
        state.SkipWithError ("a parameter is missing from the tree");
        return;
    }
    processor.prepareToPlay (c.rate, blockSize);

    BlockFeed feed (c.rate);
    juce::MidiBuffer midi;
    float largestReduction = 0.0f;
    for (int i = 0; i < warmUpBlocks (c.rate); ++i)
    {
        processor.processBlock (feed.next(), midi);
        largestReduction = std::max (largestReduction, GravelockTestAccess::gainReduction (processor).load());
    }
    if (c.setting.limiterOn && ! (largestReduction > 0.0f))
    {
        state.SkipWithError ("the limiter did not act on the input");
        return;
    }

    for (auto _ : state)
    {
        auto& block = feed.next();
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportThroughput (state, c.rate);
    if (c.setting.limiterOn)
        state.counters["max GR dB"] = -juce::Decibels::gainToDecibels (1.0f - largestReduction);
    state.SetLabel (c.setting.label);
}

// Up and down with nothing in between, built as the processor builds its oversampler.
void oversamplerRoundTrip (benchmark::State& state, double rate)
{
    const juce::ScopedNoDenormals noDenormals; // the chain runs under the same guard
    juce::dsp::Oversampling<float> oversampler (channels, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                                true, true);
    oversampler.initProcessing (blockSize);
    oversampler.reset();

    BlockFeed feed (rate);
    auto roundTrip = [&]
    {
        auto& buffer = feed.next();
        juce::dsp::AudioBlock<float> block (buffer);
        oversampler.processSamplesUp (block);
        oversampler.processSamplesDown (block);
        return buffer.getReadPointer (0);
    };

    for (int i = 0; i < warmUpBlocks (rate); ++i)
        roundTrip();

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (roundTrip());
        benchmark::ClobberMemory();
    }

    reportThroughput (state, rate);
    state.SetLabel ("bare round trip");
}

// The console table, then each chain setting's time per block over the bare oversampler's at its rate.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal, as the library's own console output does.
    RatioReporter() : ConsoleReporter (OO_Tabular) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            if (run.error_occurred)
                continue;

            // With repetitions the median stands for the benchmark; otherwise its single run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            auto& entry = cpuTime[run.run_name.str()];
            if (median || (run.run_type == Run::RT_Iteration && ! entry.fromMedian))
                entry = { run.GetAdjustedCPUTime(), median };
        }
    }

    void printRatios()
    {
        auto& out = GetOutputStream();
        bool header = false;
        for (const auto& c : chainCases)
        {
            const auto chain = cpuTime.find (chainName (c));
            const auto bare = cpuTime.find (oversamplerName (c.rate));
            if (chain == cpuTime.end() || bare == cpuTime.end() || ! (bare->second.time > 0.0))
                continue;

            if (! header)
                out << "\nchain / bare oversampler (CPU time per block):\n";
            header = true;
            out << "  " << chain->first << " / " << bare->first << " = "
                << juce::String (chain->second.time / bare->second.time, 2) << "\n";
        }
    }

private:
    struct Time
    {
        double time = 0.0;
        bool fromMedian = false;
    };
    std::map<std::string, Time> cpuTime;
};
} // namespace

int main (int argc, char** argv)
{
    // The parameter tree starts a timer at construction, which wants the message system.
    const juce::ScopedJuceInitialiser_GUI juce;

    for (const auto& c : chainCases)
        benchmark::RegisterBenchmark (chainName (c).c_str(), chainBlock, c)->Unit (benchmark::kMicrosecond);
    for (const double rate : oversamplerRates)
        benchmark::RegisterBenchmark (oversamplerName (rate).c_str(), oversamplerRoundTrip, rate)->Unit (benchmark::kMicrosecond);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
