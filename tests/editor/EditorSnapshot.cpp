// editor_snapshot OUTPUT_DIR
//
// Writes PNG pictures of the editor for a person to look at: the full window at its first, smallest
// and largest sizes, every single-section window, and one animated full window with audio running
// through the processor. The animated picture needs a display (run it under xvfb-run): the editor
// animates only while it is showing.

#include "support/EditorFixtures.h"
#include "support/HeadlessDesktop.h"
#include "support/HostLike.h"

#include <cmath>
#include <iostream>

namespace
{
using orvix::test::EditorUnderTest;
using orvix::test::trySetParameter;

// A parameter id and the value to give it, for apply.
struct Setting
{
    const char* id;
    float value;
};

// Sets each setting in the order given. An id that is not found is reported on stderr and the rest
// are still applied, so the pictures are written anyway.
void apply (juce::AudioProcessor& processor, std::initializer_list<Setting> settings)
{
    for (const auto& s : settings)
        if (! trySetParameter (processor, s.id, s.value))
            std::cerr << "no parameter " << s.id << "\n";
}

// Writes the editor's snapshot as name.png in the directory and reports the result on stdout.
// Returns false if the file cannot be opened or the PNG cannot be written.
bool save (OrvixEditor& editor, const juce::File& directory, const juce::String& name)
{
    const auto file = directory.getChildFile (name + ".png");
    // A juce::FileOutputStream appends to a file that already exists, so the old picture is
    // deleted first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    const bool ok = out.openedOk() && png.writeImageToStream (orvix::test::snapshot (editor), out);
    std::cout << (ok ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
    return ok;
}

// A groove at 120 bpm: a low kick on every beat, a bright noise hat between the beats, and a
// steady low tone with a 7 kHz whistle over it.
struct Groove
{
    // The sample rate, which matches the prepareToPlay call in writeAnimated.
    double rate = 44100.0;
    // The sample count across all calls, so the beat carries on from one block to the next.
    std::int64_t position = 0;
    // A fixed seed, so every run feeds the same audio and gives the same picture.
    juce::Random noise { 20240611 };
    float previousNoise = 0.0f;

    void fill (juce::AudioBuffer<float>& buffer)
    {
        // A beat is half a second of samples, 22050 at 44100 Hz, which makes 120 bpm.
        const auto beat = rate * 0.5;
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
        {
            const auto t = (double) position / rate;
            const auto sinceBeat = std::fmod ((double) position, beat) / rate;
            // Shifted by half a beat, so the hat sounds at 11025, 33075 and so on, midway between
            // kicks.
            const auto sinceHat = std::fmod ((double) position + beat * 0.5, beat) / rate;

            // The kick's pitch falls from 140 Hz (50 + 90) at the beat towards 50 Hz within about
            // 20 ms, while its level decays with an 80 ms time constant.
            const auto kick = 0.45 * std::exp (-sinceBeat / 0.08) * std::sin (juce::MathConstants<double>::twoPi * (50.0 + 90.0 * std::exp (-sinceBeat / 0.02)) * sinceBeat);
            const auto white = noise.nextFloat() * 2.0f - 1.0f;
            // The difference of successive noise samples tilts the noise towards high frequencies.
            const auto hat = 0.3 * std::exp (-sinceHat / 0.03) * (white - previousNoise);
            previousNoise = white;
            const auto tones = 0.15 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)
                             + 0.08 * std::sin (juce::MathConstants<double>::twoPi * 7000.0 * t);

            // The same sample goes to every channel.
            const auto v = (float) (kick + hat + tones);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, v);
        }
    }
};

// Writes every still picture; a failed one does not stop the rest, and the result is false if any
// failed.
bool writeStill (const juce::File& directory)
{
    bool ok = true;

    // Settings made before the window opens show at once, without the timer's fades.
    {
        Gravelock processor (-1);
        apply (processor, { { "in", 3.5f }, { "out", -2.0f }, { "weight", 0.2f }, { "heat", 0.45f }, { "air", 0.7f },
                            { "punch", 0.95f }, { "ignite", 0.6f }, { "density_enabled", 0.0f },
                            { "limiter_enabled", 1.0f }, { "limiter_threshold", -8.0f }, { "limiter_release", 300.0f } });
        // Built after the settings, so the editor opens already at them.
        std::unique_ptr<OrvixEditor> editor (static_cast<OrvixEditor*> (processor.createEditor()));

        for (auto size : { juce::Point<int> (1200, 400), juce::Point<int> (820, 273), juce::Point<int> (1920, 640) })
        {
            editor->setSize (size.x, size.y);
            ok &= save (*editor, directory, "full-" + juce::String (size.x) + "x" + juce::String (size.y)
                                                + "-body20-tape45-sheen70-attack95-density60-off-limiter-on");
        }
    }

    {
        EditorUnderTest t;
        ok &= save (*t.editor, directory, "full-1200x400-defaults-limiter-off");
    }

    // Each single-section window with its section's amount at 0.6.
    for (int i = 0; i < 5; ++i)
    {
        Gravelock processor (i);
        apply (processor, { { orvixSections[(size_t) i].valueId, 0.6f } });
        std::unique_ptr<OrvixEditor> editor (static_cast<OrvixEditor*> (processor.createEditor()));
        ok &= save (*editor, directory, "single-" + juce::String (orvixSections[(size_t) i].name).toLowerCase() + "-330x440-amount60-on");
    }

    {
        // Section 3 with its amount at 0.6 and its switch off.
        Gravelock processor (3);
        apply (processor, { { "punch", 0.6f }, { "attack_enabled", 0.0f } });
        std::unique_ptr<OrvixEditor> editor (static_cast<OrvixEditor*> (processor.createEditor()));
        ok &= save (*editor, directory, "single-attack-330x440-amount60-off");
    }

    return ok;
}

