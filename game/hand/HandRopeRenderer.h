#pragma once
// HandRopeRenderer: draws the hand as a tube through its points, rebuilt after the frame's
// updates into the MeshFilter's own mesh on the same object (a MeshRenderer draws it). Its world
// bounds are the whole hand's, which is what the camera follower frames.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/RopeTubeMesh.h"
#include "engine/scene/Ref.h"
#include "framework/core/Base.h"
#include "game/hand/Hand.h"

namespace lh {

class HandRopeRenderer : public Base {
public:
    Ref<Hand> hand;
    /// World units.
    float radius = 0.2f;
    int sides = 10;
    int samplesPerSpan = 2;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    RopeTubeMesh builder_;
    std::vector<Vector3> points_;
};

}  // namespace lh
