#include "platform/audio/MixerLibrary.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace cs {

const MixerLibrary& MixerLibrary::shared() {
    // Never destroyed: a left-open sound device may call into the library until the end.
    static const MixerLibrary* library = new MixerLibrary(kFile);
    return *library;
}

void MixerLibrary::preload() {
#if !defined(__EMSCRIPTEN__)
    static std::once_flag once;
    std::call_once(once, [] {
        try {
            // Left to itself: all it makes is `shared()`, which outlives everything anyway.
            std::thread([] { shared(); }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the sound loads it when it opens.
        }
    });
#endif
}

#if defined(__EMSCRIPTEN__)

MixerLibrary::MixerLibrary(const std::string&) {
#define CS_MIXER_LINKED(name) name = &Mix_##name;
    CS_MIXER_FUNCTIONS(CS_MIXER_LINKED)
#undef CS_MIXER_LINKED
}

#else

MixerLibrary::MixerLibrary(const std::string& file) {
    // Bound lazily, like a linked library: binding everything it and what it links use up
    // front costs milliseconds, for the few functions the game calls.
    void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        problem_ = "cannot load " + file + (why != nullptr ? std::string(" (") + why + ")" : "");
        return;
    }
    const auto find = [&](const char* name, auto& function) {
        if (!problem_.empty()) {
            return;
        }
        void* address = dlsym(handle, name);
        if (address == nullptr) {
            problem_ = file + " has no " + name;
            return;
        }
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
    };
#define CS_MIXER_FIND(name) find("Mix_" #name, name);
    CS_MIXER_FUNCTIONS(CS_MIXER_FIND)
#undef CS_MIXER_FIND
    if (!problem_.empty()) {
#define CS_MIXER_FORGET(name) name = nullptr;
        CS_MIXER_FUNCTIONS(CS_MIXER_FORGET)
#undef CS_MIXER_FORGET
        dlclose(handle);
    }
}

#endif

} // namespace cs
