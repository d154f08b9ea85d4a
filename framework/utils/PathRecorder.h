#pragma once
// PathRecorder: a fixed-length trail of the world poses its entity passed through, newest
// first; a new pose is taken whenever the entity is farther than `distanceThreshold` from the
// newest one. EvaluateState(d) gives the pose d units back along the trail.
//
// Offsets: a negative offset gives the newest pose; an offset at or beyond the trail's whole
// length gives the oldest pose (the trail's far end), so a follower that falls behind stays
// at the end instead of jumping back along the trail. A trail whose poses coincide (the
// entity stood still) gives that pose.
#include <vector>

#include "engine/scene/Component.h"
#include "framework/utils/BasePoint.h"
#include "framework/utils/UpdateType.h"

namespace lh {

class PathRecorder : public Component {
public:
    bool record = true;
    /// Trail length in poses, at least 2 (fewer are raised to 2 when the trail is made).
    int pointsCount = 10;
    float distanceThreshold = 0.1f;
    int updateType = UpdateType::Frame;
    /// Newest first.
    std::vector<BasePoint> controlPoints;

    void InitPoints();
    /// pointsCount copies of the current world pose.
    void ResetPoints();
    bool IsNeedToSaveState() const;
    /// Drops the oldest pose and puts the current one first.
    void SaveState();
    void SaveStateIfNeeded() {
        if (IsNeedToSaveState()) SaveState();
    }
    void StartRecord() { record = true; }
    void StopRecord() { record = false; }
    BasePoint EvaluateState(float offset) const;
    /// Sum of the distances between neighbouring poses.
    float TrailLength() const;

protected:
    void OnCreate() override { InitPoints(); }
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;

private:
    BasePoint CurrentPose() const;
};

}  // namespace lh
