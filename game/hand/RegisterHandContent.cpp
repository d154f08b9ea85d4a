/*
 * Declares the hand and game-camera types to the content registry under string names, with the
 * fields that content may set. Components go on objects, records are value structs such as the
 * camera poses, and the settings asset holds those poses with its tuning numbers. A Field entry
 * ties a string to a member pointer, so content depends on the string, and the C++ member can be
 * renamed without touching content.
 */
#include "game/hand/RegisterHandContent.h"

#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/scene/Layers.h"
#include "game/hand/CameraFollower.h"
#include "game/hand/CameraMoveAway.h"
#include "game/hand/CameraShaker.h"
#include "game/hand/Hand.h"
#include "game/hand/HandCollider.h"
#include "game/hand/HandColliderPart.h"
#include "game/hand/HandEnd.h"
#include "game/hand/HandProbeMount.h"
#include "game/hand/HandRopeRenderer.h"
#include "game/hand/Helper.h"
#include "game/hand/MainCamera.h"
#include "game/hand/MainCameraSettings.h"

namespace lh {

// A member added to one of these classes stays out of content's reach until it is listed here.
void RegisterHandContent(TypeRegistry& r) {
    r.Component<Hand>("Hand")
        .Field("rope", &Hand::rope)
        .Field("headSpeed", &Hand::headSpeed)
        .Field("upSpeed", &Hand::upSpeed)
        .Field("slitherSpeedMin", &Hand::slitherSpeedMin)
        .Field("slitherSpeedMax", &Hand::slitherSpeedMax)
        .Field("slitherSpeedEvaluationDistance", &Hand::slitherSpeedEvaluationDistance)
        .Field("minLength", &Hand::minLength)
        .Field("maxLength", &Hand::maxLength)
        .Field("speedLengthLerp", &Hand::speedLengthLerp)
        .Field("startHandPoint", &Hand::startHandPoint)
        .Field("increaseLengthAngle", &Hand::increaseLengthAngle)
        .Field("minIncreaseLengthSpeed", &Hand::minIncreaseLengthSpeed)
        .Field("maxIncreaseLengthSpeed", &Hand::maxIncreaseLengthSpeed)
        .Field("increaseLengthSpeedEvaluationDistance", &Hand::increaseLengthSpeedEvaluationDistance)
        .Field("decreaseLengthAngle", &Hand::decreaseLengthAngle)
        .Field("decreaseLengthBackAngle", &Hand::decreaseLengthBackAngle)
        .Field("decreaseLengthSpeed", &Hand::decreaseLengthSpeed)
        .Field("decreaseLengthDistThreshold", &Hand::decreaseLengthDistThreshold)
        .Field("raycastLayerMask", &Hand::raycastLayerMask)
        // The same mask by layer names, as content usually says it.
        .Property<std::vector<std::string>>("raycastLayers",
                                            [](Hand& h, std::vector<std::string> names) {
                                                // The mask is built from zero and assigned whole, so
                                                // the names replace an earlier mask instead of
                                                // adding to it, and an empty list gives 0. When
                                                // content sets both this and "raycastLayerMask", the
                                                // one applied later wins.
                                                LayerMask mask = 0;
                                                // A name whose lookup gives a negative index is
                                                // skipped without a message, since shifting by a
                                                // negative count is undefined. Other names set one
                                                // bit: layers 3 and 5 give 8 | 32 = 40, and a
                                                // repeated name changes nothing.
                                                for (const std::string& n : names)
                                                    if (int layer = Layers::NameToLayer(n); layer >= 0)
                                                        mask |= 1u << layer;
                                                h.raycastLayerMask = mask;
                                            })
        .Field("raycastDist", &Hand::raycastDist)
        .Field("raycastRadius", &Hand::raycastRadius)
        .Field("raycastPoint", &Hand::raycastPoint)
        .Field("raycastExclusiveObjects", &Hand::raycastExclusiveObjects);
    // The two `previous...` members are not listed: they carry the turning from frame to frame and
    // are not tuning values.
    r.Component<HandEnd>("HandEnd")
        .Field("tiltLerp", &HandEnd::tiltLerp)
        .Field("tiltAngleMultiplier", &HandEnd::tiltAngleMultiplier)
        .Field("hand", &HandEnd::hand)
        .Field("rotatableModel", &HandEnd::rotatableModel);
    // With no fields listed, content can attach these two but has nothing to set on them here.
    r.Component<HandCollider>("HandCollider");
    r.Component<HandColliderPart>("HandColliderPart");
    r.Component<HandRopeRenderer>("HandRopeRenderer")
        .Field("hand", &HandRopeRenderer::hand)
        .Field("radius", &HandRopeRenderer::radius)
        .Field("sides", &HandRopeRenderer::sides)
        .Field("samplesPerSpan", &HandRopeRenderer::samplesPerSpan);
    r.Component<HandProbeMount>("HandProbeMount")
        .Field("hand", &HandProbeMount::hand)
        .Field("height", &HandProbeMount::height);
    r.Component<Helper>("Helper").Field("deviation", &Helper::deviation);

    using S = MainCameraState;
    // The pose members come from the base StateMachineCameraState, so `&S::fov` has the type
    // "member of the base". The casts turn it into a member pointer of MainCameraState, the type
    // being registered. `saveState` is declared in MainCameraState itself and needs no cast.
    r.Record<MainCameraState>("MainCameraState")
        .Field("localPosition", static_cast<Vector3 S::*>(&S::localPosition))
        .Field("localRotation", static_cast<Vector3 S::*>(&S::localRotation))
        .Field("fov", static_cast<float S::*>(&S::fov))
        .Field("delay", static_cast<float S::*>(&S::delay))
        .Field("duration", static_cast<float S::*>(&S::duration))
        .Field("ease", static_cast<Ease S::*>(&S::ease))
        .Field("saveState", &MainCameraState::saveState);
    r.Record<MainCameraSettings::ShakeSettings>("ShakeSettings")
        .Field("duration", &MainCameraSettings::ShakeSettings::duration)
        .Field("strength", &MainCameraSettings::ShakeSettings::strength)
        .Field("vibrato", &MainCameraSettings::ShakeSettings::vibrato)
        .Field("fadeOut", &MainCameraSettings::ShakeSettings::fadeOut);
    // Both states are whole MainCameraState values, described by the record registered above.
    r.Asset<MainCameraSettings>("MainCameraSettings")
        .Field("moveAwayMaxHandLength", &MainCameraSettings::moveAwayMaxHandLength)
        .Field("moveAwayDistance", &MainCameraSettings::moveAwayDistance)
        .Field("moveAwayLerp", &MainCameraSettings::moveAwayLerp)
        .Field("stateStart", &MainCameraSettings::stateStart)
        .Field("stateGame", &MainCameraSettings::stateGame);
    // `updateType` is inherited, hence the same cast as for the poses. The `settings` pointer is
    // not listed because OnCreate fills it from ScriptableManager.
    r.Component<MainCamera>("MainCamera").Field("updateType", static_cast<UpdatePhase MainCamera::*>(&MainCamera::updateType));
    r.Component<CameraFollower>("CameraFollower")
        .Field("target", &CameraFollower::target)
        .Field("handRenderer", &CameraFollower::handRenderer)
        .Field("posLerp", &CameraFollower::posLerp)
        .Field("updateType", &CameraFollower::updateType)
        .Field("useLerp", &CameraFollower::useLerp)
        .Field("lerp", &CameraFollower::lerp);
    r.Component<CameraMoveAway>("CameraMoveAway");
    r.Component<CameraShaker>("CameraShaker");
}

}  // namespace lh
