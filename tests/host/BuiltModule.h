#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <dlfcn.h>

// The bundle that this build produced, opened the way a Linux VST3 host opens it: dlopen,
// ModuleEntry, GetPluginFactory; closed with ModuleExit.
class BuiltModule
{
public:
    BuiltModule()
    {
        handle = dlopen (ORVIX_VST3_BINARY, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;

        auto entry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
        exit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit"));
        auto getFactory = reinterpret_cast<Steinberg::IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory"));

        if (entry != nullptr && exit != nullptr && getFactory != nullptr && entry (handle))
            factory = getFactory();
    }

    ~BuiltModule()
    {
        if (factory != nullptr)
            factory->release();
        if (exit != nullptr && factory != nullptr)
            exit();
        if (handle != nullptr)
            dlclose (handle);
    }

    BuiltModule (const BuiltModule&) = delete;
    BuiltModule& operator= (const BuiltModule&) = delete;

    void* handle = nullptr;
    bool (*exit)() = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
};

// An initialised instance of the module's processor class (its first class), as a host makes it
// before it restores a project; null when the factory makes none.
class BuiltComponent
{
public:
    explicit BuiltComponent (BuiltModule& module)
    {
        Steinberg::PClassInfo info {};
        if (module.factory == nullptr || module.factory->getClassInfo (0, &info) != Steinberg::kResultOk)
            return;

        Steinberg::Vst::IComponent* made = nullptr;
        if (module.factory->createInstance (info.cid, Steinberg::Vst::IComponent::iid, (void**) &made) != Steinberg::kResultOk
            || made == nullptr)
            return;

        if (made->initialize (nullptr) != Steinberg::kResultOk)
        {
            made->release();
            return;
        }
        component = made;
    }

    ~BuiltComponent()
    {
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    BuiltComponent (const BuiltComponent&) = delete;
    BuiltComponent& operator= (const BuiltComponent&) = delete;

    Steinberg::Vst::IComponent* operator->() const { return component; }
    explicit operator bool() const { return component != nullptr; }

    Steinberg::Vst::IComponent* component = nullptr;
};
