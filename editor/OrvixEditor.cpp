/*
 * Builds the editor in one of two modes chosen by `index`: a negative value gives the full console
 * with every dial, the limiter and the meter, and any other value shows one section alone in
 * portrait. It decodes the embedded images, cuts sprites and LED cells from them and attaches the
 * controls to parameters. It then fixes the size limits and aspect ratio and sets the size, which
 * triggers `resized`, before starting a 60 Hz timer. Single-section mode keeps only the pixels its
 * panel needs and drops the full images. The destructor stops the feed and the timer and detaches
 * the look-and-feel before the members are destroyed.
 */
#include "editor/OrvixEditor.h"
#include "editor/SectionTables.h"

namespace
{
// Crops of the sprite sheet, in design-space units.
const juce::Rectangle<int> faderCapCrop { 1696, 346, 45, 44 };
const juce::Rectangle<int> reelLeftCrop { 617, 249, 126, 125 }; // one unit wider than the right reel
const juce::Rectangle<int> reelRightCrop { 748, 249, 125, 125 };

// Cells of the LED sheet, in pixels.
const juce::Rectangle<int> lampLitCell { 192, 0, 192, 192 };
// The LED sheet is a grid of 192-pixel cells: lamps in the top row, meter steps in the second.
const juce::Rectangle<int> lampUnlitCell { 0, 0, 192, 192 };
const juce::Rectangle<int> meterUnlitCell { 0, 192, 192, 192 };
const juce::Rectangle<int> meterLitCell { 192, 192, 192, 192 };
} // namespace

