#include "platform/backend/sdl/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tb {

bool HeapTrim::Note(size_t heldBytes) {
    if (heldBytes >= mark_) {
        mark_ = heldBytes;
        return false;
    }
    if (mark_ - heldBytes < kLeastDropBytes) {
        return false;
    }
    mark_ = heldBytes;
#if defined(__GLIBC__)
    // The free pages inside the heap and the threads' arenas, not only its top.
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

}  // namespace tb
