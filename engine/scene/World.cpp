#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/RectTransform.h"

namespace lh {

namespace {
World* g_current = nullptr;

// A hook that throws is reported with its component and the frame goes on, so that one
// faulty component cannot stop every other one.
template <class F>
void Guarded(Component* c, F&& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        Log::Exception(e, c);
    }
}
}  // namespace

World::World() {
    dispatch_.reserve(1024);
    pendingDestroy_.reserve(256);
    if (!g_current) g_current = this;
}

World::~World() {
    World* previous = g_current;
    g_current = this;
    DestroyAll();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    g_current = previous == this ? nullptr : previous;
}

World& World::Current() {
    LH_ASSERT(g_current != nullptr);
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }
void World::MakeCurrent() { g_current = this; }

// --- Creation -------------------------------------------------------------------------

Entity* World::NewEntity(std::string name, const Entity::Options& options) {
    auto owned = std::unique_ptr<Entity>(new Entity());
    Entity* e = owned.get();
    e->name_ = std::move(name);
    e->world_ = this;
    e->layer_ = options.layer;
    e->activeSelf_ = options.active;
    e->ownerIndex_ = entities_.size();
    entities_.push_back(std::move(owned));

    std::unique_ptr<Transform> transform =
        options.rect ? std::unique_ptr<Transform>(new RectTransform()) : std::make_unique<Transform>();
    e->transform_ = transform.get();
    transform->entity_ = e;
    transform->created_ = true;
    e->components_.push_back(std::move(transform));

    if (batchDepth_ > 0) {
        e->suspended_ = true;
        batchEntities_.push_back(e->Handle());
    }
    if (options.parent) {
        Entity& parent = options.parent->GetEntity();
        e->transform_->parent_ = options.parent;
        options.parent->children_.push_back(e->transform_);
        e->sceneIndex_ = parent.sceneIndex_;
        if (auto* rt = e->GetRectTransform()) rt->SetAnchoredPosition({0, 0});
    } else {
        roots_[1].push_back(e);
    }
    // An entity with no components yet needs no callbacks, only its flag.
    bool parentActive = !options.parent || options.parent->GetEntity().activeInHierarchy_;
    e->activeInHierarchy_ = e->activeSelf_ && parentActive && !e->suspended_;
    return e;
}

void World::Register(Component& c) {
    if (!c.IsBehaviour()) return;
    c.dispatchIndex_ = static_cast<int>(dispatch_.size());
    dispatch_.push_back(&c);
    pendingStart_.push_back(c.Handle());
}

// --- Activation -----------------------------------------------------------------------

void World::CollectActivation(Entity& e, bool parentActive, std::vector<ObjectHandle>& changed) {
    bool active = e.activeSelf_ && parentActive && !e.suspended_ && !e.destroying_;
    if (active != e.activeInHierarchy_) {
        e.activeInHierarchy_ = active;
        changed.push_back(e.Handle());
    }
    for (Transform* c : e.transform_->children_) CollectActivation(c->GetEntity(), active, changed);
}

void World::ActivationChanged(Entity& root) {
    // Two passes: every flag in the subtree is settled before any callback runs, so that a
    // component's OnCreate sees its whole subtree active. Callbacks may change activation
    // again; those nested changes push above this one's range of the scratch stack and pop
    // before returning, and entities destroyed meanwhile simply stop resolving.
    Transform* parent = root.transform_->parent_;
    bool parentActive = !parent || parent->GetEntity().activeInHierarchy_;
    const size_t begin = activationScratch_.size();
    CollectActivation(root, parentActive, activationScratch_);
    const size_t end = activationScratch_.size();
    for (size_t k = begin; k < end; ++k) {
        auto* e = static_cast<Entity*>(Object::Resolve(activationScratch_[k]));
        if (!e) continue;
        ObjectHandle self = e->Handle();
        auto alive = [self] { return Object::Resolve(self) != nullptr; };
        if (e->activeInHierarchy_) {
            for (size_t i = 0; i < e->components_.size(); ++i) {
                Component* c = e->components_[i].get();
                if (!c->IsBehaviour() || c->destroyed_) continue;
                if (!c->created_) {
                    c->created_ = true;
                    c->OnCreate();
                    if (!alive()) break;
                }
                if (c->enabled_ && e->activeInHierarchy_ && !c->live_ && !c->destroyed_) EnableComponent(*c);
                if (!alive()) break;
            }
        } else {
            for (size_t i = 0; i < e->components_.size(); ++i) {
                Component* c = e->components_[i].get();
                if (c->live_) DisableComponent(*c);
                if (!alive()) break;
            }
        }
    }
    activationScratch_.resize(begin);
}

