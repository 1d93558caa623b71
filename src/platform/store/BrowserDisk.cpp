#include "platform/store/BrowserDisk.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace cs {

void BrowserDisk::sync() {
#ifdef __EMSCRIPTEN__
    // The page's script copies in the background and reports a failure on screen.
    EM_ASM({
        if (Module.curbsideSync) {
            Module.curbsideSync();
        }
    });
#endif
}

} // namespace cs
