#pragma once
// Components: the behaviour attached to an entity. The world calls the lifecycle hooks:
//   OnCreate   once, when the entity is first active in the hierarchy (at once when the
//              component is added to an active entity, inside AddComponent)
//   OnEnable   when the component becomes enabled on an entity active in the hierarchy
//   OnStart    once, before the first OnFrame
//   OnFrame / OnLateFrame    every frame while active and enabled
//   OnPhysicsStep            every fixed step while active and enabled
//   OnTriggerEntered/Exited  from the physics step, for triggers touching this entity
//   OnDisable  when it stops being active and enabled (also before OnDestroy)
//   OnDestroy  once, when destroyed, if OnCreate ran
// Hooks run in creation order. A hook that throws is logged with its component and hook name
// and the lifecycle goes on as if it had returned (see HookGuard.h). Components are never deleted by user code: Destroy() them.
#include <string>
#include <vector>

#include "engine/core/EngineEndReset.h"  // every component class may keep static fields
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace lh {

class Entity;
class Transform;
class Collider;
class World;

class Component : public Object {
public:
    ~Component() override;

    Entity& GetEntity() const { return *entity_; }
    Transform& GetTransform() const;
    const std::string& Name() const override;

    /// The component's own switch. Transforms are always enabled.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// True between OnEnable and OnDisable: enabled, on an entity active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyRequested() const { return destroyRequested_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Runs `routine` at once up to its first wait, then once per frame (or physics step).
    /// Stops for good when the entity is deactivated or the component destroyed; switching
    /// the component off (SetEnabled(false)) does not stop it. Refused (returns 0) on a
    /// component that is not active and enabled.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerExited(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Transforms opt out of the per-frame lists.
    virtual bool IsBehaviour() const { return true; }

private:
    friend class Entity;
    friend class World;
    friend class Transform;

    Entity* entity_ = nullptr;
    int dispatchIndex_ = -1;  // slot in the world's dispatch list
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroyRequested_ = false;
    bool destroyed_ = false;
};

}  // namespace lh

// Entity needs the complete Component; the template members above are defined there.
#include "engine/scene/Entity.h"
