/*
 * Keeps a list of simulated touches that the press, move, release and cancel calls edit between
 * frames. BeginFrame belongs before a frame's edits: it removes touches that finished in the
 * previous frame, so readers get one frame to see the Ended or Canceled phase.
 */
#include "engine/ui/ManualPointerSource.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace lh {

void ManualPointerSource::BeginFrame() {
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const PointerSample& p) {
                                       return p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled;
                                   }),
                    pointers_.end());
    for (PointerSample& p : pointers_) p.phase = TouchPhase::Stationary;
}

// Matches held pointers only; a finished one stays listed until BeginFrame but is not found. The
// result points into pointers_, so it must not be kept across a Press or BeginFrame.
PointerSample* ManualPointerSource::Find(int pointerId, const char* what) {
    for (PointerSample& p : pointers_)
        if (p.pointerId == pointerId && p.phase != TouchPhase::Ended && p.phase != TouchPhase::Canceled)
            return &p;
    Log::Error(std::string("ManualPointerSource::") + what + ": pointer " + std::to_string(pointerId) +
               " is not down");
    return nullptr;
}

void ManualPointerSource::Press(int pointerId, Vector2 position) {
    // A finished entry does not block its id: releasing and pressing finger 0 within one frame
    // leaves two entries, Ended then Began.
    for (const PointerSample& p : pointers_)
        if (p.pointerId == pointerId && p.phase != TouchPhase::Ended && p.phase != TouchPhase::Canceled) {
            Log::Error("ManualPointerSource::Press: pointer " + std::to_string(pointerId) +
                       " is already down");
            return;
        }
    pointers_.push_back({pointerId, position, TouchPhase::Began});
}

void ManualPointerSource::Move(int pointerId, Vector2 position) {
    if (PointerSample* p = Find(pointerId, "Move")) {
        p->position = position;
        // Began is kept, otherwise a press and a move in one frame would hide the press from
        // readers.
        if (p->phase != TouchPhase::Began) p->phase = TouchPhase::Moved;
    }
}

void ManualPointerSource::Release(int pointerId, Vector2 position) {
    if (PointerSample* p = Find(pointerId, "Release")) {
        p->position = position;
        p->phase = TouchPhase::Ended;
    }
}

void ManualPointerSource::Release(int pointerId) {
    if (PointerSample* p = Find(pointerId, "Release")) p->phase = TouchPhase::Ended;
}

void ManualPointerSource::Cancel(int pointerId) {
    if (PointerSample* p = Find(pointerId, "Cancel")) p->phase = TouchPhase::Canceled;
}

}  // namespace lh