void World::EnableComponent(Component& c) {
    c.live_ = true;
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.live_ = false;
    StopRoutines(c);
    c.OnDisable();
}

// --- Build batches ----------------------------------------------------------------------

World::BuildBatch::BuildBatch(World& w) : world_(w) { ++world_.batchDepth_; }

World::BuildBatch::~BuildBatch() {
    if (abandoned_) world_.abandonBatch_ = true;
    if (--world_.batchDepth_ > 0) return;
    std::vector<ObjectHandle> built;
    built.swap(world_.batchEntities_);
    bool abandon = world_.abandonBatch_;
    world_.abandonBatch_ = false;
    if (abandon) {
        // Nothing ran yet, so nothing is told: the entities simply go.
        for (auto it = built.rbegin(); it != built.rend(); ++it)
            if (auto* e = static_cast<Entity*>(Object::Resolve(*it))) world_.DestroyEntityNow(*e);
        return;
    }
    std::vector<Entity*> roots;
    for (ObjectHandle h : built)
        if (auto* e = static_cast<Entity*>(Object::Resolve(h))) e->suspended_ = false;
    for (ObjectHandle h : built) {
        auto* e = static_cast<Entity*>(Object::Resolve(h));
        if (!e) continue;
        Transform* p = e->transform_->parent_;
        bool parentBuiltHere =
            p && std::find(built.begin(), built.end(), p->GetEntity().Handle()) != built.end();
        if (!parentBuiltHere) roots.push_back(e);
    }
    for (Entity* r : roots) {
        r->activeInHierarchy_ = false;  // the flag was held back while suspended
        std::vector<Entity*> stack{r};
        while (!stack.empty()) {
            Entity* e = stack.back();
            stack.pop_back();
            e->activeInHierarchy_ = false;
            for (Transform* c : e->transform_->children_) stack.push_back(&c->GetEntity());
        }
    }
    std::vector<Ref<Entity>> rootRefs(roots.begin(), roots.end());
    for (auto& r : rootRefs)
        if (r) world_.ActivationChanged(*r);
}

// --- Frame phases ------------------------------------------------------------------------

void World::RunPhysicsStep() {
    size_t n = dispatch_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = dispatch_[i];
        if (c && c->live_ && c->started_) Guarded(c, [c] { c->OnPhysicsStep(); });
    }
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot& s = routines_[i];
        if (!s.stopped && s.handle && s.handle.promise().wait == RoutineWait::PhysicsStep) Resume(s);
    }
    CompactRoutines();
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    // Components that become live during a Start wait for the next frame's start phase. The
    // two lists trade places and keep their storage, so components waiting while disabled
    // cost no allocation frame after frame.
    startBatch_.swap(pendingStart_);
    pendingStart_.clear();
    for (ObjectHandle h : startBatch_) {
        auto* c = static_cast<Component*>(Object::Resolve(h));
        if (!c || c->destroyed_) continue;
        if (!c->live_) {
            pendingStart_.push_back(h);
            continue;
        }
        c->started_ = true;
        Guarded(c, [c] { c->OnStart(); });
    }
    startBatch_.clear();
}

void World::RunFrame() {
    size_t n = dispatch_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = dispatch_[i];
        if (c && c->live_ && c->started_) Guarded(c, [c] { c->OnFrame(); });
    }
}

void World::RunLateFrame() {
    size_t n = dispatch_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = dispatch_[i];
        if (c && c->live_ && c->started_) Guarded(c, [c] { c->OnLateFrame(); });
    }
}

void World::NotifyFocus(bool focused) {
    size_t n = dispatch_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = dispatch_[i]; c && c->live_)
            Guarded(c, [c, focused] { c->OnApplicationFocus(focused); });
}

void World::NotifyPause(bool paused) {
    size_t n = dispatch_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = dispatch_[i]; c && c->live_)
            Guarded(c, [c, paused] { c->OnApplicationPause(paused); });
}

