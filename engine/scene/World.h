#pragma once
// The world: owner of every entity, the persistent scene and the active scene, the
// dispatch lists behind the lifecycle hooks, deferred destruction and timed routines.
// One world is current at a time: the current engine context's (see engine/loop/EngineContext.h;
// within a context, the world made current last, else the one made last, that is alive).
// Entity::Create and Destroy act on the current world.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ContextPart.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace lh {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world; asserts when there is none.
    static World& Current();
    static bool HasCurrent();
    /// Makes this world current in the context it was made in.
    void MakeCurrent();

    // --- Frame phases, called by the engine in this order -------------------------------
    void RunPhysicsStep();  ///< OnPhysicsStep of live components, then physics-step routines
    void RunStarts();       ///< OnStart of live components that have not started
    void RunFrame();        ///< OnFrame of started, live components
    void ResumeRoutines();  ///< frame routines whose wait is over
    void RunLateFrame();    ///< OnLateFrame
    void EndFrame();        ///< carries out deferred destruction, compacts lists
    /// Asserts (LH_ASSERT) that the lists are whole: no destroyed entries, every live component
    /// in its list and only on an active entity, every root where its entity says. Debug builds
    /// run it at the end of every frame; valid between frames only.
    void CheckConsistency() const;
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);

    // --- Destruction -----------------------------------------------------------------
    /// Destruction at the end of the frame; the target stays present and findable until then.
    static void Destroy(Object* target);
    /// Destruction now: OnDisable, OnDestroy, then the memory is freed and handles read empty.
    static void DestroyImmediate(Object* target);

    // --- Build batches ---------------------------------------------------------------
    /// While a batch is open, entities created get no callbacks; closing the outermost batch
    /// runs OnCreate/OnEnable for the active ones in hierarchy order. Content loading and
    /// template copies build whole before any callback runs.
    class BuildBatch {
    public:
        explicit BuildBatch(World& w);
        ~BuildBatch();
        BuildBatch(const BuildBatch&) = delete;
        BuildBatch& operator=(const BuildBatch&) = delete;
        /// Discard everything built in this batch (a failed load leaves nothing behind).
        void Abandon() { abandoned_ = true; }

    private:
        World& world_;
        bool abandoned_ = false;
    };

    // --- Scenes and searches ---------------------------------------------------------
    /// Root entities of the active scene, in order (persistent roots excluded).
    std::vector<Entity*> SceneRoots() const;
    std::vector<Entity*> PersistentRoots() const;
    /// Destroys every non-persistent entity now (the first half of a scene load).
    void UnloadScene();
    /// Destroys every entity now, persistent ones last (shutdown).
    void DestroyAll();
    /// Called after a scene's objects are built; listeners receive the scene name.
    void NotifySceneLoaded(const std::string& sceneName);
    using SceneLoadedListener = std::function<void(const std::string&)>;
    void AddSceneLoadedListener(SceneLoadedListener listener) { sceneLoaded_.push_back(std::move(listener)); }
    const std::string& ActiveSceneName() const { return activeSceneName_; }

    /// Every component of type T in the world, creation order; inactive ones on request.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    template <class T>
    T* FindFirst(bool includeInactive = false) const;
    /// A root (or any) entity by name, or nullptr.
    Entity* FindEntity(std::string_view name) const;
    size_t EntityCount() const { return entities_.size(); }
    size_t PendingDestroyCount() const { return pendingDestroy_.size(); }

    // --- Routines ---------------------------------------------------------------------
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    size_t RoutineCount() const { return routines_.size(); }

private:
    friend class Entity;
    friend class Component;
    friend class Transform;

    struct RoutineSlot {
        RoutineId id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        ObjectHandle ownerHandle;
        bool running = false;
        bool stopped = false;
    };

    // This world current for a scope (its own teardown), then the one before it again.
    class CurrentScope {
    public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        ContextCurrent<World>& live_;
        World* previous_;
    };

    Entity* NewEntity(std::string name, const Entity::Options& options);
    void Register(Component& c);
    void ActivationChanged(Entity& root);
    void CollectActivation(Entity& root, bool parentActive, std::vector<ObjectHandle>& changed);
    size_t PushComponents(const Entity& e);  // onto componentScratch_; returns where they begin
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RequestDestroy(Object& target);
    void DestroyEntityNow(Entity& e);
    void DestroyComponentNow(Component& c);
    void DetachFromParent(Entity& e);
    void AddRoot(Entity& e);
    void RemoveRoot(Entity& e);
    void CompactRoots(int scene);
    /// A scene's roots without holes (compacts first).
    std::vector<Entity*>& Roots(int scene);
    /// Renumbers the roots after their order changed.
    void Reindex(int scene);
    void Resume(size_t index);
    void CompactRoutines();

    ContextCurrent<World>* home_ = &ContextPart<ContextCurrent<World>>::Get();  // the context made in
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Entity*> roots_[2];     // [0] persistent, [1] active scene; nullptr: a hole
    bool rootHoles_[2] = {false, false};
    std::vector<Component*> dispatch_;  // behaviours in creation order; nullptr once destroyed
    std::vector<ObjectHandle> pendingDestroy_;
    std::vector<ObjectHandle> activationScratch_;  // shared by nested activation changes, as a stack
    std::vector<ObjectHandle> componentScratch_;   // components being told, as a stack likewise
    std::vector<std::pair<Entity*, bool>> walkScratch_;  // CollectActivation's own (it runs no hooks)
    std::vector<Ref<Entity>> destroyRefs_;  // DestroyEntityNow's subtrees, as a stack likewise
    std::vector<Entity*> destroyWalk_;      // DestroyEntityNow's walk (it runs no hooks)
    std::vector<ObjectHandle> pendingStart_;  // handles: a destroyed component simply stops resolving
    std::vector<ObjectHandle> startBatch_;  // RunStarts' working copy of pendingStart_
    std::vector<RoutineSlot> routines_;
    RoutineId nextRoutineId_ = 1;
    int batchDepth_ = 0;
    std::vector<ObjectHandle> batchEntities_;
    bool abandonBatch_ = false;
    bool dispatchDirty_ = false;
    std::string activeSceneName_;
    std::vector<SceneLoadedListener> sceneLoaded_;
};

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& e : entities_) {
        // Entities destroyed at once leave an empty slot until the end of the frame.
        if (!e || (!includeInactive && !e->ActiveInHierarchy())) continue;
        e->GetComponents(out);
    }
    return out;
}

template <class T>
T* World::FindFirst(bool includeInactive) const {
    for (const auto& e : entities_) {
        if (!e || (!includeInactive && !e->ActiveInHierarchy())) continue;
        if (T* t = e->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace lh
