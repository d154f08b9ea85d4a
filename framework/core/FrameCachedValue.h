#pragma once
// FrameCachedValue<T>: a value computed at most once per rendered frame (Time::FrameCount()),
// for values that are costly to find and read many times a frame. Subclasses supply
// CalculateValue().
#include <cstdint>

#include "engine/core/Time.h"

namespace lh {

template <class T>
class FrameCachedValue {
public:
    virtual ~FrameCachedValue() = default;

    /// The value of this frame; CalculateValue() runs on the first call of each frame (the
    /// very first call computes whatever the frame number).
    const T& GetValue() {
        const int64_t frame = Time::FrameCount();
        if (!hasValue_ || cachedFrameCount_ != frame) {
            cachedValue_ = CalculateValue();
            hasValue_ = true;
            cachedFrameCount_ = frame;
        }
        return cachedValue_;
    }

protected:
    virtual T CalculateValue() = 0;

private:
    bool hasValue_ = false;
    int64_t cachedFrameCount_ = 0;
    T cachedValue_{};
};

}  // namespace lh