void World::EndFrame() {
    // Destruction requested by OnDestroy hooks runs in the same pass.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* o = Object::Resolve(pendingDestroy_[i]);
        if (!o) continue;
        if (auto* e = dynamic_cast<Entity*>(o))
            DestroyEntityNow(*e);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(*c);
    }
    pendingDestroy_.clear();
    if (dispatchDirty_) {
        size_t out = 0;
        for (Component* c : dispatch_) {
            if (!c) continue;
            c->dispatchIndex_ = static_cast<int>(out);
            dispatch_[out++] = c;
        }
        dispatch_.resize(out);
        size_t eo = 0;
        for (auto& e : entities_) {
            if (!e) continue;
            e->ownerIndex_ = eo;
            entities_[eo++] = std::move(e);
        }
        entities_.resize(eo);
        dispatchDirty_ = false;
    }
    CompactRoutines();
}

// --- Destruction ---------------------------------------------------------------------------

void World::Destroy(Object* target) {
    if (!target) return;
    Current().RequestDestroy(*target);
}

void World::RequestDestroy(Object& target) {
    if (auto* e = dynamic_cast<Entity*>(&target)) {
        if (e->destroyRequested_) return;
        e->destroyRequested_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (!c->IsBehaviour()) {
            Log::Error("A transform cannot be destroyed on its own; destroy its entity", c);
            return;
        }
        if (c->destroyRequested_) return;
        c->destroyRequested_ = true;
    }
    pendingDestroy_.push_back(target.Handle());
}

void World::DestroyImmediate(Object* target) {
    if (!target) return;
    World& w = Current();
    if (auto* e = dynamic_cast<Entity*>(target))
        w.DestroyEntityNow(*e);
    else if (auto* c = dynamic_cast<Component*>(target)) {
        if (!c->IsBehaviour()) {
            Log::Error("A transform cannot be destroyed on its own; destroy its entity", c);
            return;
        }
        w.DestroyComponentNow(*c);
    }
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    Ref<Component> alive(&c);
    if (c.live_) DisableComponent(c);
    if (!alive || c.destroyed_) return;
    c.destroyed_ = true;
    StopRoutines(c);
    if (c.created_) c.OnDestroy();
    if (!alive) return;
    Entity& e = *c.entity_;
    if (c.dispatchIndex_ >= 0) {
        dispatch_[static_cast<size_t>(c.dispatchIndex_)] = nullptr;
        dispatchDirty_ = true;
    }
    auto it =
        std::find_if(e.components_.begin(), e.components_.end(), [&](auto& u) { return u.get() == &c; });
    if (it != e.components_.end()) e.components_.erase(it);  // frees the component
}

void World::DestroyEntityNow(Entity& root) {
    if (root.destroying_) return;
    Ref<Entity> alive(&root);
    // Disable the whole subtree first, then destroy children before parents.
    std::vector<Entity*> subtree;
    std::vector<Entity*> stack{&root};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        subtree.push_back(e);
        for (Transform* c : e->transform_->children_) stack.push_back(&c->GetEntity());
    }
    std::vector<Ref<Entity>> refs(subtree.begin(), subtree.end());
    for (auto& r : refs) {
        if (!r) continue;
        r->destroying_ = true;
    }
    for (auto& r : refs) {
        if (!r) continue;
        r->activeInHierarchy_ = false;
        for (size_t i = 0; i < r->components_.size() && r; ++i) {
            Component* c = r->components_[i].get();
            if (c->live_) DisableComponent(*c);
        }
    }
    for (auto& r : refs) {
        if (!r) continue;
        for (size_t i = 0; r && i < r->components_.size(); ++i) {
            Component* c = r->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            StopRoutines(*c);
            if (c->created_ && c->IsBehaviour()) c->OnDestroy();
        }
    }
    if (!alive) return;
    DetachFromParent(root);
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        Entity* e = it->Get();
        if (!e) continue;
        for (auto& c : e->components_) {
            if (c->dispatchIndex_ >= 0) dispatch_[static_cast<size_t>(c->dispatchIndex_)] = nullptr;
        }
        e->transform_->children_.clear();
        // Components go in reverse order so the transform outlives the rest.
        while (!e->components_.empty()) e->components_.pop_back();
        entities_[e->ownerIndex_].reset();
    }
    dispatchDirty_ = true;
}

void World::DetachFromParent(Entity& e) {
    Transform* t = e.transform_;
    if (Transform* p = t->parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
    } else {
        RemoveRoot(e);
    }
}