// The full window on the desktop, audio running through the processor tick by tick at 60 Hz,
// until the card's clock reads 20.3 s: the card is half-way through its flip.
bool writeAnimated (const juce::File& directory)
{
    EditorUnderTest t;
    apply (t.processor, { { "weight", 0.7f }, { "body_enabled", 0.0f }, { "heat", 0.6f }, { "air", 0.8f },
                          { "punch", 0.75f }, { "ignite", 0.65f },
                          { "limiter_enabled", 1.0f }, { "limiter_threshold", -3.0f }, { "limiter_release", 120.0f }, { "in", -6.0f } });

    orvix::test::FakePlayHead playHead;
    t.processor.setPlayHead (&playHead);
    // Prepared at Groove's 44100 Hz with blocks of at most 1024, the cap used below.
    t.processor.prepareToPlay (44100.0, 1024);

    auto& editor = *t.editor;
    editor.addToDesktop (0);
    editor.setVisible (true);
    // The editor animates only while showing, so without a display the picture would be still.
    if (! editor.isShowing())
    {
        std::cerr << "the editor is not showing: run under a display (xvfb-run)\n";
        return false;
    }

    Groove groove;
    juce::MidiBuffer midi;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto tickMs = 1000.0 / 60.0;
    float deepestReduction = 0.0f;

    for (int n = 0; n * tickMs <= 20300.0; ++n)
    {
        // Simulated time: start is only an offset, and the ticks are a 60th of a second apart
        // however long the processing takes.
        const auto now = start + std::min (20300.0, n * tickMs);
        // 44.1 samples per millisecond; after one tick, 16.67 ms x 44.1 = 735 samples are due.
        const auto due = (std::int64_t) std::llround ((now - start) * 44.1);
        while (groove.position < due)
        {
            // The samples still due, in chunks of at most 1024.
            juce::AudioBuffer<float> buffer (2, (int) std::min<std::int64_t> (1024, due - groove.position));
            playHead.position = orvix::test::FakePlayHead::playing (120.0, (double) groove.position / 22050.0);
            groove.fill (buffer);
            t.processor.processBlock (buffer, midi);
            // The deepest gain reduction over all blocks, for the printout.
            deepestReduction = std::max (deepestReduction, OrvixEditorTestAccess::gainReduction (editor)->load());
        }
        // Drives the editor's animation to the simulated time directly, rather than waiting for
        // its timer.
        OrvixEditorTestAccess::tick (editor, now);
    }

    std::cout << "card clock " << OrvixEditorTestAccess::cardClock (editor)
              << " s, meter " << OrvixEditorTestAccess::meterValue (editor)
              << ", deepest gain reduction " << deepestReduction << "\n";

    const bool ok = save (editor, directory, "full-1200x400-animated-groove-body-off-limiter-reducing-card-mid-flip");
    editor.removeFromDesktop();
    t.processor.releaseResources();
    return ok;
}
} // namespace

int main (int argc, char** argv)
{
    // Exits with 2 for wrong usage and 1 for any failure.
    if (argc != 2)
    {
        std::cerr << "usage: editor_snapshot OUTPUT_DIR\n";
        return 2;
    }

    // The headless desktop is readied before the GUI initialiser is created.
    orvix::test::prepareHeadlessDesktop();
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto directory = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // createDirectory also succeeds when the directory already exists.
    if (! directory.createDirectory())
    {
        std::cerr << "cannot create " << directory.getFullPathName() << "\n";
        return 1;
    }

    // Both writers run, even if the first fails, before their results are combined.
    const bool still = writeStill (directory);
    const bool animated = writeAnimated (directory);
    return still && animated ? 0 : 1;
}
