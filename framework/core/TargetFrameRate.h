#pragma once
// TargetFrameRate: a scene component that fixes the application's frame-rate target when it
// is created.
#include "engine/scene/Component.h"

namespace lh {

class TargetFrameRate : public Component {
public:
    /// Frames per second to aim for (content field).
    int frameRate = 60;

protected:
    void OnCreate() override;
};

}  // namespace lh
