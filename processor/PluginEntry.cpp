#include "processor/Gravelock.h"

// The plug-in client builds the full product for every instance the host asks for.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Gravelock (-1);
}