void World::RemoveRoot(Entity& e) {
    auto& roots = roots_[e.sceneIndex_];
    roots.erase(std::remove(roots.begin(), roots.end(), &e), roots.end());
}

// --- Scenes ---------------------------------------------------------------------------------

std::vector<Entity*> World::SceneRoots() const { return roots_[1]; }
std::vector<Entity*> World::PersistentRoots() const { return roots_[0]; }

void World::UnloadScene() {
    std::vector<Ref<Entity>> roots(roots_[1].begin(), roots_[1].end());
    for (auto& r : roots)
        if (r) DestroyEntityNow(*r);
}

void World::DestroyAll() {
    World* previous = g_current;
    g_current = this;
    // Children go with their roots; persistent entities go last, as at process exit.
    for (int scene : {1, 0}) {
        while (!roots_[scene].empty()) DestroyEntityNow(*roots_[scene].back());
    }
    g_current = previous;
}

void World::NotifySceneLoaded(const std::string& sceneName) {
    activeSceneName_ = sceneName;
    // Listeners may add listeners; only those present now are told.
    size_t n = sceneLoaded_.size();
    for (size_t i = 0; i < n; ++i) sceneLoaded_[i](sceneName);
}

Entity* World::FindEntity(std::string_view name) const {
    for (const auto& e : entities_)
        if (e && e->Name() == name) return e.get();
    return nullptr;
}

// --- Routines ---------------------------------------------------------------------------------

RoutineId World::StartRoutine(Component& owner, Routine routine) {
    if (!owner.live_) {
        Log::Error("StartRoutine on an inactive component is ignored", &owner);
        return 0;
    }
    RoutineSlot slot;
    slot.id = nextRoutineId_++;
    slot.handle = routine.Release();
    slot.owner = &owner;
    if (!slot.handle) return 0;
    routines_.push_back(slot);
    Resume(routines_.back());
    return slot.id;
}

void World::Resume(RoutineSlot& slotRef) {
    // Resuming may start other routines (and grow the vector), so work on a copy of the id.
    RoutineId id = slotRef.id;
    Routine::Handle h = slotRef.handle;
    slotRef.running = true;
    h.promise().wait = RoutineWait::None;
    h.resume();
    auto it =
        std::find_if(routines_.begin(), routines_.end(), [id](const RoutineSlot& s) { return s.id == id; });
    if (it == routines_.end()) return;
    it->running = false;
    if (h.promise().error) {
        std::exception_ptr err = h.promise().error;
        h.promise().error = nullptr;
        it->stopped = true;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            Log::Exception(ex, it->owner);
        } catch (...) {
            Log::Error("A routine threw a non-standard exception", it->owner);
        }
    }
    if (h.done()) it->stopped = true;
    if (it->stopped) {
        it->handle.destroy();
        it->handle = {};
    }
}

void World::ResumeRoutines() {
    size_t n = routines_.size();
    int64_t frame = Time::FrameCount();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& s = routines_[i];
        if (s.stopped || !s.handle) continue;
        auto& p = s.handle.promise();
        bool due = false;
        switch (p.wait) {
            case RoutineWait::NextFrame:
                due = frame >= p.wakeFrame;
                break;
            case RoutineWait::Seconds:
                due = frame >= p.wakeFrame && Time::SinceStart() >= p.wakeTime;
                break;
            case RoutineWait::UnscaledSeconds:
                due = frame >= p.wakeFrame && Time::UnscaledSinceStart() >= p.wakeTime;
                break;
            default:
                break;
        }
        if (due) Resume(routines_[i]);
    }
    CompactRoutines();
}

void World::StopRoutine(RoutineId id) {
    for (auto& s : routines_)
        if (s.id == id && !s.stopped) {
            s.stopped = true;
            if (!s.running && s.handle) {
                s.handle.destroy();
                s.handle = {};
            }
        }
}

void World::StopRoutines(const Component& owner) {
    for (auto& s : routines_)
        if (s.owner == &owner && !s.stopped) {
            s.stopped = true;
            if (!s.running && s.handle) {
                s.handle.destroy();
                s.handle = {};
            }
        }
}

void World::CompactRoutines() {
    // A routine that stopped while running is destroyed once its resume has returned.
    for (auto& s : routines_)
        if (s.stopped && !s.running && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineSlot& s) { return s.stopped && !s.running && !s.handle; }),
                    routines_.end());
}

}  // namespace lh
