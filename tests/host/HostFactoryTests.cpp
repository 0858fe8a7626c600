/*
 * Opens the built bundle with dlopen, as a Linux VST3 host does, and checks it at the factory
 * level. The tests cover the exported entry points, the factory and class information, and which
 * bus arrangements the processor accepts. Each test opens its own BuiltModule, which enters the
 * module on construction and leaves it on destruction. Class IDs are compared as hex text made by
 * hexOf.
 */
#include "host/BuiltBundle.h"
#include "host/BuiltModule.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using namespace Steinberg;

// Writes the 16 bytes of a class ID as 32 uppercase hex digits, high nibble first; for example,
// byte 0x3C becomes "3C".
std::string hexOf (const TUID cid)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 16; ++i)
    {
        // The cast to unsigned char makes bytes above 0x7F shift as 0..255; as plain char they
        // could be negative and index outside digits.
        const auto byte = (unsigned char) cid[i];
        s += digits[byte >> 4];
        s += digits[byte & 15];
    }
    return s;
}
} // namespace

TEST (HostFactory, ExportsTheModuleEntryPoints)
{
    BuiltModule module;
    ASSERT_NE (module.handle, nullptr) << dlerror();
    EXPECT_NE (dlsym (module.handle, "GetPluginFactory"), nullptr);
    EXPECT_NE (dlsym (module.handle, "ModuleEntry"), nullptr);
    EXPECT_NE (dlsym (module.handle, "ModuleExit"), nullptr);
    // The statically linked XML library stays inside: a host's own copy cannot interpose.
    EXPECT_EQ (dlsym (module.handle, "_ZN4pugi12xml_document11load_bufferEPKvmjNS_12xml_encodingE"), nullptr);
    EXPECT_NE (module.factory, nullptr);
    EXPECT_EQ (builtBundle().getFileName(), "Ulbric Vantorel Orvix.vst3");
}

TEST (HostFactory, ReportsTheProductIdentity)
{
    BuiltModule module;
    ASSERT_NE (module.factory, nullptr);

    PFactoryInfo info {};
    ASSERT_EQ (module.factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Ulbric");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");

    // Category, version and SDK version are present only in PClassInfo2, which is reached through
    // IPluginFactory2; queryInterface adds a reference that is released at the end.
    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ (module.factory->queryInterface (IPluginFactory2::iid, (void**) &factory2), kResultOk);

    struct Expected { const char* cid; const char* category; };
    const Expected expected[] {
        { "ABCDEF019182FAEB556C62724772766B", "Audio Module Class" },
        { "ABCDEF011234ABCD556C62724772766B", "Component Controller Class" },
    };

    // There are exactly two classes, in this order: the processor first, then the controller.
    // BuiltComponent relies on class 0 being the processor.
    ASSERT_EQ (module.factory->countClasses(), 2);
    for (int32 i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (expected[i].category);
        PClassInfo2 info2 {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &info2), kResultOk);
        EXPECT_EQ (hexOf (info2.cid), expected[i].cid);
        EXPECT_STREQ (info2.category, expected[i].category);
        EXPECT_STREQ (info2.name, "Ulbric Vantorel Orvix");
        EXPECT_STREQ (info2.subCategories, "Fx");
        EXPECT_STREQ (info2.vendor, "Ulbric");
        EXPECT_STREQ (info2.version, "1.0");
        EXPECT_STREQ (info2.sdkVersion, "VST 3.8.0");

        // The plain PClassInfo must agree with PClassInfo2 on the ID and the name.
        PClassInfo plain {};
        ASSERT_EQ (module.factory->getClassInfo (i, &plain), kResultOk);
        EXPECT_EQ (hexOf (plain.cid), expected[i].cid);
        EXPECT_STREQ (plain.name, "Ulbric Vantorel Orvix");
    }

    factory2->release();
}

TEST (HostFactory, BusArrangementsFollowTheLayoutRule)
{
    BuiltModule module;
    ASSERT_NE (module.factory, nullptr);

    BuiltComponent component (module);
    ASSERT_TRUE (component);

    // setBusArrangements lives on IAudioProcessor, which the component gives out through
    // queryInterface with its own reference.
    Vst::IAudioProcessor* processor = nullptr;
    ASSERT_EQ (component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor), kResultOk);

    using namespace Vst::SpeakerArr;
    struct Case { const char* what; Vst::SpeakerArrangement in, out; tresult expected; };
    const Case cases[] {
        { "mono/mono", kMono, kMono, kResultTrue },
        { "stereo/stereo", kStereo, kStereo, kResultTrue },
        { "mono/stereo", kMono, kStereo, kResultFalse },
        { "stereo/mono", kStereo, kMono, kResultFalse },
        { "no channels", kEmpty, kEmpty, kResultFalse },
        { "5.1/5.1", k51, k51, kResultFalse },
    };

    // Each call passes one input bus and one output bus. Only equal mono or stereo pairs are
    // accepted; the empty arrangement and 5.1 are refused.
    for (auto c : cases)
        EXPECT_EQ (processor->setBusArrangements (&c.in, 1, &c.out, 1), c.expected) << c.what;

    processor->release();
}
