#pragma once

#include <cstddef>

namespace tb {

// Gives freed pixel memory back to the system. Textures freed by the caches
// (a scene's backdrop, a burst's turned copies) leave holes inside the heap
// that the allocator keeps for itself, so that the next scene's textures
// come on top of them and the process only grows. Told once a drawn frame
// how many bytes the caches hold, it trims the heap when they hold a good
// deal less than at their last high mark, at most once in a while (a trim
// costs up to a millisecond, and a busy scene drops and makes textures in
// many frames running).
class HeapTrim {
  public:
    // Fewer bytes than this dropped since the mark are not worth a trim.
    static constexpr size_t kLeastDropBytes = 1u << 20;
    // Frames noted between two trims, at least.
    static constexpr int kLeastFramesApart = 15;

    // Returns whether the heap was trimmed.
    bool Note(size_t heldBytes);

  private:
    size_t mark_ = 0;  // the most held since the last trim
    int framesSinceTrim_ = kLeastFramesApart;
};

}  // namespace tb
