// Throughput of Processor::process on stereo 512-frame blocks at 48 kHz with limiting active.
#include "halcyte/Processor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double rate = 48000.0;
constexpr std::size_t frames = 512;
constexpr unsigned channels = 2;

// A loud two-tone signal, about 10 dB above the default threshold.
std::vector<float> loudBlock(std::size_t offset)
{
    // Interleaved stereo: channel c of frame f sits at f * channels + c. Left is 220 Hz at
    // amplitude 2, right is 331 Hz at 1.8, shifted by 0.4 rad.
    std::vector<float> block(frames * channels);
    for (std::size_t f = 0; f < frames; ++f) {
        // The offset carries time across blocks, so block i starts at sample i * 512 and joins the
        // previous block without a phase jump.
        const double t = static_cast<double>(offset + f) / rate;
        block[f * channels] = static_cast<float>(2.0 * std::sin(2.0 * M_PI * 220.0 * t));
        block[f * channels + 1] = static_cast<float>(1.8 * std::sin(2.0 * M_PI * 331.0 * t + 0.4));
    }
    return block;
}

void processLoudStereo(benchmark::State& state)
{
    // Range 0 runs the host-rate path and 1 the twice-rate path, through the Oversample parameter.
    const bool twiceRate = state.range(0) == 1;
    halcyte::Processor processor;
    processor.setRaw(halcyte::Parameter::Oversample, twiceRate ? 1 : 0);
    processor.setRaw(halcyte::Parameter::DitherBypass, 1);
    processor.setRaw(halcyte::Parameter::Release, 100);
    processor.prepare(rate, channels, frames);

    // A second of signal so the envelope settles into steady limiting before timing.
    std::vector<std::vector<float>> source;
    for (std::size_t i = 0; i < 8; ++i) {
        source.push_back(loudBlock(i * frames));
    }
    std::vector<float> work(frames * channels);
    // 100 warm-up blocks of 512 frames make 51200 frames, about 1.07 s at 48 kHz.
    for (int i = 0; i < 100; ++i) {
        const auto& s = source[static_cast<std::size_t>(i) % source.size()];
        // process works in place, so each block is copied from the source again; otherwise the
        // limiter would see its own already-limited output.
        std::copy(s.begin(), s.end(), work.begin());
        processor.process(work.data(), frames);
    }
    processor.resetMeters();

    std::size_t next = 0;
    for (auto _ : state) {
        const auto& s = source[next];
        next = (next + 1) % source.size();
        std::copy(s.begin(), s.end(), work.begin());
        processor.process(work.data(), frames);
        // These keep the compiler from discarding the processed buffer.
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }

    // The negated form also rejects a NaN minGain.
    if (!(processor.minGain < 1.0f)) {
        state.SkipWithError("the limiter did not act on the loud signal");
        return;
    }
    const double processed = static_cast<double>(state.iterations()) * frames;
    state.counters["frames/s"] = benchmark::Counter(processed, benchmark::Counter::kIsRate);
    // This is seconds of audio per second of run time; each iteration adds 512 / 48000 s.
    state.counters["x realtime"] = benchmark::Counter(processed / rate, benchmark::Counter::kIsRate);
    state.counters["min gain"] = processor.minGain;
    state.SetLabel(twiceRate ? "twice-rate path" : "host-rate path");
}

BENCHMARK(processLoudStereo)->Arg(0)->Arg(1)->ArgName("oversample");

} // namespace

BENCHMARK_MAIN();
