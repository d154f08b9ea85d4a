#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/ContextPart.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/RectTransform.h"

namespace lh {

namespace {
ContextCurrent<World>& Live() { return ContextPart<ContextCurrent<World>>::Get(); }

Component* ResolveComponent(ObjectHandle h) { return static_cast<Component*>(Object::Resolve(h)); }
Entity* ResolveEntity(ObjectHandle h) { return static_cast<Entity*>(Object::Resolve(h)); }
}  // namespace

World::World() {
    dispatch_.reserve(1024);
    pendingDestroy_.reserve(256);
    home_->Add(this);
}

World::~World() {
    {
        CurrentScope scope(*this);
        DestroyAll();
        for (auto& r : routines_)
            if (r.handle) r.handle.destroy();
        routines_.clear();
    }
    home_->Remove(this);
}

World& World::Current() {
    World* g_current = Live().Get();
    LH_ASSERT(g_current != nullptr);
    return *g_current;
}

bool World::HasCurrent() { return Live().Get() != nullptr; }
void World::MakeCurrent() { home_->MakeCurrent(this); }

World::CurrentScope::CurrentScope(World& world) : live_(*world.home_), previous_(live_.Get()) {
    live_.MakeCurrent(&world);
}

World::CurrentScope::~CurrentScope() {
    if (previous_) live_.MakeCurrent(previous_);
}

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
        AddRoot(*e);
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

void World::CollectActivation(Entity& root, bool parentActive, std::vector<ObjectHandle>& changed) {
    // Depth first, parents before children, without recursion: content trees may be deep.
    walkScratch_.clear();
    walkScratch_.push_back({&root, parentActive});
    while (!walkScratch_.empty()) {
        auto [e, above] = walkScratch_.back();
        walkScratch_.pop_back();
        bool active = e->activeSelf_ && above && !e->suspended_ && !e->destroying_;
        if (active != e->activeInHierarchy_) {
            e->activeInHierarchy_ = active;
            changed.push_back(e->Handle());
        }
        const auto& children = e->transform_->children_;
        for (size_t i = children.size(); i-- > 0;) walkScratch_.push_back({&children[i]->GetEntity(), active});
    }
}

size_t World::PushComponents(const Entity& e) {
    const size_t begin = componentScratch_.size();
    for (const auto& c : e.components_) componentScratch_.push_back(c->Handle());
    return begin;
}

void World::ActivationChanged(Entity& root) {
    // Two passes: every flag in the subtree is settled before any callback runs, so that a
    // component's OnCreate sees its whole subtree active. Callbacks may change activation
    // again, add or destroy anything; those nested changes push above this one's range of the
    // scratch stacks and pop before returning, and whatever is destroyed meanwhile simply stops
    // resolving. Components are visited through handles taken before the first hook, so a
    // component that goes away never makes the walk skip its sibling.
    Transform* parent = root.transform_->parent_;
    bool parentActive = !parent || parent->GetEntity().activeInHierarchy_;
    const size_t begin = activationScratch_.size();
    CollectActivation(root, parentActive, activationScratch_);
    const size_t end = activationScratch_.size();
    for (size_t k = begin; k < end; ++k) {
        const ObjectHandle self = activationScratch_[k];
        Entity* e = ResolveEntity(self);
        if (!e) continue;
        const size_t cb = PushComponents(*e), ce = componentScratch_.size();
        for (size_t j = cb; j < ce; ++j) {
            e = ResolveEntity(self);
            if (!e) break;
            Component* c = ResolveComponent(componentScratch_[j]);
            if (!c || !c->IsBehaviour() || c->destroyed_ || c->entity_ != e) continue;
            // Read per component: an earlier hook may have switched the entity again.
            if (e->activeInHierarchy_) {
                if (!c->created_) {
                    c->created_ = true;
                    GuardHook(c, "OnCreate", [c] { c->OnCreate(); });
                    c = ResolveComponent(componentScratch_[j]);
                    e = ResolveEntity(self);
                    if (!c || !e) continue;
                }
                if (c->enabled_ && e->activeInHierarchy_ && !c->live_ && !c->destroyed_) EnableComponent(*c);
            } else if (c->live_) {
                StopRoutines(*c);
                DisableComponent(*c);
            }
        }
        componentScratch_.resize(cb);
    }
    activationScratch_.resize(begin);
}

void World::EnableComponent(Component& c) {
    c.live_ = true;
    GuardHook(&c, "OnEnable", [&c] { c.OnEnable(); });
}

void World::DisableComponent(Component& c) {
    // Routines are the caller's business: deactivation and destruction stop them, switching
    // the component off alone does not.
    c.live_ = false;
    GuardHook(&c, "OnDisable", [&c] { c.OnDisable(); });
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
    // Every entity of the batch is still suspended here and nothing else is, so the flag
    // tells which parents were built in this batch.
    std::vector<Entity*> roots;
    for (ObjectHandle h : built) {
        auto* e = static_cast<Entity*>(Object::Resolve(h));
        if (!e) continue;
        Transform* p = e->transform_->parent_;
        if (!p || !p->GetEntity().suspended_) roots.push_back(e);
    }
    for (ObjectHandle h : built)
        if (auto* e = static_cast<Entity*>(Object::Resolve(h))) e->suspended_ = false;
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
        if (c && c->live_ && c->started_) GuardHook(c, "OnPhysicsStep", [c] { c->OnPhysicsStep(); });
    }
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot& s = routines_[i];
        if (!s.stopped && s.handle && s.handle.promise().wait == RoutineWait::PhysicsStep) Resume(i);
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
        GuardHook(c, "OnStart", [c] { c->OnStart(); });
    }
    startBatch_.clear();
}

