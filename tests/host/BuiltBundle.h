#pragma once

#include <juce_core/juce_core.h>

// The bundle that this build produced: <name>.vst3/Contents/<arch>/<name>.so
inline juce::File builtBundleBinary() { return juce::File (ORVIX_VST3_BINARY); }
inline juce::File builtBundle() { return builtBundleBinary().getParentDirectory().getParentDirectory().getParentDirectory(); }
