#include "editor/OrvixEditor.h"
#include "editor/SectionTables.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr float twoPi = 6.2831855f;

// The feed, the gain reduction and the controls are read as they come; a value that is not
// finite counts as 0, so nothing downstream can turn into NaN or an endless repaint.
float finiteOrZero (float v) noexcept { return std::isfinite (v) ? v : 0.0f; }

// Levels and band levels are RMS values: never negative, and 16 (+24 dB) lies far above
// anything that audio gives.
float readLevel (const std::atomic<float>& field) noexcept
{
    return juce::jlimit (0.0f, 16.0f, finiteOrZero (field.load (relaxed)));
}

// The host's beat phase, or -1 when the host gives none; the beat keeps only its fraction.
float readBeatPhase (const std::atomic<float>& field) noexcept
{
    const float p = field.load (relaxed);
    return std::isfinite (p) && p >= 0.0f ? p : -1.0f;
}

// Waveform points lie within the range that the processor clamps them to.
float readWavePoint (const std::atomic<float>& point) noexcept
{
    return juce::jlimit (-2.0f, 2.0f, finiteOrZero (point.load (relaxed)));
}

// x less the whole multiples of period that it contains: within [0, period) for any finite x;
// anything else starts again at 0.
float wrapPhase (float x, float period) noexcept
{
    if (! std::isfinite (x))
        return 0.0f;

    x -= period * std::floor (x / period);
    return x >= 0.0f && x < period ? x : 0.0f;
}

// An angle turned by delta and brought back below one turn, keeping its sign; one that is not
// finite starts again at 0.
float turnAngle (float angle, float delta) noexcept
{
    return finiteOrZero (std::fmod (angle + delta, twoPi));
}

// The card turns between 20 and 20.64 s and from 24.14 s to the end of its period.
bool cardIsFlipping (float clock) noexcept
{
    const float sinceTurn = clock - 20.0f;
    return sinceTurn >= 4.14f || (sinceTurn >= 0.0f && sinceTurn < 0.64f);
}
} // namespace

void OrvixEditor::timerCallback() { tick (juce::Time::getMillisecondCounterHiRes()); }

bool OrvixEditor::approach (float& x, float target, float rate) noexcept
{
    if (x == target)
        return false;

    if (! std::isfinite (x))
    {
        x = target; // a value that went astray starts again from where it is heading
        return true;
    }

    x += (target - x) * rate;

    if (std::abs (target - x) < 0.002f)
        x = target;

    return true;
}

