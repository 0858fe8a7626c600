#include "editor/OrvixEditor.h"

#include <OrvixFonts.h>

OrvixEditor::LimiterSwitch::~LimiterSwitch() = default;

void OrvixEditor::LimiterSwitch::clicked()
{
    pressFlash = 1.0f;
    repaint();
}

void OrvixEditor::LimiterSwitch::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto on = onAmount;
    const auto body = getLocalBounds().toFloat().reduced (0.7f);
    const auto corner = 0.21f * body.getHeight();

    // A press sinks the face: it shrinks a little and moves down.
    const auto press = std::max (shouldDrawButtonAsDown ? 0.45f : 0.0f, pressFlash);
    const auto inset = 1.5f + 0.5f * press;

    g.setColour (juce::Colour (0xff20140c));
    g.fillRoundedRectangle (body, corner);

    const auto face = body.reduced (inset).translated (0.0f, 1.2f * press);

    g.setGradientFill ({ juce::Colour (0xff544a3f).interpolatedWith (juce::Colour (0xff98704a), on), 0.0f, face.getY(),
                         juce::Colour (0xff25211e), 0.0f, face.getBottom(), false });
    g.fillRoundedRectangle (face, 0.75f * corner);

    g.setColour (juce::Colour (0xff817266).interpolatedWith (juce::Colour (0xffffc270), on));
    g.drawRoundedRectangle (face.reduced (0.35f), 0.7f * corner, shouldDrawButtonAsHighlighted ? 0.9f : 0.55f);

    const auto lx = face.getX() + 0.17f * face.getWidth();
    const auto ly = face.getY() + 0.5f * face.getHeight();

    g.setGradientFill ({ juce::Colour (0xffffbb55).withAlpha (0.55f * on), lx, ly, juce::Colour (0x00ff9f35), lx + 4.8f, ly, true });
    g.fillEllipse (lx - 4.8f, ly - 4.8f, 9.6f, 9.6f);

    g.setColour (juce::Colour (0xff645342).interpolatedWith (juce::Colour (0xffffd484), on));
    g.fillEllipse (lx - 1.6f, ly - 1.6f, 3.2f, 3.2f);

    // The text follows the toggle state at once; only the colours fade.
    const auto textX = face.getX() + 0.18f * face.getWidth();
    const juce::Rectangle<float> textArea (textX, face.getY(), std::max (0.0f, face.getRight() - textX), face.getHeight());
    g.setColour (juce::Colour (0xffc8beb1).interpolatedWith (juce::Colour (0xffffe0a4), on));
    g.setFont (panelFont (0.66f * face.getHeight()));
    g.drawText (getToggleState() ? "ON" : "OFF", textArea, juce::Justification::centred, true);
}

OrvixEditor::Fader::~Fader() = default;

namespace
{
// The compiled-in Liberation Sans Bold (metrics of Arial), made once and shared by every font; the
// framework releases it when it shuts down, before the program's static objects go.
struct PanelTypeface final : juce::DeletedAtShutdown
{
    ~PanelTypeface() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr typeface =
        juce::Typeface::createSystemTypefaceFor (OrvixFonts::LiberationSansBold_ttf, (size_t) OrvixFonts::LiberationSansBold_ttfSize);

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (PanelTypeface)
};

JUCE_IMPLEMENT_SINGLETON (PanelTypeface)
} // namespace

juce::Font OrvixEditor::panelFont (float height)
{
    return juce::Font (PanelTypeface::getInstance()->typeface).withHeight (height);
}
