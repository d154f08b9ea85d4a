#pragma once
// EngineContext: the engine's process-wide state, owned by one Engine (Engine::Context()). The
// static facades game code calls (Time, Input, Application, Screen, Layers, AudioMixer,
// Random::Global, KeyValueStore::Main, ResourceStore::Main, Engine::Current,
// World/PhysicsWorld/TweenEngine/UiEventSystem::Current, the lists of enabled cameras, lights,
// renderers, animators, particle systems, canvases and audio sources, the debug lines and the
// immediate-mode labels) keep their signatures and read the current context, each through one
// pointer (engine/core/ContextPart.h). The object table is a part too: every handle carries its
// table's world id, so a Ref kept from one engine resolves to nothing in another. (Objects of
// the default context, made while no engine was alive, resolve from every context: assets a
// test or a tool makes before its engine.)
//
// What "current" means, for every accessor above:
//   The current context is the one of the engine whose call is running (its constructor and
//   destructor, Start, Step, LoadScene, NotifyFocus, NotifyPause, Shutdown). Between calls it is
//   the context of the most recently constructed engine that is still alive. Before the first
//   engine and after the last, it is the default context, which is the facades' built-in state
//   (what engine-less code and tests read and write).
//   Within a context, the current world (physics world, tween engine, UI event system) is the
//   live one made current last (MakeCurrent), else the live one constructed last; each belongs to
//   the context it was constructed in.
//
// Lifetime: a new engine starts from a fresh context (nothing of an earlier engine shows);
// destroying the engine destroys its context with everything in it. When the last live engine
// goes, the process-wide resets registered with EngineEndReset (engine/core/EngineEndReset.h) run
// first: the event catalogue's subscriptions bound to receivers, the framework's registries and
// loaders and the game's static fields, which stay static as their classes define them, are put
// back so the next engine sees nothing of this one and runs its loaders again. Nothing within an
// engine's life runs them. (When engines overlap, the statics are shared by both; only the last
// one to go resets them, so a live engine never loses its subscribers.)
//
// What stays static, the same for every engine, and why:
//   - TypeRegistry::Global(): the content types, filled by registration functions that only add
//     (registering a type again replaces it with the same description); per engine it would only
//     be refilled identically.
//   - FieldCodec's enum tables and the shader property name table (ShaderProperty): name <-> value
//     tables that never depend on an engine; property ids must stay stable for the process.
//   - The font cache (Font::Load): immutable faces by file path, identical for every engine; the
//     built-in face folder override is a process setting, like the environment variable it
//     stands in for.
//   - The shared primitive meshes (PrimitiveMesh): immutable geometry, made in the default context
//     (ProcessObjectScope) whichever engine asks first, so that every engine resolves them.
//   - Thread-local scratch stacks (Entity and Transform walks) and the open hook error captures:
//     they are empty between calls, so no engine can see another's. (The hook depth is a part: an
//     engine run inside another's hook is not in a hook itself.)
//   - The log sink, the assert hook and the event log sink: process outputs installed by main or
//     a test, not engine state.
//   - The haptics backend and the analytics client (with its tracking prompt): the process's
//     device and connection, installed once by the platform; each engine opens and closes the
//     client's outbox on its own save folder.
//   - Registries filled by registration functions, the same for every engine: the click actions
//     (ClickActions) and the developer panel's hooks into the game (DevPanelGame); likewise the
//     capture-less function hooks one game folder installs into another.
//   - Process counters: world ids and object instance ids (never repeat within the process, so
//     nothing from a gone engine can name something of the next), durable-file temp names.
//   - The live-engine list this rule is computed from, and EngineEndReset's list of resets.
//   - The tween target factories (engine/tween/targets) installed into TweenCore: functions.
#include <cstdint>
#include <memory>

namespace lh {

class Engine;

class EngineContext {
public:
    /// A fresh context for `owner`, made current.
    explicit EngineContext(Engine& owner);
    /// Runs the process-wide resets when no other engine is alive, destroys the parts, and makes
    /// current the context the rule names next.
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    /// The current context (see the rule above); the default one when no engine is alive.
    static EngineContext& Current();
    /// The context of engine-less code: the facades' built-in state. Never destroyed.
    static EngineContext& Default();
    /// Live engine contexts, the default one not counted.
    static int LiveCount();
    /// Whether `worldId` is the world id of the default context or of a live one.
    static bool IsWorldLive(uint32_t worldId);

    /// The engine that owns this context; nullptr for the default one.
    Engine* Owner() const { return owner_; }
    /// The world id the handles of this context's objects carry.
    uint32_t WorldId() const;
    bool IsCurrent() const { return &Current() == this; }
    /// Whether one of the owner's calls is running (its hooks included), however deep inside
    /// other engines' calls.
    bool IsRunning() const;

    /// This context current for a scope (an engine's call), then the one the rule names.
    class Scope {
    public:
        explicit Scope(EngineContext& context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class EngineContext;
        EngineContext* context_;
        EngineContext* previous_;
        Scope* outer_;  // the call this one runs inside, if any
    };

    /// Makes this context current until another call or engine changes it.
    void MakeCurrent();
    /// The owner's constructor is done: the context the rule names is current again (this one,
    /// unless another engine's call is running).
    void Constructed();

private:
    struct Parts;
    struct DefaultTag {};
    explicit EngineContext(DefaultTag);
    void Bind();
    // The context the rule names when a call ends or a context goes: that of the innermost call
    // still running whose engine is alive, else the newest live engine's, else the default.
    static EngineContext& Resumed();

    Engine* owner_ = nullptr;
    std::unique_ptr<Parts> parts_;  // null for the default context
};

}  // namespace lh
