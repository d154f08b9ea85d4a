#pragma once
// A pointer source driven by calls, for tests and benchmarks: press, move and release fingers
// between frames as a touch screen would report them.
#include <vector>

#include "engine/ui/IPointerSource.h"

namespace lh {

class ManualPointerSource final : public IPointerSource {
public:
    /// Starts a frame: drops pointers that ended or were cancelled, makes the rest Stationary.
    void BeginFrame();
    /// A finger goes down (Began). A finger already down logs an error and is ignored.
    void Press(int pointerId, Vector2 position);
    /// A held finger moves (Moved, or still Began in the frame it went down).
    void Move(int pointerId, Vector2 position);
    /// A held finger lifts at `position` (Ended).
    void Release(int pointerId, Vector2 position);
    void Release(int pointerId);
    /// A held finger is taken away without a release (Canceled).
    void Cancel(int pointerId);

    int PointerCount() const override { return static_cast<int>(pointers_.size()); }
    PointerSample Pointer(int index) const override { return pointers_.at(static_cast<size_t>(index)); }

private:
    PointerSample* Find(int pointerId, const char* what);
    std::vector<PointerSample> pointers_;
};

}  // namespace lh
