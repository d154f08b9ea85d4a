#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace lh {

Component::~Component() = default;

Transform& Component::GetTransform() const { return entity_->GetTransform(); }

const std::string& Component::Name() const {
    static const std::string kDetached = "(detached)";
    return entity_ ? entity_->Name() : kDetached;
}

void Component::SetEnabled(bool enabled) {
    if (!IsBehaviour() || enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    if (!entity_ || !entity_->ActiveInHierarchy() || !created_) return;
    // Only a component that was told OnEnable is told OnDisable (switching off in OnCreate,
    // before OnEnable ran, tells it nothing).
    if (enabled && !live_)
        entity_->world_->EnableComponent(*this);
    else if (!enabled && live_)
        entity_->world_->DisableComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    return entity_->world_->StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { entity_->world_->StopRoutine(id); }
void Component::StopAllRoutines() { entity_->world_->StopRoutines(*this); }

}  // namespace lh
