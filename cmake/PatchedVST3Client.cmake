# The framework's VST3 client is compiled from a patched copy of its source, made here at configure
# time from the installed JUCE. The client reads its own trailer of a saved state (the host's
# bypass, behind the plug-in's state) trusting every length in it, with the framework's value-tree
# reader, and reads a host's stream piece after piece into the start of its buffer. The copy hands
# the trailer to our own bounds-checked reader (processor/StateTrailer.h) and reads the stream
# whole. Each replaced text must be found exactly once, so that another framework version stops the
# configuration here rather than building the client unpatched.

set(client_source "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
set(patched_client "${CMAKE_BINARY_DIR}/vst3-client/juce_VST3_Wrapper.cpp")

if(NOT TARGET juce_audio_plugin_client_VST3 OR NOT EXISTS "${client_source}")
    message(FATAL_ERROR "The framework's VST3 client is not at ${client_source}: this build patches JUCE 7.0.5's client")
endif()

file(READ "${client_source}" client_text)
string(FIND "${client_text}" "\r\n" crlf)
if(crlf EQUAL -1)
    set(eol "\n")
else()
    set(eol "\r\n")
endif()

function(orvix_patch_client what old new)
    string(REPLACE "\n" "${eol}" old "${old}")
    string(REPLACE "\n" "${eol}" new "${new}")
    string(FIND "${client_text}" "${old}" first)
    string(FIND "${client_text}" "${old}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "The framework's VST3 client (${client_source}) is not the text this build "
            "patches (${what}): it is from another JUCE version than 7.0.5. See cmake/PatchedVST3Client.cmake.")
    endif()
    string(REPLACE "${old}" "${new}" patched "${client_text}")
    set(client_text "${patched}" PARENT_SCOPE)
endfunction()

orvix_patch_client("the private data's reader" [=[
    void setJucePrivateStateInformation (const void* data, int sizeInBytes)
    {
        if (pluginInstance->getBypassParameter() == nullptr)
        {
            if (comPluginInstance->getBypassParameter() != nullptr)
            {
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
                setBypassed (static_cast<bool> (privateData.getProperty ("Bypass", var (false))));
            }
        }
    }
]=] [=[
    void setJucePrivateStateInformation (bool shouldBeBypassed)
    {
        if (pluginInstance->getBypassParameter() == nullptr)
        {
            if (comPluginInstance->getBypassParameter() != nullptr)
            {
                setBypassed (shouldBeBypassed);
            }
        }
    }
]=])

orvix_patch_client("the trailer's reader" [=[
        auto size = (uint64) sizeAsInt;

        // Check if this data was written with a newer JUCE version
        // and if it has the JUCE private data magic code at the end
        auto jucePrivDataIdentifierSize = std::strlen (kJucePrivateDataIdentifier);

        if ((size_t) size >= jucePrivDataIdentifierSize + sizeof (int64))
        {
            auto buffer = static_cast<const char*> (data);

            String magic (CharPointer_UTF8 (buffer + size - jucePrivDataIdentifierSize),
                          CharPointer_UTF8 (buffer + size));

            if (magic == kJucePrivateDataIdentifier)
            {
                // found a JUCE private data section
                uint64 privateDataSize;

                std::memcpy (&privateDataSize,
                             buffer + ((size_t) size - jucePrivDataIdentifierSize - sizeof (uint64)),
                             sizeof (uint64));

                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
            }
        }

        if (size > 0)
            pluginInstance->setStateInformation (data, static_cast<int> (size));
]=] [=[
        // Patched: the trailer is read by the plug-in's own bounds-checked reader.
        const auto state = orvix::readStateTrailer (data, sizeAsInt > 0 ? (size_t) sizeAsInt : 0);

        if (state.bypass.has_value())
            setJucePrivateStateInformation (*state.bypass);

        if (state.pluginStateSize > 0)
            pluginInstance->setStateInformation (data, static_cast<int> (state.pluginStateSize));
]=])

orvix_patch_client("the stream's read loop" [=[
                if (state->read (block.getData(), static_cast<int32> (block.getSize()), &bytesRead) != kResultOk)
]=] [=[
                if (state->read (static_cast<char*> (block.getData()) + len, static_cast<int32> (block.getSize()) - len, &bytesRead) != kResultOk) // patched: each piece after the last
]=])

orvix_patch_client("the reader's header" [=[
#include <juce_audio_processors/format_types/juce_VST3Common.h>
]=] [=[
#include <juce_audio_processors/format_types/juce_VST3Common.h>
#include "processor/StateTrailer.h" // patched
]=])

# Written only when the text changes, so that a new configuration rebuilds nothing.
file(WRITE "${patched_client}.new" "${client_text}")
configure_file("${patched_client}.new" "${patched_client}" COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${client_source}")

# The copy is compiled in place of the original (the module's VST3 source only includes it); its
# relative includes ("../utility/...") resolve against the original's folder.
set(client_unit "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
get_target_property(client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FIND client_sources "${client_unit}" client_unit_index)
if(client_unit_index EQUAL -1)
    message(FATAL_ERROR "The framework's VST3 client target does not compile ${client_unit}: "
        "another JUCE version than 7.0.5. See cmake/PatchedVST3Client.cmake.")
endif()
list(REMOVE_AT client_sources ${client_unit_index})
list(APPEND client_sources "${patched_client}")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${client_sources}")
target_include_directories(juce_audio_plugin_client_VST3 INTERFACE "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3")
