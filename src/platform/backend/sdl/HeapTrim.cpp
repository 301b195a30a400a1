#include "platform/backend/sdl/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tb {

bool HeapTrim::Note(size_t heldBytes) {
    if (framesSinceTrim_ < kLeastFramesApart) {
        ++framesSinceTrim_;
    }
    if (heldBytes >= mark_) {
        mark_ = heldBytes;
        return false;
    }
    if (mark_ - heldBytes < kLeastDropBytes || framesSinceTrim_ < kLeastFramesApart) {
        return false;
    }
    mark_ = heldBytes;
    framesSinceTrim_ = 0;
#if defined(__GLIBC__)
    // The free pages inside the heap and the threads' arenas, not only its top.
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

}  // namespace tb
