# What the plug-in and the test builds share: the JUCE modules, their settings and the system's sources.

set(ORVIX_JUCE_MODULES juce::juce_audio_utils juce::juce_audio_processors juce::juce_dsp)

# Portable SIMD with run-time dispatch for the tone sections: the code stays built for the baseline
# architecture and picks the best instruction set the processor offers.
find_package(hwy CONFIG REQUIRED)

# Saved states are read with pugixml (Debian's libpugixml-dev), linked in statically.
find_package(pugixml CONFIG REQUIRED)

# Debian's JUCE links none of these optional libraries.
set(ORVIX_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0)

function(orvix_add_sources target)
    set(sources
        ${PROJECT_SOURCE_DIR}/processor/Gravelock.cpp
        ${PROJECT_SOURCE_DIR}/processor/ParameterLayout.cpp
        ${PROJECT_SOURCE_DIR}/processor/PluginEntry.cpp
        ${PROJECT_SOURCE_DIR}/processor/ProgramsAndState.cpp
        ${PROJECT_SOURCE_DIR}/processor/SavedStateReader.cpp
        ${PROJECT_SOURCE_DIR}/processor/StateTrailer.cpp
        ${PROJECT_SOURCE_DIR}/processor/NumberText.cpp
        ${PROJECT_SOURCE_DIR}/processor/BlockProcessing.cpp
        ${PROJECT_SOURCE_DIR}/processor/Preparation.cpp
        ${PROJECT_SOURCE_DIR}/processor/ProcessingChain.cpp
        ${PROJECT_SOURCE_DIR}/processor/ChainRecovery.cpp
        ${PROJECT_SOURCE_DIR}/processor/LatencyDelay.cpp
        ${PROJECT_SOURCE_DIR}/processor/ToneSections.cpp
        ${PROJECT_SOURCE_DIR}/processor/SectionKernel.cpp
        ${PROJECT_SOURCE_DIR}/processor/SectionPipeline.cpp
        ${PROJECT_SOURCE_DIR}/processor/VectorTanh.cpp
        ${PROJECT_SOURCE_DIR}/processor/MotionFeed.cpp
        ${PROJECT_SOURCE_DIR}/editor/OrvixEditor.cpp
        ${PROJECT_SOURCE_DIR}/editor/ArtworkLoading.cpp
        ${PROJECT_SOURCE_DIR}/editor/ImagePreparation.cpp
        ${PROJECT_SOURCE_DIR}/editor/CardBack.cpp
        ${PROJECT_SOURCE_DIR}/editor/Layout.cpp
        ${PROJECT_SOURCE_DIR}/editor/AnimationTimer.cpp
        ${PROJECT_SOURCE_DIR}/editor/Dial.cpp
        ${PROJECT_SOURCE_DIR}/editor/MetalLook.cpp
        ${PROJECT_SOURCE_DIR}/editor/LimiterControls.cpp
        ${PROJECT_SOURCE_DIR}/editor/MainPainting.cpp
        ${PROJECT_SOURCE_DIR}/editor/BrandingPlate.cpp
        ${PROJECT_SOURCE_DIR}/editor/CardAnimation.cpp
        ${PROJECT_SOURCE_DIR}/editor/SectionScenes.cpp
        ${PROJECT_SOURCE_DIR}/editor/SunScene.cpp
        ${PROJECT_SOURCE_DIR}/editor/AttackScene.cpp
        ${PROJECT_SOURCE_DIR}/editor/DensityScene.cpp
        ${PROJECT_SOURCE_DIR}/editor/SingleSectionWindow.cpp)
    target_sources(${target} PRIVATE ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC hwy::hwy PRIVATE pugixml::static)

    # The generated resource headers; which artwork table is linked is the caller's choice.
    add_dependencies(${target} OrvixArtwork OrvixFonts)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:OrvixArtwork,INTERFACE_INCLUDE_DIRECTORIES>
        $<TARGET_PROPERTY:OrvixFonts,INTERFACE_INCLUDE_DIRECTORIES>)

    # Our own sources are warning-clean, and their per-sample arithmetic is defined operation by
    # operation: no fused multiply-adds.
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall;-Wextra;-ffp-contract=off>")
endfunction()

# A static library of the JUCE modules for the test programs, which are not plug-ins; it can also
# host VST3 plug-ins, for the tests that load the built bundle as a host would.
function(orvix_add_test_juce target)
    add_library(${target} STATIC)
    target_link_libraries(${target}
        PRIVATE ${ORVIX_JUCE_MODULES}
        PUBLIC juce::juce_recommended_config_flags juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_compile_definitions(${target} PUBLIC ${ORVIX_JUCE_DEFINITIONS}
        JUCE_PLUGINHOST_VST3=1
        JUCE_STANDALONE_APPLICATION=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
endfunction()