OrvixEditor::OrvixEditor (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                          const std::atomic<float>& gainReductionValue, OrvixMotion& motionFeed, int index)
    : AudioProcessorEditor (processor),
      sectionIndex (index),
      gainReduction (&gainReductionValue),
      motion (&motionFeed)
{
    // A click in the window leaves the keyboard with the host, which starts and stops its transport
    // with Space; only a value box opened for typing takes it. Tab still reaches every control.
    setMouseClickGrabsKeyboardFocus (false);

    backdrop = decodeResource ("NorrowfenBackdrop_png");
    spriteSheet = decodeResource ("NorrowfenSprites_png");
    const auto knob = decodeResource ("OrvixKnob_png");

    // Full view: every artwork, all seven dials, the limiter switch and the two faders.
    if (sectionIndex < 0)
    {
        loadSunArtwork();
        cardFace = warmCardPaper (trimTransparentBorder (decodeResource ("OrvixPokerCard_png")));
        cardBack = makeCardBack();

        const auto ledSheet = decodeResource ("OrvixLed_png");
        ledLit = ledSheet.getClippedImage (lampLitCell);
        ledUnlit = ledSheet.getClippedImage (lampUnlitCell);
        meterLedUnlit = ledSheet.getClippedImage (meterUnlitCell);
        meterLedLit = ledSheet.getClippedImage (meterLitCell);
        // The red variants are built from the lit images, one for the lamps and one for the
        // meter's top step.
        ledRed = makeRedLed (ledLit);
        meterLedRed = makeRedLed (meterLedLit);

        removeBakedTitles();

        // Stored on the look so that `drawLinearSlider` can draw the cap.
        metalLook.faderCap = cropDesignSpace (spriteSheet, faderCapCrop);
        bodyImage = cropDesignSpace (spriteSheet, sceneRects[0]);
        reelLeft = cropDesignSpace (spriteSheet, reelLeftCrop);
        reelRight = cropDesignSpace (spriteSheet, reelRightCrop);

        for (std::size_t i = 0; i < dials.size(); ++i)
            configureDial (parameters, knob, i);

        limiterSwitch.setButtonText ("Limiter");
        limiterSwitch.setTooltip ("Enable or bypass the Halcyte limiter");
        limiterSwitch.setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (limiterSwitch);
        // Ties the switch's toggle state to the `limiter_enabled` parameter; the state read next
        // is the one the attachment set.
        limiterAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "limiter_enabled", limiterSwitch);

        // The limiter panel opens in its final state, without fading in.
        const auto on = limiterSwitch.getToggleState() ? 1.0f : 0.0f;
        // The switch and the fader drawing start from the same value, so they agree from the first
        // frame.
        limiterSwitch.onAmount = on;
        metalLook.limiterOn = on;

        const auto setUpFader = [&] (Fader& fader, const char* title, const char* tooltip, const char* parameterId,
                                     std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment)
        {
            fader.setLookAndFeel (&metalLook);
            fader.setSliderStyle (juce::Slider::LinearVertical);
            fader.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 48, 17);
            fader.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff342411));
            fader.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
            fader.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
            fader.setTitle (title);
            fader.setTooltip (tooltip);
            fader.setMouseClickGrabsKeyboardFocus (false);
            addAndMakeVisible (fader);
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterId, fader);
            // Starts the gliding cap at the attached value, so the first frame does not animate
            // from some other position.
            fader.displayValue = (float) fader.getValue();
        };

        setUpFader (thresholdFader, "Threshold", "Threshold (dB)", "limiter_threshold", thresholdAttachment);
        setUpFader (releaseFader, "Release", "Release (original Halcyte control)", "limiter_release", releaseAttachment);

        setResizable (true, true);
        // The window can range from 820 by 273 to 1920 by 640 at a fixed 3:1 ratio; 1200 by 400
        // lies inside that range.
        setResizeLimits (820, 273, 1920, 640);
        getConstrainer()->setFixedAspectRatio (3.0);
        setSize (1200, 400);
        startTimerHz (60);
        return;
    }

    const auto i = (std::size_t) sectionIndex;
    removeBakedTitles();

    // A private copy of the panel's part alone, so that releasing the backdrop frees its pixels.
    const auto sx = (float) backdrop.getWidth() / 2048.0f;
    const auto sy = (float) backdrop.getHeight() / 683.0f;
    const auto panel = juce::Rectangle<float> ((float) orvix::panelX[i] * sx, 195.0f * sy,
                                               (float) orvix::panelW[i] * sx, 364.0f * sy);
    // The smallest integer container rounds outward, so no partial pixel at the edge is lost.
    panelImage = backdrop.getClippedImage (panel.getSmallestIntegerContainer()).createCopy();
    backdrop = {};

    // Each section loads only the artwork it draws.
    if (i == 0)
        bodyImage = cropDesignSpace (spriteSheet, sceneRects[0]);
    else if (i == 2)
        loadSunArtwork();
    else if (i == 1)
    {
        reelLeft = cropDesignSpace (spriteSheet, reelLeftCrop);
        reelRight = cropDesignSpace (spriteSheet, reelRightCrop);
        const auto ledSheet = decodeResource ("OrvixLed_png");
        ledLit = ledSheet.getClippedImage (lampLitCell);
        ledUnlit = ledSheet.getClippedImage (lampUnlitCell);
    }

    // Released once every crop has been taken.
    spriteSheet = {};
    configureDial (parameters, knob, i + 2);

    setResizable (true, true);
    // Portrait limits at a 3:4 ratio; 330 by 440 lies inside them.
    setResizeLimits (240, 320, 660, 880);
    getConstrainer()->setFixedAspectRatio (0.75);
    setSize (330, 440);
    startTimerHz (60);
}

OrvixEditor::~OrvixEditor()
{
    // The processor stops filling the feed before anything else goes.
    motion->visible.store (false, std::memory_order_relaxed);
    // No timer callback can run while members are being destroyed.
    stopTimer();

    // `metalLook` is a member, and a component must not keep a look-and-feel that is about to be
    // destroyed, so each control drops it first.
    for (auto& dial : dials)
        dial.setLookAndFeel (nullptr);
    thresholdFader.setLookAndFeel (nullptr);
    releaseFader.setLookAndFeel (nullptr);
}
