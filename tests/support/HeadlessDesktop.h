#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace orvix::test
{
// Readies a bare X server (Xvfb, no window manager) for windows on the desktop. JUCE only looks up
// the window-manager atoms (WM_PROTOCOLS, WM_STATE, ...) that a window manager would have made, and
// then names properties by them; on a bare server they do not exist, the property request fails,
// and outside a stand-alone application (where JUCE installs no X error handler) Xlib ends the
// process. This makes the atoms on the server before any JUCE code connects to it, and keeps its
// own connection open so that the server does not reset and forget them. Call it before the first
// window, mouse source or display query; it does nothing elsewhere.
inline void prepareHeadlessDesktop()
{
#if JUCE_LINUX || JUCE_BSD
    static const bool prepared = []
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return false;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        if (openDisplay == nullptr || internAtom == nullptr)
            return false;

        auto* display = openDisplay (nullptr); // stays open for the life of the process
        if (display == nullptr)
            return false;

        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0);
        return true;
    }();
    juce::ignoreUnused (prepared);
#endif
}
} // namespace orvix::test
