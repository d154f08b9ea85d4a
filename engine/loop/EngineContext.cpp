#include "engine/loop/EngineContext.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/content/ResourceStore.h"
#include "engine/core/Application.h"
#include "engine/core/ContextPart.h"
#include "engine/core/EngineEndReset.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystems.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/DebugLinesState.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/scene/detail/ObjectTable.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/detail/ImmediateGuiState.h"

namespace lh {

using SortedCanvases = ContextList<Canvas, 1>;

// Every part, in construction order (destroyed in reverse: the store and the outbox flush
// first, while the rest still stands). X(type, member).
#define LH_CONTEXT_PARTS(X)                          \
    X(TimeState, time)                               \
    X(ApplicationState, application)                 \
    X(ScreenState, screen)                           \
    X(InputState, input)                             \
    X(Random, random)                                \
    X(LayersState, layers)                           \
    X(ObjectTable, objects)                          \
    X(detail::HookDepthState, hookDepth)             \
    X(ContextCurrent<World>, worlds)                 \
    X(ContextCurrent<PhysicsWorld>, physicsWorlds)   \
    X(ContextCurrent<TweenEngine>, tweenEngines)     \
    X(ContextCurrent<UiEventSystem>, uiEventSystems) \
    X(ResourceStoreMain, resources)                  \
    X(ContextList<Camera>, cameras)                  \
    X(ContextList<Light>, lights)                    \
    X(ContextList<Renderer>, renderers)              \
    X(ContextList<Animator>, animators)              \
    X(ContextList<Canvas>, canvases)                 \
    X(SortedCanvases, sortedCanvases)                \
    X(ParticleSystemsState, particleSystems)         \
    X(DebugLinesState, debugLines)                   \
    X(ImmediateGuiState, immediateGui)               \
    X(AudioMixerState, audio)                        \
    X(KeyValueStore, store)

struct EngineContext::Parts {
#define LH_PART_MEMBER(type, member) type member;
    LH_CONTEXT_PARTS(LH_PART_MEMBER)
#undef LH_PART_MEMBER
};

namespace {

EngineContext* g_current = nullptr;           // null: the default context
EngineContext::Scope* g_innermost = nullptr;  // the engine call running now, if any

// Engine contexts alive, oldest first.
std::vector<EngineContext*>& Live() {
    static std::vector<EngineContext*> live;
    return live;
}

bool IsLive(const EngineContext* c) {
    const auto& live = Live();
    return std::find(live.begin(), live.end(), c) != live.end();
}

}  // namespace

EngineContext::EngineContext(Engine& owner) : owner_(&owner), parts_(std::make_unique<Parts>()) {
    Live().push_back(this);
    MakeCurrent();
}

EngineContext::EngineContext(DefaultTag) {}

EngineContext::~EngineContext() {
    MakeCurrent();
    std::erase(Live(), this);
    // Process-wide statics are shared by every live engine: only the last one to go resets them.
    if (Live().empty()) EngineEndReset::RunAll();
    parts_.reset();
    // Current since the first line; the parts are gone, so rebind whatever comes next. An engine
    // made and destroyed inside another engine's hook hands back to that engine, not to the
    // newest one alive.
    EngineContext& next = Resumed();
    g_current = next.parts_ ? &next : nullptr;
    next.Bind();
}

EngineContext& EngineContext::Resumed() {
    for (const Scope* s = g_innermost; s; s = s->outer_)
        if (IsLive(s->context_)) return *s->context_;
    return Live().empty() ? Default() : *Live().back();
}

EngineContext& EngineContext::Current() { return g_current ? *g_current : Default(); }

EngineContext& EngineContext::Default() {
    // Never destroyed: engine-less code may run during static destruction.
    static EngineContext* defaultContext = new EngineContext(DefaultTag{});
    return *defaultContext;
}

int EngineContext::LiveCount() { return static_cast<int>(Live().size()); }

bool EngineContext::IsWorldLive(uint32_t worldId) {
    if (Default().WorldId() == worldId) return true;
    for (const EngineContext* c : Live())
        if (c->WorldId() == worldId) return true;
    return false;
}

uint32_t EngineContext::WorldId() const {
    return parts_ ? parts_->objects.world : ContextPart<ObjectTable>::BuiltIn().world;
}

void EngineContext::MakeCurrent() {
    EngineContext* target = parts_ ? this : nullptr;
    if (g_current == target) return;
    g_current = target;
    Bind();
}

void EngineContext::Bind() {
    Parts* p = parts_.get();
#define LH_PART_BIND(type, member) ContextPart<type>::Bind(p ? &p->member : nullptr);
    LH_CONTEXT_PARTS(LH_PART_BIND)
#undef LH_PART_BIND
}

EngineContext::Scope::Scope(EngineContext& context)
    : context_(&context), previous_(&Current()), outer_(g_innermost) {
    g_innermost = this;
    context.MakeCurrent();
}

EngineContext::Scope::~Scope() {
    g_innermost = outer_;
    // The context current before may have gone during the call (an engine destroyed by it).
    if (previous_ == &Default() || IsLive(previous_))
        previous_->MakeCurrent();
    else
        Resumed().MakeCurrent();
}

bool EngineContext::IsRunning() const {
    for (const Scope* s = g_innermost; s; s = s->outer_)
        if (s->context_ == this) return true;
    return false;
}

void EngineContext::Constructed() {
    // Made inside another engine's call (from one of its hooks): that call goes on in its own
    // context, though this engine is the newest.
    if (g_innermost) Resumed().MakeCurrent();
}

}  // namespace lh