void OrvixEditor::tick (double nowMs)
{
    const double elapsedMs = nowMs - lastTickMs;
    lastTickMs = nowMs;

    // The processor fills the feed only while somebody looks at it.
    const bool shown = isShowing();
    motion->visible.store (shown, relaxed);

    if (! shown)
        return;

    const bool fullForm = sectionIndex < 0;

    // A late tick advances the animation by 50 ms at most.
    const auto dt = (float) (elapsedMs > 0.0 ? std::min (elapsedMs * 0.001, 0.05) : 0.0);
    const float fastRate = 1.0f - std::exp (-dt / 0.035f);
    const float slowRate = 1.0f - std::exp (-dt / 0.075f);
    const float mediumRate = 1.0f - std::exp (-dt / 0.045f);

    // New data: the sequence number first, then the fields that the fill wrote before it.
    const std::uint32_t sequence = motion->sequence.load (std::memory_order_acquire);
    const bool newData = sequence != lastSequence;
    const float hostPhase = newData ? readBeatPhase (motion->beatPhase) : -1.0f;

    if (newData)
    {
        lastSequence = sequence;
        lastDataMs = nowMs;

        if (hostPhase >= 0.0f)
            pulsePhase = hostPhase;

        if (fullForm || sectionIndex == 3)
        {
            // The ring oldest point first; points never written yet read as 0.
            const std::uint32_t written = motion->writeIndex.load (relaxed);
            const std::uint32_t unwritten = written <= 256 ? 256 - written : 0;

            for (std::uint32_t j = 0; j < 256; ++j)
                waveHistory[j] = j < unwritten ? 0.0f : readWavePoint (motion->wave[(written + j) % 256]);
        }
    }

    // A feed that stopped publishing counts as silence.
    const bool fresh = nowMs - lastDataMs < 125.0;
    const float level = fresh ? readLevel (motion->level) : 0.0f;
    const float lowBand = fresh ? readLevel (motion->lowBand) : 0.0f;
    const float midBand = fresh ? readLevel (motion->midBand) : 0.0f;
    const float highBand = fresh ? readLevel (motion->highBand) : 0.0f;

    // Loudness and its upward jumps.
    const float loudness = std::min (1.0f, 1.75f * std::sqrt (std::max (0.0f, level - 0.0006f)));
    const float previousLevel = std::isfinite (levelSmooth) ? levelSmooth : loudness;
    transient = std::max (finiteOrZero (transient) * std::exp (-dt / 0.11f), std::max (0.0f, loudness - previousLevel));
    const bool levelMoved = approach (levelSmooth, loudness, previousLevel < loudness ? mediumRate : slowRate);

    const float highTarget = juce::jlimit (0.0f, 1.0f, (highBand - 0.0015f) * 8.0f);
    approach (highSmooth, highTarget, highSmooth < highTarget ? fastRate : slowRate);

    if (fullForm)
    {
        const auto plate = at ({ 1447, 580, 136, 30 });

        // The plate glows on onsets of a middle band that stands out of the other two.
        const float previousMid = std::isfinite (midSmooth) ? midSmooth : midBand;
        float glowTarget = 0.0f;

        if (midBand > 0.025f && midBand > 0.85f * lowBand && midBand > 1.15f * highBand)
            glowTarget = juce::jlimit (0.0f, 1.0f, (midBand - 1.55f * previousMid) * 10.0f);

        approach (midSmooth, midBand, 1.0f - std::exp (-dt / 0.13f));

        if (approach (brandGlow, glowTarget, brandGlow < glowTarget ? fastRate : slowRate))
            repaint (plate);

        // The plate's lamp blinks at random intervals.
        if (nextBlinkMs <= 0.0)
            nextBlinkMs = nowMs + 3300.0 + 2300.0 * random.nextDouble();

        if (nowMs >= nextBlinkMs)
        {
            blinkEndMs = nowMs + 110.0;
            nextBlinkMs = nowMs + 6500.0 + 9000.0 * random.nextDouble();
        }

        const bool blinking = nowMs < blinkEndMs;

        if (approach (blinkAmount, blinking ? 1.0f : 0.0f, blinking ? fastRate : slowRate))
            repaint (plate);

        // The card's clock follows the wall time from its first visible tick.
        const float previousClock = cardClock;

        if (cardStartMs <= 0.0)
            cardStartMs = nowMs;

        cardClock = (float) std::fmod ((nowMs - cardStartMs) * 0.001, (double) 24.78f);

        if (cardIsFlipping (previousClock) || cardIsFlipping (cardClock)
            || (previousClock < 20.64f) != (cardClock < 20.64f))
            repaint (at ({ 115, 163, 185, 216 }));

        // The clip lamp: take the latch back and hold the lamp lit for 180 ms.
        if (motion->clipped.exchange (false, std::memory_order_relaxed))
            clipHoldUntilMs = nowMs + 180.0;

        const bool holding = nowMs < clipHoldUntilMs;

        if (approach (clipAmount, holding ? 1.0f : 0.0f, holding ? fastRate : slowRate))
            repaint (at ({ 187, 543, 39, 38 }));
    }

    // The beat runs at the host's tempo, or at 0.9 beats per second without one, and follows the
    // host's phase whenever new data carries it.
    const float bpm = std::max (0.0f, finiteOrZero (motion->bpm.load (relaxed)));
    const float beatsPerSecond = bpm > 0.0f ? juce::jlimit (0.25f, 5.0f, bpm / 60.0f) : 0.9f;
    pulsePhase = wrapPhase (hostPhase >= 0.0f ? pulsePhase : pulsePhase + dt * beatsPerSecond, 1.0f);

    const float pulse = 0.5f + 0.5f * std::cos (twoPi * pulsePhase);
    const bool beatGlowMoved = approach (beatGlow, (0.14f + 0.86f * (pulse * pulse)) * levelSmooth, mediumRate);
    const bool bodyGlowMoved = approach (bodyGlow, (0.28f + 0.72f * (pulse * pulse)) * juce::jlimit (0.0f, 1.0f, (lowBand - 0.002f) * 5.5f), mediumRate);
    approach (beatDecay, levelSmooth * std::exp (-8.0f * pulsePhase), fastRate);

    if (fullForm)
    {
        if (approach (limiterSwitch.onAmount, limiterSwitch.getToggleState() ? 1.0f : 0.0f, slowRate))
        {
            metalLook.limiterOn = limiterSwitch.onAmount;
            repaint (limiterPanelBounds);
        }

        if (approach (limiterSwitch.pressFlash, limiterSwitch.isDown() ? 1.0f : 0.0f, fastRate))
            limiterSwitch.repaint();

        for (auto* fader : { &thresholdFader, &releaseFader })
            if (approach (fader->displayValue, finiteOrZero ((float) fader->getValue()), fastRate))
                fader->repaint();
    }

    for (std::size_t d = 0; d < dials.size(); ++d)
    {
        if (! fullForm && d != (std::size_t) sectionIndex + 2)
            continue;

        auto& dial = dials[d];
        const bool glowMoved = approach (dial.pressGlow, dial.pressed ? 1.0f : 0.0f, fastRate);
        const bool pointerMoved = approach (dial.proportionSmooth,
                                            finiteOrZero ((float) dial.valueToProportionOfLength (dial.getValue())),
                                            fastRate);

        if (d < 2)
        {
            if (glowMoved || pointerMoved)
                dial.repaint();

            continue;
        }

        const std::size_t k = d - 2;
        const bool enableMoved = dial.enableParam != nullptr
                              && approach (dial.enableAmount, finiteOrZero (dial.enableParam->getValue()), slowRate);
        const bool amountMoved = approach (dial.valueSmooth, finiteOrZero ((float) dial.getValue()), mediumRate);

        if (enableMoved)
            repaint (at ({ orvix::panelX[k], 195, orvix::panelW[k], 364 }));
        else if (amountMoved)
            repaint (sceneBounds[k]);

        if (glowMoved || pointerMoved)
            repaint (dial.getBounds());
    }

    const auto& body = dials[2];
    const auto& tape = dials[3];
    const auto& sheen = dials[4];
    const auto& attack = dials[5];
    const auto& density = dials[6];

    if (bodyGlowMoved && body.enableAmount > 0.001f)
        repaint (sceneBounds[0]);

    if (attack.enableAmount > 0.001f && (levelMoved || (newData && levelSmooth > 0.003f)))
        repaint (sceneBounds[3]);

    // Sheen and Density move continuously while their section is on.
    if (sheen.enableAmount > 0.001f && sheen.valueSmooth > 0.001f)
    {
        const float v = sheen.valueSmooth;
        sunPhase = wrapPhase (sunPhase + (2.0f * highSmooth + 2.0f * v + 2.5f) * dt, 32.0f);
        sunAngle = turnAngle (sunAngle, (0.017f * v + 0.005f) * dt);
        spotAngle = turnAngle (spotAngle, 0.22f * dt);
        repaint (sceneBounds[2]);
    }

    if (density.enableAmount > 0.001f && density.valueSmooth > 0.001f)
    {
        densityPhase = finiteOrZero (densityPhase + (0.55f * beatDecay + 1.15f * levelSmooth + 0.24f) * dt);
        repaint (sceneBounds[4]);
    }

    approach (tapeSpeed, (3.0f * beatsPerSecond + 3.5f) * tape.valueSmooth * tape.enableAmount * levelSmooth, slowRate);

    if (tape.enableAmount > 0.001f && (beatGlowMoved || levelMoved || tapeSpeed > 0.001f))
    {
        tapeAngle = turnAngle (tapeAngle, tapeSpeed * dt);
        repaint (sceneBounds[1]);
    }

    if (! fullForm)
        return;

    // The gain-reduction meter rises fast and falls slowly. A step too small to show is not lost:
    // the meter then moves by the smallest step it shows, and lands exactly on its target.
    const float reduction = juce::jlimit (0.0f, 1.0f, finiteOrZero (gainReduction->load (relaxed)));
    const float shownBefore = meterValue;

    if (! std::isfinite (shownBefore))
    {
        meterValue = reduction;
        repaint (meterBounds);
        return;
    }

    const float tau = reduction > shownBefore ? 0.019f : 0.105f;
    const float next = shownBefore + (reduction - shownBefore) * (1.0f - std::exp (-dt / tau));
    constexpr float smallestStep = 0.003f;

    if (std::abs (next - shownBefore) > smallestStep)
    {
        meterValue = next;
        repaint (meterBounds);
    }
    else if (shownBefore != reduction)
    {
        meterValue = std::abs (reduction - shownBefore) <= smallestStep
                         ? reduction
                         : shownBefore + std::copysign (smallestStep, reduction - shownBefore);
        repaint (meterBounds);
    }
}
