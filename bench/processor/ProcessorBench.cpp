// Real-time throughput of the full product's processBlock on stereo 512-sample blocks, next to the
// bare four-times oversampler round trip that the chain cannot run faster than: idle, active with
// steady parameters, active with all seven value parameters automated, and active with the
// sections' SIMD dispatch forced to each slower target the machine offers (the last is the
// baseline). The ratios to the bare oversampler and of automated to steady are printed at the end.
#include "processor/SectionPipeline.h"
#include "support/GravelockTestAccess.h"
#include "support/HostLike.h"
#include "support/SimdTargets.h"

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
    bool automated;  // the seven value parameters move on every block
};

constexpr Setting idle { "idle", "amounts 0, limiter off", 0.0f, false, false };
constexpr Setting active { "active", "sections 0.6, limiter -6 dB", 0.6f, true, false };
constexpr Setting automated { "automated", "active, all seven moving", 0.6f, true, true };

struct ChainCase
{
    Setting setting;
    double rate;
    std::int64_t target = 0; // a SIMD target to force, or 0 for the best
};

constexpr double oversamplerRates[] { 48000.0, 96000.0 };

std::vector<ChainCase> chainCases()
{
    std::vector<ChainCase> cases { { idle, 48000.0 }, { active, 48000.0 }, { active, 96000.0 },
                                   { automated, 48000.0 }, { automated, 96000.0 } };
    const auto targets = orvix::test::simdTargets();
    for (size_t i = 1; i < targets.size(); ++i)
        cases.push_back ({ active, 48000.0, targets[i] });
    return cases;
}

std::string chainName (const ChainCase& c)
{
    auto name = std::string ("processBlock/") + c.setting.name + "/" + std::to_string ((int) c.rate);
    return c.target == 0 ? name : name + "/" + hwy::TargetName (c.target);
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

// Host automation of the seven value parameters: slow sweeps around the setting, a new value for
// each on every block, so their smoothers never come to rest.
void automate (Gravelock& processor, const Setting& setting, int block)
{
    const double phase = block * 0.05;
    orvix::test::trySetParameter (processor, "in", (float) (3.0 * std::sin (phase)));
    orvix::test::trySetParameter (processor, "out", (float) (-3.0 * std::sin (phase * 1.3)));
    for (size_t i = 0; i < std::size (orvixSections); ++i)
        orvix::test::trySetParameter (processor, orvixSections[i].valueId,
                                      setting.amount + (float) (0.2 * std::sin (phase * (0.7 + 0.15 * (double) i))));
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
    std::unique_ptr<orvix::test::ForcedSimdTarget> forced;
    if (c.target != 0)
        forced = std::make_unique<orvix::test::ForcedSimdTarget> (c.target);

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
    int block = 0;
    for (int i = 0; i < warmUpBlocks (c.rate); ++i)
    {
        if (c.setting.automated)
            automate (processor, c.setting, block++);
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
        // The host's side of automation is not the chain's cost.
        if (c.setting.automated)
        {
            state.PauseTiming();
            automate (processor, c.setting, block++);
            state.ResumeTiming();
        }
        auto& buffer = feed.next();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportThroughput (state, c.rate);
    if (c.setting.limiterOn)
        state.counters["max GR dB"] = -juce::Decibels::gainToDecibels (1.0f - largestReduction);
    state.SetLabel (std::string (c.setting.label) + ", " + orvix::pipeline::targetName());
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

// The console table, then each chain setting's time per block over the bare oversampler's at its
// rate, and each automated setting's over the steady one's.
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

    void printRatios (const std::vector<ChainCase>& cases)
    {
        bool header = false;
        for (const auto& c : cases)
            if (printRatio (chainName (c), oversamplerName (c.rate), header ? nullptr : "\nchain / bare oversampler (CPU time per block):\n"))
                header = true;

        header = false;
        for (const auto& c : cases)
            if (c.setting.automated)
                if (printRatio (chainName (c), chainName ({ active, c.rate }), header ? nullptr : "\nautomated / steady active:\n"))
                    header = true;
    }

private:
    bool printRatio (const std::string& name, const std::string& baseName, const char* header)
    {
        const auto measured = cpuTime.find (name);
        const auto base = cpuTime.find (baseName);
        if (measured == cpuTime.end() || base == cpuTime.end() || ! (base->second.time > 0.0))
            return false;

        auto& out = GetOutputStream();
        if (header != nullptr)
            out << header;
        out << "  " << measured->first << " / " << base->first << " = "
            << juce::String (measured->second.time / base->second.time, 2) << "\n";
        return true;
    }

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

    const auto cases = chainCases();
    for (const auto& c : cases)
        benchmark::RegisterBenchmark (chainName (c).c_str(), chainBlock, c)->Unit (benchmark::kMicrosecond);
    for (const double rate : oversamplerRates)
        benchmark::RegisterBenchmark (oversamplerName (rate).c_str(), oversamplerRoundTrip, rate)->Unit (benchmark::kMicrosecond);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios (cases);
    benchmark::Shutdown();
    return 0;
}
