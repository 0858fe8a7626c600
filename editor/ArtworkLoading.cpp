#include "editor/OrvixEditor.h"

#include "BinaryData.h"

// A picture from the compiled-in table, decoded through the image cache. A name that the table
// does not hold, or bytes that do not decode, give a null image.
juce::Image OrvixEditor::decodeResource (const char* name)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (name, size);

    if (data == nullptr || size <= 0)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}

// Cuts a rectangle of the 2048 x 683 design space out of a sheet drawn in that space, at the
// sheet's own resolution. The cut shares the sheet's pixels.
juce::Image OrvixEditor::cropDesignSpace (const juce::Image& sheet, juce::Rectangle<int> r)
{
    if (! sheet.isValid())
        return {};

    const float sx = static_cast<float> (sheet.getWidth()) / 2048.0f;
    const float sy = static_cast<float> (sheet.getHeight()) / 683.0f;

    return sheet.getClippedImage ({ juce::roundToInt (static_cast<float> (r.getX()) * sx),
                                    juce::roundToInt (static_cast<float> (r.getY()) * sy),
                                    juce::roundToInt (static_cast<float> (r.getWidth()) * sx),
                                    juce::roundToInt (static_cast<float> (r.getHeight()) * sy) });
}

void OrvixEditor::loadSunArtwork()
{
    loadSolarFrames (sunFootageFrames, "OrvixSolarFootage_png");
    loadSolarFrames (sunPaleFrames, "OrvixSolarPale_png");
    sunspotMask = prepareSunspots (decodeResource ("OrvixSunspots_jpg"));
}

// The 36 frames of a 6 x 6 sheet of 192 x 192 pixel frames, row by row; views into the sheet.
void OrvixEditor::loadSolarFrames (std::array<juce::Image, 36>& frames, const char* resourceName)
{
    constexpr int frameSize = 192;
    constexpr int framesPerRow = 6;

    const auto sheet = decodeResource (resourceName);

    for (int i = 0; i < static_cast<int> (frames.size()); ++i)
    {
        frames[static_cast<std::size_t> (i)] =
            sheet.isValid() ? sheet.getClippedImage ({ frameSize * (i % framesPerRow), frameSize * (i / framesPerRow),
                                                       frameSize, frameSize })
                            : juce::Image();
    }
}
