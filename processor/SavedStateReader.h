#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Reads a saved state without the framework's XML and number parsers: the bytes come from a
// project file that may be damaged or made elsewhere. The state is the framework's binary wrapper
// ("VC2!", the text's length as a little-endian 32-bit integer, the text) around the parameter
// tree as XML: a root named by the tree's type and a "PARAM" child with "id" and "value" for every
// parameter.
//
// Returns the tree to restore: the root's type with one "PARAM" child for each identifier of
// `parameterIds` that the state holds (the last child with it counts), carrying its "value" as a
// number when the stored text is a finite number. Returns an invalid tree when the bytes hold no
// readable XML or the root has another name.
juce::ValueTree readSavedState (const void* data, int sizeInBytes, const juce::Identifier& rootType,
                                const juce::StringArray& parameterIds);
