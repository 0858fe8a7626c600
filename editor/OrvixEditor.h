#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/OrvixMotion.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// The plug-in's editor window. A section index of -1 gives the full product (1200 x 400 at 3:1);
// 0 to 4 give the single-section form of that row of orvixSections (330 x 440 at 3:4).
// Everything is laid out in a design space of 2048 x 683 units and mapped to the window by `at`.
class OrvixEditor : public juce::AudioProcessorEditor,
                    public juce::Timer
{
public:
    // Look-and-feel of the seven dials and the two limiter faders.
    class MetalLook : public juce::LookAndFeel_V4
    {
    public:
        MetalLook();
        ~MetalLook() override;

        void drawLabel (juce::Graphics& g, juce::Label& label) override;
        void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                               float sliderPos, float minSliderPos, float maxSliderPos,
                               juce::Slider::SliderStyle style, juce::Slider& slider) override;
        void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                               juce::Slider& slider) override;
        juce::Label* createSliderTextBox (juce::Slider& slider) override;

        juce::Image faderCap;   // full form only
        float limiterOn = 0.0f; // the switch's animated on-state, as the faders show it
    };

    // A rotary control. A section dial is also its section's switch: a click or Space toggles it,
    // a drag of 4 pixels or more moves the amount.
    class Dial : public juce::Slider
    {
    public:
        Dial() = default;
        ~Dial() override;

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        bool keyPressed (const juce::KeyPress& key) override;

        juce::RangedAudioParameter* enableParam = nullptr; // null for Input and Output
        juce::Image knobImage;
        juce::Component::SafePointer<juce::Component> textBox; // the newest value box
        juce::Rectangle<float> knobArea;                        // in the dial's own coordinates
        float enableAmount = 1.0f;
        float pressGlow = 0.0f;
        float valueSmooth = 0.0f;
        float proportionSmooth = 0.0f;
        bool pressed = false;
        bool dragging = false;

    private:
        void toggleSection();
    };

    // The limiter's on/off switch, with its lamp, its ON/OFF text and a press flash.
    class LimiterSwitch : public juce::ToggleButton
    {
    public:
        LimiterSwitch() = default;
        ~LimiterSwitch() override;

        using juce::ToggleButton::clicked;
        void clicked() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        float onAmount = 0.0f;
        float pressFlash = 0.0f;
    };

    // A vertical limiter fader whose cap is drawn at `displayValue`, which glides after the value.
    class Fader : public juce::Slider
    {
    public:
        Fader() = default;
        ~Fader() override;

        float displayValue = 0.0f;
    };

    OrvixEditor (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                 const std::atomic<float>& gainReduction, OrvixMotion& motion, int sectionIndex);
    ~OrvixEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // A design-space rectangle as a window rectangle, for the current size and form.
    juce::Rectangle<int> at (juce::Rectangle<int> r) const;

    // The bold panel typeface at a height in pixels.
    static juce::Font panelFont (float height);

    // Artwork and its preparation.
    static void loadSolarFrames (std::array<juce::Image, 36>& frames, const char* resourceName);
    static juce::Image prepareSunspots (const juce::Image& source);
    static juce::Image trimTransparentBorder (const juce::Image& source);
    static juce::Image warmCardPaper (const juce::Image& source);
    static juce::Image makeRedLed (const juce::Image& source);
    static juce::Image makeCardBack();
    static void drawMakerMark (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour);

    // Layout tables in design-space units.
    static constexpr std::array<const char*, 7> labels { "INPUT", "OUTPUT", "BODY", "TAPE", "SHEEN", "ATTACK", "DENSITY" };
    static const std::array<juce::Rectangle<int>, 7> knobRects;
    static const std::array<juce::Rectangle<int>, 5> sceneRects;
    static const std::array<juce::Rectangle<int>, 2> limiterTitles;

private:
    friend struct OrvixEditorTestAccess;

    // Artwork.
    static juce::Image decodeResource (const char* name);
    static juce::Image cropDesignSpace (const juce::Image& sheet, juce::Rectangle<int> r);
    void loadSunArtwork();
    void removeBakedTitles();

    void configureDial (juce::AudioProcessorValueTreeState& parameters, const juce::Image& knob, std::size_t index);

    // Animation: one tick at a reading of the millisecond counter.
    void tick (double nowMs);
    static bool approach (float& x, float target, float rate) noexcept;

    // Painters.
    void paintSingle (juce::Graphics& g, std::size_t i);
    void paintBranding (juce::Graphics& g) const;
    void paintCard (juce::Graphics& g) const;
    void paintScene (juce::Graphics& g, std::size_t k);
    void paintSun (juce::Graphics& g, juce::Rectangle<float> area, float v, float e) const;
    void paintAttack (juce::Graphics& g, juce::Rectangle<float> area, float v, float e) const;
    void paintDensity (juce::Graphics& g, juce::Rectangle<float> area, float v, float e) const;

    const int sectionIndex;
    MetalLook metalLook;
    std::array<Dial, 7> dials; // Input, Output, then Body, Tape, Sheen, Attack, Density
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 7> dialAttachments;
    std::array<std::unique_ptr<juce::ParameterAttachment>, 5> enableAttachments;

    juce::Image backdrop;
    juce::Image backdropScaled;
    juce::Image spriteSheet;
    juce::Image panelImage;
    juce::Image ledLit;
    juce::Image ledUnlit;
    juce::Image sunspotMask;
    juce::Image ledRed;
    juce::Image meterLedRed;
    juce::Image meterLedRedScaled;
    juce::Image cardFace;
    juce::Image cardBack;
    std::array<juce::Image, 36> sunFootageFrames;
    std::array<juce::Image, 36> sunPaleFrames;
    juce::Image meterLedUnlit;
    juce::Image meterLedLit;
    juce::Image meterLedUnlitScaled;
    juce::Image meterLedLitScaled;
    juce::Image bodyImage;
    juce::Image reelLeft;
    juce::Image reelRight;

    std::array<juce::Rectangle<int>, 5> sceneBounds;
    juce::Rectangle<int> meterBounds;
    juce::Rectangle<int> limiterPanelBounds;

    const std::atomic<float>* gainReduction;
    OrvixMotion* motion;

    // Animation state, moved by the timer and read by the painters.
    std::array<float, 256> waveHistory {};
    std::uint32_t lastSequence = 0;
    double lastDataMs = -1000.0;
    float levelSmooth = 0.0f;
    float transient = 0.0f;
    float pulsePhase = 0.0f;
    float beatGlow = 0.0f;
    float tapeSpeed = 0.0f;
    float sunPhase = 0.0f;
    float highSmooth = 0.0f;
    float beatDecay = 0.0f;
    float densityPhase = 0.0f;
    float clipAmount = 0.0f;
    float bodyGlow = 0.0f;
    float midSmooth = 0.0f;
    float brandGlow = 0.0f;
    float spotAngle = -0.45f;
    float cardClock = 0.0f;
    float sunAngle = 0.0f;
    double clipHoldUntilMs = 0.0;
    float tapeAngle = 0.0f;
    float meterValue = 0.0f;
    double lastTickMs = juce::Time::getMillisecondCounterHiRes();
    double cardStartMs = 0.0;
    juce::Random random;
    double nextBlinkMs = 0.0;
    double blinkEndMs = 0.0;
    float blinkAmount = 0.0f;

    LimiterSwitch limiterSwitch;
    Fader thresholdFader;
    Fader releaseFader;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> limiterAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> thresholdAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> releaseAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvixEditor)
};
