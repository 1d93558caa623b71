#include "driving/TargetWalker.h"

namespace cs {

void TargetWalker::onDestroy() {
    if (Inst == this) {
        Inst = nullptr;
    }
}

} // namespace cs
