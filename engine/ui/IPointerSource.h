#pragma once
// Where the UI event system reads its pointers from each frame: Input's touches in the game, a
// scripted source in tests and benchmarks.
#include "engine/core/Vector2.h"
#include "engine/input/Input.h"

namespace lh {

/// One pointer as of this frame. Phases mean what they mean for Input's touches: Began this frame,
/// Moved or Stationary since an earlier frame, Ended or Canceled this frame (then gone).
struct PointerSample {
    int pointerId = 0;
    /// Screen pixels, bottom-left origin.
    Vector2 position;
    TouchPhase phase = TouchPhase::Stationary;
};

class IPointerSource {
public:
    virtual ~IPointerSource() = default;
    virtual int PointerCount() const = 0;
    /// `index` in [0, PointerCount()).
    virtual PointerSample Pointer(int index) const = 0;
};

}  // namespace lh
