#pragma once

#include "halcyte/Processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

namespace halcyte::test {

// Expects exactly this exception type (not a derived one) with exactly this message.
template <class Expected, class Call>
void expectRefusal(Call&& call, const std::string& message)
{
    try {
        call();
        ADD_FAILURE() << "expected " << typeid(Expected).name() << " \"" << message << "\"";
    } catch (const std::exception& e) {
        EXPECT_EQ(typeid(Expected), typeid(e)) << "thrown: " << typeid(e).name() << " \"" << e.what() << "\"";
        EXPECT_EQ(message, e.what());
    }
}

// A number written to `digits` significant figures, e.g. "2.8099e-05".
inline std::string figures(double x, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, x);
    return text;
}

inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

inline std::vector<float> noise(std::size_t count, float amplitude, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> v(count);
    for (float& x : v) {
        x = uniform(engine);
    }
    return v;
}

// Interleaved sine, the same on every channel.
inline std::vector<float> sine(std::size_t frames, unsigned channels, double frequency, double rate,
                               float amplitude)
{
    std::vector<float> v(frames * channels);
    for (std::size_t f = 0; f < frames; ++f) {
        const auto x = static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * f / rate));
        for (unsigned c = 0; c < channels; ++c) {
            v[f * channels + c] = x;
        }
    }
    return v;
}

struct Setting {
    Parameter id;
    int value;
};

inline Processor preparedProcessor(double rate, unsigned channels, std::size_t maxFrames,
                                   std::initializer_list<Setting> settings = {})
{
    Processor p;
    for (const Setting& s : settings) {
        p.setRaw(s.id, s.value);
    }
    p.prepare(rate, channels, maxFrames);
    return p;
}

// Settings under which the limiter should leave audio within -1..1 untouched.
inline constexpr std::initializer_list<Setting> transparent{
    {Parameter::Threshold, 0}, {Parameter::Ceiling, 0}, {Parameter::InputGain0, 0},
    {Parameter::InputGain1, 0}, {Parameter::Oversample, 0}, {Parameter::DitherBypass, 1}};

// Fast envelopes and a low threshold: the envelope state shapes every block.
inline constexpr std::initializer_list<Setting> limiting{{Parameter::Threshold, -1200}, {Parameter::Release, 1}};

} // namespace halcyte::test
