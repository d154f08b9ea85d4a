/*
 * Registers the input controls and the camera rig, binding each content field name to the C++
 * member it fills through a member pointer. Members left out here, such as a touchpad's running
 * drag state, cannot be set from content through these registrations.
 */
#include "framework/core/RegisterInputCameraContent.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "framework/core/FixedJoystick.h"
#include "framework/core/FollowJoystick.h"
#include "framework/core/InputManager.h"
#include "framework/core/StateMachineCamera.h"
#include "framework/core/Touchpad.h"

namespace lh {

void RegisterInputCameraContent(TypeRegistry& registry) {
    // Another registration may have added Base already, so it is looked up first and added only
    // when absent. The other types have no such check.
    if (!registry.Find("Base")) registry.Component<Base>("Base");

    registry.Component<InputManager>("InputManager");
    registry.Component<FixedJoystick>("FixedJoystick")
        .Field("maxValueInRect", &FixedJoystick::maxValueInRect)
        .Field("showVisualWhenTouch", &FixedJoystick::showVisualWhenTouch)
        .Field("joystickBase", &FixedJoystick::joystickBase)
        .Field("joystickStick", &FixedJoystick::joystickStick);
    registry.Component<FollowJoystick>("FollowJoystick")
        .Field("maxValueInPixels", &FollowJoystick::maxValueInPixels)
        .Field("showVisualWhenTouch", &FollowJoystick::showVisualWhenTouch)
        .Field("joystickBase", &FollowJoystick::joystickBase)
        .Field("joystickStick", &FollowJoystick::joystickStick);
    registry.Component<Touchpad>("Touchpad")
        .Field("horizontalSensitivity", &Touchpad::horizontalSensitivity)
        .Field("verticalSensitivity", &Touchpad::verticalSensitivity);

    // A pose is a plain struct, neither component nor asset, hence Record. Its C++ defaults are 0
    // for fov, delay and duration.
    registry.Record<StateMachineCameraState>("StateMachineCameraState")
        .Field("localPosition", &StateMachineCameraState::localPosition)
        .Field("localRotation", &StateMachineCameraState::localRotation)
        .Field("fov", &StateMachineCameraState::fov)
        .Field("delay", &StateMachineCameraState::delay)
        .Field("duration", &StateMachineCameraState::duration)
        .Field("ease", &StateMachineCameraState::ease);
    registry.Component<StateMachineCamera>("StateMachineCamera").Field("updateType", &StateMachineCamera::updateType);
}

}  // namespace lh
