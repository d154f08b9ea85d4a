/*
 * Tells the type registry which components, records and enums content may name, and which of their
 * members it may set. Each field pairs a text name with a pointer to member: the compiler checks
 * the pointer but not the text, so renaming a member in C++ leaves its registered name as it was.
 * Records and enums registered here come before the component that uses them. Some members that
 * are filled at run time, such as saved poses, have no entry.
 */
#include "framework/utils/RegisterUtilsContent.h"

#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenSettings.h"
#include "framework/utils/Followers.h"
#include "framework/utils/HumanoidIK.h"
#include "framework/utils/KeyframeSequences.h"
#include "framework/utils/LineOfSight.h"
#include "framework/utils/MotionAids.h"
#include "framework/utils/ObjectsRotator.h"
#include "framework/utils/PathFollower.h"
#include "framework/utils/PathRecorder.h"
#include "framework/utils/PolygonCollider2DMaker.h"
#include "framework/utils/RagdollRestore.h"
#include "framework/utils/RestoreHelpers.h"
#include "framework/utils/ReusableMovingBackground2D.h"
#include "framework/utils/Rotator.h"
#include "framework/utils/ShapeKeyAnimaitonSequence.h"
#include "framework/utils/UVScrollers.h"

namespace lh {

namespace {

// The fields every keyframe sequence shares, registered on the concrete type S.
template <class S>
TypeBuilder<S> KeyframeSequenceFields(TypeBuilder<S> b) {
    using K = typename S::Keyframe;
    // For a member inherited from a base class, &S::member has the base's pointer-to-member type.
    // These typed locals convert it to a pointer to member of S, so Field() is given the concrete
    // type. They also fix what S must offer: a nested Keyframe type, a vector of it, a LoopType
    // and an int updateType.
    std::vector<K> S::*keyframes = &S::keyframes;
    LoopType S::*loopType = &S::loopType;
    int S::*updateType = &S::updateType;
    return b.Field("keyframes", keyframes).Field("loopType", loopType).Field("updateType", updateType);
}

}  // namespace

void RegisterUtilsContent(TypeRegistry& r) {
    r.Component<PathRecorder>("PathRecorder")
        .Field("record", &PathRecorder::record)
        .Field("pointsCount", &PathRecorder::pointsCount)
        .Field("distanceThreshold", &PathRecorder::distanceThreshold)
        .Field("updateType", &PathRecorder::updateType);
    r.Component<PathFollower>("PathFollower")
        .Field("follow", &PathFollower::follow)
        .Field("offset", &PathFollower::offset)
        .Field("useLerp", &PathFollower::useLerp)
        .Field("lerp", &PathFollower::lerp)
        .Field("updateType", &PathFollower::updateType)
        .Field("pathRecorder", &PathFollower::pathRecorder);
    // Registered under its bare name although the enum is nested in the class, so a second
    // Direction enum would ask for the same text name.
    r.Enum<ReusableMovingBackground2D::Direction>(
        "Direction", {{"Left", ReusableMovingBackground2D::Direction::Left},
                      {"Right", ReusableMovingBackground2D::Direction::Right}});
    // The row order, the state savers and the cached threshold are not listed, because OnCreate()
    // sets them up from the fields given here.
    r.Component<ReusableMovingBackground2D>("ReusableMovingBackground2D")
        .Field("isMoving", &ReusableMovingBackground2D::isMoving)
        .Field("speed", &ReusableMovingBackground2D::speed)
        .Field("length", &ReusableMovingBackground2D::length)
        .Field("direction", &ReusableMovingBackground2D::direction)
        .Field("useThresholdPoint", &ReusableMovingBackground2D::useThresholdPoint)
        .Field("thresholdPoint", &ReusableMovingBackground2D::thresholdPoint)
        .Field("objects", &ReusableMovingBackground2D::objects);
    // enableLocalRotation has no entry, since OnCreate() overwrites it with the entity's own local
    // rotation.
    r.Component<Rotator>("Rotator")
        .Field("resetRotationOnEnable", &Rotator::resetRotationOnEnable)
        .Field("isLocal", &Rotator::isLocal)
        .Field("angularVelocity", &Rotator::angularVelocity)
        .Field("updateType", &Rotator::updateType);
    // The axes and the angular velocity are set per batch, while updateType is set once on the
    // component.
    r.Record<ObjectsBatch>("ObjectsBatch")
        .Field("isLocal", &ObjectsBatch::isLocal)
        .Field("angularVelocity", &ObjectsBatch::angularVelocity)
        .Field("objects", &ObjectsBatch::objects);
    r.Component<ObjectsRotator>("ObjectsRotator")
        .Field("updateType", &ObjectsRotator::updateType)
        .Field("batches", &ObjectsRotator::batches);
    r.Component<PositionFollower>("PositionFollower")
        .Field("target", &PositionFollower::target)
        .Field("updateType", &PositionFollower::updateType)
        .Field("useLerp", &PositionFollower::useLerp)
        .Field("lerp", &PositionFollower::lerp);
    r.Component<RotationFollower>("RotationFollower")
        .Field("target", &RotationFollower::target)
        .Field("updateType", &RotationFollower::updateType)
        .Field("useLerp", &RotationFollower::useLerp)
        .Field("lerp", &RotationFollower::lerp);
    // One keyframe record serves positions and rotations.
    r.Record<Vector3Keyframe>("Vector3Keyframe")
        .Field("endValue", &Vector3Keyframe::endValue)
        .Field("duration", &Vector3Keyframe::duration)
        .Field("ease", &Vector3Keyframe::ease);
    // These two add nothing to the shared fields, so the builder that the helper returns is
    // dropped.
    KeyframeSequenceFields(r.Component<PositionSequence>("PositionSequence"));
    KeyframeSequenceFields(r.Component<RotatorSequence>("RotatorSequence"));
    // UV keyframes need their own record because their end value is the member endOffset, not
    // endValue as in Vector3Keyframe.
    r.Record<UVKeyframe>("UVKeyframe")
        .Field("endOffset", &UVKeyframe::endOffset)
        .Field("duration", &UVKeyframe::duration)
        .Field("ease", &UVKeyframe::ease);
    // The helper returns a builder for this same type, so the one field that the shared set lacks
    // can be chained on.
    KeyframeSequenceFields(r.Component<UVScrollerSequence>("UVScrollerSequence"))
        .Field("property", &UVScrollerSequence::property);
    r.Component<UVScroller>("UVScroller")
        .Field("property", &UVScroller::property)
        .Field("scroll", &UVScroller::scroll)
        .Field("scrollSpeed", &UVScroller::scrollSpeed);
    r.Component<SharedUVScroller>("SharedUVScroller")
        .Field("property", &SharedUVScroller::property)
        .Field("material", &SharedUVScroller::material)
        .Field("scroll", &SharedUVScroller::scroll)
        .Field("scrollSpeed", &SharedUVScroller::scrollSpeed);
    r.Component<DynamicUV>("DynamicUV")
        .Field("colorPixelSize", &DynamicUV::colorPixelSize)
        .Field("maxColors", &DynamicUV::maxColors)
        .Field("textureNameInShader", &DynamicUV::textureNameInShader)
        .Field("colors", &DynamicUV::colors);
    // Neither restore helper lists its saved pose, because Save() writes it at run time. Content
    // only has to name the child of a ChildFollower.
    r.Component<ParentRestore>("ParentRestore");
    r.Component<ChildFollower>("ChildFollower").Field("child", &ChildFollower::child);
    r.Component<SlowmoToggler>("SlowmoToggler");
    r.Component<EditorScaler>("EditorScaler").Field("scale", &EditorScaler::scale);
    r.Component<UIPointerMoveDirection>("UIPointerMoveDirection")
        .Field("threshold", &UIPointerMoveDirection::threshold);
    r.Component<FlipCounter>("FlipCounter")
        .Field("angleThreshold", &FlipCounter::angleThreshold)
        .Field("updateType", &FlipCounter::updateType)
        .Field("root", &FlipCounter::root)
        .Field("loopDirectionChecker", &FlipCounter::loopDirectionChecker);
    r.Component<PrefabsGenerator>("PrefabsGenerator")
        .Field("selectionIndex", &PrefabsGenerator::selectionIndex)
        .Field("prefabs", &PrefabsGenerator::prefabs);
    // A nested record registered without its outer class, as are BodyPart and
    // ShapeKeyAnimationFrame below. The short name alone tells these records apart.
    r.Record<AnimatorTest::FloatSettings>("FloatSettings")
        .Field("parameterName", &AnimatorTest::FloatSettings::parameterName)
        .Field("value", &AnimatorTest::FloatSettings::value);
    r.Component<AnimatorTest>("AnimatorTest").Field("floatSettings", &AnimatorTest::floatSettings);
    r.Component<PlayOnEnableParticle>("PlayOnEnableParticle");
    r.Component<ToonCustomLightDirection>("ToonCustomLightDirection")
        .Field("material", &ToonCustomLightDirection::material);
    // The filter and polyCollider references have no entry, so content cannot set them through
    // this registration.
    r.Component<PolygonCollider2DMaker>("PolygonCollider2DMaker");
    // RagdollRestoreBase is a template and gets no entry of its own; its two concrete subclasses
    // cover the 3D and 2D physics types. Neither lists fields, as the poses come from Save() and
    // the bodies from a lookup.
    r.Component<RagdollRestore3D>("RagdollRestore3D");
    r.Component<RagdollRestore2D>("RagdollRestore2D");
    // This list is kept by hand: an enumerator left out has no text name here, and one renamed in
    // C++ keeps the text given here.
    r.Enum<AvatarIKGoal>("AvatarIKGoal", {{"LeftFoot", AvatarIKGoal::LeftFoot},
                                          {"RightFoot", AvatarIKGoal::RightFoot},
                                          {"LeftHand", AvatarIKGoal::LeftHand},
                                          {"RightHand", AvatarIKGoal::RightHand}});
    r.Record<HumanoidIK::BodyPart>("BodyPart")
        .Field("avatarIKGoal", &HumanoidIK::BodyPart::avatarIKGoal)
        .Field("target", &HumanoidIK::BodyPart::target);
    r.Component<HumanoidIK>("HumanoidIK").Field("bodyParts", &HumanoidIK::bodyParts).Field("ikActive", &HumanoidIK::ikActive);
    r.Component<RandomPointSpawner>("RandomPointSpawner")
        .Field("withNesting", &RandomPointSpawner::withNesting)
        .Field("randomObjects", &RandomPointSpawner::randomObjects);
    // A frame registers both a start and an end value, unlike the keyframe records above, which
    // register only where to end.
    r.Record<ShapeKeyAnimaitonSequence::ShapeKeyAnimationFrame>("ShapeKeyAnimationFrame")
        .Field("name", &ShapeKeyAnimaitonSequence::ShapeKeyAnimationFrame::name)
        .Field("shapeKeyIndex", &ShapeKeyAnimaitonSequence::ShapeKeyAnimationFrame::shapeKeyIndex)
        .Field("shapeKeyFromValue", &ShapeKeyAnimaitonSequence::ShapeKeyAnimationFrame::shapeKeyFromValue)
        .Field("shapeKeyToValue", &ShapeKeyAnimaitonSequence::ShapeKeyAnimationFrame::shapeKeyToValue)
        .Field("animationTime", &ShapeKeyAnimaitonSequence::ShapeKeyAnimationFrame::animationTime)
        .Field("animationEase", &ShapeKeyAnimaitonSequence::ShapeKeyAnimationFrame::animationEase);
    // The registered text matches the class name letter for letter, odd spelling included.
    // loopType is listed directly because this type does not go through KeyframeSequenceFields(),
    // which also expects keyframes and updateType.
    r.Component<ShapeKeyAnimaitonSequence>("ShapeKeyAnimaitonSequence")
        .Field("frames", &ShapeKeyAnimaitonSequence::frames)
        .Field("animateOnStart", &ShapeKeyAnimaitonSequence::animateOnStart)
        .Field("loopType", &ShapeKeyAnimaitonSequence::loopType);
    r.Component<LineOfSight>("LineOfSight")
        .Field("viewRadius", &LineOfSight::viewRadius)
        .Field("viewAngle", &LineOfSight::viewAngle)
        .Field("obstacleMask", &LineOfSight::obstacleMask)
        .Field("edgeResolveIterations", &LineOfSight::edgeResolveIterations)
        .Field("meshResolution", &LineOfSight::meshResolution)
        .Field("edgeDstThreshold", &LineOfSight::edgeDstThreshold)
        .Field("maskCutawayDst", &LineOfSight::maskCutawayDst);
}

}  // namespace lh