void World::RunFrame() {
    size_t n = dispatch_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = dispatch_[i];
        if (c && c->live_ && c->started_) GuardHook(c, "OnFrame", [c] { c->OnFrame(); });
    }
}

void World::RunLateFrame() {
    size_t n = dispatch_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = dispatch_[i];
        if (c && c->live_ && c->started_) GuardHook(c, "OnLateFrame", [c] { c->OnLateFrame(); });
    }
}

void World::NotifyFocus(bool focused) {
    size_t n = dispatch_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = dispatch_[i]; c && c->live_)
            GuardHook(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

void World::NotifyPause(bool paused) {
    size_t n = dispatch_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = dispatch_[i]; c && c->live_)
            GuardHook(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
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
    CompactRoots(0);
    CompactRoots(1);
    CompactRoutines();
#ifndef NDEBUG
    CheckConsistency();
#endif
}

void World::CheckConsistency() const {
    LH_ASSERT(pendingDestroy_.empty());
    LH_ASSERT(activationScratch_.empty() && componentScratch_.empty());
    LH_ASSERT(batchDepth_ > 0 || batchEntities_.empty());
    for (size_t i = 0; i < dispatch_.size(); ++i) {
        const Component* c = dispatch_[i];
        LH_ASSERT(c != nullptr);
        LH_ASSERT(c->dispatchIndex_ == static_cast<int>(i));
        LH_ASSERT(!c->destroyed_);
    }
    for (size_t i = 0; i < entities_.size(); ++i) {
        const Entity* e = entities_[i].get();
        LH_ASSERT(e != nullptr);
        LH_ASSERT(e->ownerIndex_ == i && !e->destroying_ && e->world_ == this);
        LH_ASSERT(!e->components_.empty() && e->components_[0].get() == e->transform_);
        for (const auto& c : e->components_) {
            LH_ASSERT(c->entity_ == e && !c->destroyed_);
            if (c->IsBehaviour()) {
                // Every live component is in its list, and only an active one is live.
                LH_ASSERT(c->dispatchIndex_ >= 0 && static_cast<size_t>(c->dispatchIndex_) < dispatch_.size() &&
                          dispatch_[static_cast<size_t>(c->dispatchIndex_)] == c.get());
                LH_ASSERT(!c->live_ || (e->activeInHierarchy_ && c->enabled_));
            }
        }
        if (const Transform* p = e->transform_->parent_) {
            LH_ASSERT(p->entity_->sceneIndex_ == e->sceneIndex_);
        } else {
            const auto& roots = roots_[e->sceneIndex_];
            LH_ASSERT(e->rootSlot_ < roots.size() && roots[e->rootSlot_] == e);
        }
    }
    for (const auto& list : roots_)
        for (const Entity* r : list) LH_ASSERT(r != nullptr && r->transform_->parent_ == nullptr);
    for (const RoutineSlot& r : routines_) LH_ASSERT(r.handle && !r.stopped && !r.running);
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
    const ObjectHandle self = c.Handle();
    StopRoutines(c);
    if (c.live_) DisableComponent(c);
    if (!Object::Resolve(self) || c.destroyed_) return;
    c.destroyed_ = true;
    StopRoutines(c);
    if (c.created_) GuardHook(&c, "OnDestroy", [&c] { c.OnDestroy(); });
    if (!Object::Resolve(self)) return;  // its entity went meanwhile, and the component with it
    Entity& e = *c.entity_;
    if (e.destroying_) return;  // the entity's own destruction frees it with the rest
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
    const ObjectHandle rootHandle = root.Handle();
    // Disable the whole subtree first, then destroy children before parents. Hooks may destroy,
    // create or move anything: entities and components are held by handle throughout.
    // The subtree's refs live in destroyRefs_ from rb to re, as a stack: hooks that destroy
    // more push theirs above and take them off again, so the storage is reused across frames.
    auto& refs = destroyRefs_;
    const size_t rb = refs.size();
    struct Unwind {
        std::vector<Ref<Entity>>& list;
        size_t base;
        ~Unwind() { list.resize(base); }
    } unwind{refs, rb};
    auto& stack = destroyWalk_;  // the walk runs no hooks, so one list serves every level
    stack.clear();
    stack.push_back(&root);
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        e->destroying_ = true;
        refs.emplace_back(e);
        for (Transform* c : e->transform_->children_)
            if (!c->GetEntity().destroying_) stack.push_back(&c->GetEntity());
    }
    const size_t re = refs.size();
    auto eachComponent = [this](const Ref<Entity>& r, auto&& visit) {
        if (!r) return;
        const size_t cb = PushComponents(*r), ce = componentScratch_.size();
        for (size_t j = cb; j < ce && r; ++j)
            if (Component* c = ResolveComponent(componentScratch_[j]); c && c->entity_ == r.Get()) visit(*c);
        componentScratch_.resize(cb);
    };
    // Hooks may push onto refs (and move its storage): it is read by index, a copy at a time.
    for (size_t i = rb; i < re; ++i) {
        const Ref<Entity> r = refs[i];
        if (r) r->activeInHierarchy_ = false;
        eachComponent(r, [this](Component& c) {
            if (!c.live_) return;
            StopRoutines(c);
            DisableComponent(c);
        });
    }
    for (size_t i = rb; i < re; ++i)
        eachComponent(Ref<Entity>(refs[i]), [this](Component& c) {
            if (c.destroyed_) return;
            c.destroyed_ = true;
            StopRoutines(c);
            if (c.created_ && c.IsBehaviour()) GuardHook(&c, "OnDestroy", [&c] { c.OnDestroy(); });
        });
    if (!Object::Resolve(rootHandle)) return;  // an ancestor's destruction took the whole subtree
    // Children made under a dying entity by its hooks go with it rather than keep a freed parent.
    // They wait above the subtree in refs (the same stack discipline), then leave it again.
    for (bool late = true; late;) {
        late = false;
        for (size_t i = rb; i < re; ++i)
            if (Entity* r = refs[i].Get())
                for (Transform* c : r->transform_->children_)
                    if (!c->GetEntity().destroying_) refs.emplace_back(&c->GetEntity());
        const size_t ne = refs.size();
        for (size_t i = re; i < ne; ++i)
            if (Entity* n = refs[i].Get()) {
                DestroyEntityNow(*n);
                late = true;
            }
        refs.resize(re);
    }
    for (size_t i = rb; i < re; ++i)
        if (refs[i]) refs[i]->freeing_ = true;
    for (size_t i = re; i-- > rb;) {
        Entity* e = refs[i].Get();
        if (!e) continue;
        // A child whose parent is freed here goes with its parent's list; anything else (this
        // root, or one a hook moved elsewhere, even under another dying entity) leaves its
        // parent's list or the roots.
        Transform* p = e->transform_->parent_;
        if (!p || !p->GetEntity().freeing_) DetachFromParent(*e);
        for (auto& c : e->components_) {
            c->destroyed_ = true;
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

void World::AddRoot(Entity& e) {
    auto& roots = roots_[e.sceneIndex_];
    e.rootSlot_ = roots.size();
    roots.push_back(&e);
}

void World::RemoveRoot(Entity& e) {
    // A hole, filled in by the next compaction: removing many roots stays linear.
    auto& roots = roots_[e.sceneIndex_];
    LH_ASSERT(e.rootSlot_ < roots.size() && roots[e.rootSlot_] == &e);
    roots[e.rootSlot_] = nullptr;
    rootHoles_[e.sceneIndex_] = true;
}

void World::CompactRoots(int scene) {
    if (!rootHoles_[scene]) return;
    auto& roots = roots_[scene];
    size_t out = 0;
    for (Entity* r : roots) {
        if (!r) continue;
        r->rootSlot_ = out;
        roots[out++] = r;
    }
    roots.resize(out);
    rootHoles_[scene] = false;
}

std::vector<Entity*>& World::Roots(int scene) {
    CompactRoots(scene);
    return roots_[scene];
}

void World::Reindex(int scene) {
    auto& roots = Roots(scene);
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->rootSlot_ = i;
}

// --- Scenes ---------------------------------------------------------------------------------

namespace {
std::vector<Entity*> WithoutHoles(const std::vector<Entity*>& roots) {
    std::vector<Entity*> out;
    out.reserve(roots.size());
    for (Entity* r : roots)
        if (r) out.push_back(r);
    return out;
}
}  // namespace

std::vector<Entity*> World::SceneRoots() const { return WithoutHoles(roots_[1]); }
std::vector<Entity*> World::PersistentRoots() const { return WithoutHoles(roots_[0]); }

void World::UnloadScene() {
    std::vector<Ref<Entity>> roots;
    for (Entity* r : roots_[1])
        if (r) roots.emplace_back(r);
    for (auto& r : roots)
        if (r && !r->IsPersistent()) DestroyEntityNow(*r);
}

void World::DestroyAll() {
    CurrentScope scope(*this);
    // Children go with their roots; persistent entities go last, as at process exit. Hooks may
    // make new roots as the old ones go; those go too.
    for (int scene : {1, 0}) {
        auto& roots = roots_[scene];
        while (!roots.empty()) {
            Entity* last = roots.back();
            if (!last) {
                roots.pop_back();
                continue;
            }
            DestroyEntityNow(*last);
            // Its destruction always empties the slot, so the loop ends.
            LH_ASSERT(roots.empty() || roots.back() != last);
        }
        rootHoles_[scene] = false;
    }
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
    slot.ownerHandle = owner.Handle();
    if (!slot.handle) return 0;
    routines_.push_back(slot);
    Resume(routines_.size() - 1);
    return slot.id;
}

void World::Resume(size_t index) {
    // Resuming may start other routines, which only append (the list is compacted outside
    // resumes), so the index stays valid while references into the vector do not.
    const RoutineId id = routines_[index].id;
    const ObjectHandle ownerHandle = routines_[index].ownerHandle;
    Routine::Handle h = routines_[index].handle;
    routines_[index].running = true;
    h.promise().wait = RoutineWait::None;
    h.resume();
    LH_ASSERT(index < routines_.size() && routines_[index].id == id);
    auto it = routines_.begin() + static_cast<std::ptrdiff_t>(index);
    it->running = false;
    if (h.promise().error) {
        std::exception_ptr err = h.promise().error;
        h.promise().error = nullptr;
        it->stopped = true;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            detail::ReportHookException(Object::Resolve(ownerHandle), "a routine", ex.what());
        } catch (...) {
            detail::ReportHookException(Object::Resolve(ownerHandle), "a routine", "an exception of unknown type");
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
        if (due) Resume(i);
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
