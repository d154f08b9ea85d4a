/*
 * Keeps a list of poses, newest first, and interpolates along it by distance. Creation fills the
 * list with the current pose; after that the phase matching updateType saves a new one when the
 * entity has moved far enough. Saving swaps the oldest pose for the newest, so the count stays
 * fixed.
 */
#include "framework/utils/PathRecorder.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/scene/Transform.h"

namespace lh {

BasePoint PathRecorder::CurrentPose() const {
    const Transform& t = GetTransform();
    return BasePoint(t.Position(), t.Rotation());
}

void PathRecorder::InitPoints() {
    controlPoints = {};
    ResetPoints();
}

void PathRecorder::ResetPoints() {
    controlPoints.assign(static_cast<size_t>(std::max(pointsCount, 2)), CurrentPose());
}

bool PathRecorder::IsNeedToSaveState() const {
    // Distance is measured from the last saved pose, not the last frame, so slow movement still
    // adds up to a save.
    return record && !controlPoints.empty() &&
           Vector3::Distance(GetTransform().Position(), controlPoints.front().position) > distanceThreshold;
}

void PathRecorder::SaveState() {
    if (controlPoints.empty()) return;
    controlPoints.pop_back();
    controlPoints.insert(controlPoints.begin(), CurrentPose());
}

float PathRecorder::TrailLength() const {
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < controlPoints.size(); ++i)
        sum += Vector3::Distance(controlPoints[i].position, controlPoints[i + 1].position);
    return sum;
}

BasePoint PathRecorder::EvaluateState(float offset) const {
    const size_t count = controlPoints.size();
    if (count == 0) return CurrentPose();
    if (count == 1 || offset <= 0.0f) return controlPoints.front();
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < count; ++i) {
        const BasePoint& a = controlPoints[i];
        const BasePoint& b = controlPoints[i + 1];
        const float d = Vector3::Distance(a.position, b.position);
        // Here offset is at least sum, so a zero-length segment fails this test and the division
        // below never sees d = 0. With segments of 1 and 2 units, offset 2 skips the first and
        // gives t = (2 - 1) / 2 = 0.5 in the second.
        if (offset < sum + d) {
            const float t = Mathf::Clamp01((offset - sum) / d);
            return BasePoint(Vector3::Lerp(a.position, b.position, t), Quaternion::Lerp(a.rotation, b.rotation, t));
        }
        sum += d;
    }
    return controlPoints.back();
}

void PathRecorder::OnFrame() {
    if (updateType == UpdateType::Frame) SaveStateIfNeeded();
}
void PathRecorder::OnLateFrame() {
    if (updateType == UpdateType::Late) SaveStateIfNeeded();
}
void PathRecorder::OnPhysicsStep() {
    if (updateType == UpdateType::PhysicsStep) SaveStateIfNeeded();
}

}  // namespace lh
