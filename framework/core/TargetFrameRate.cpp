/*
 * Applies frameRate once, on creation; later changes are not passed on.
 */
#include "framework/core/TargetFrameRate.h"

#include "engine/core/Application.h"

namespace lh {

void TargetFrameRate::OnCreate() { Application::SetTargetFrameRate(frameRate); }

}  // namespace lh
