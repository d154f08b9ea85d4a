/*
 * Holds the run-time state of an animator: parameter values, the current state with its playback
 * position, and IK goals. Reset fills the parameters and picks the default state from the
 * controller; the typed accessors then go through FindParameter, which matches by name hash and
 * checks the type. Play chooses the state, and Advance moves its time on and then calls the
 * entity's IK handlers. State changes here come from Play and Reset; Advance itself does not
 * switch states. Wrong names, types or layers log a warning and leave the values unchanged.
 * Enabled animators are also listed in the shared Animators list.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Animators.h"
#include "engine/scene/Entity.h"

namespace lh {

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "integer";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
// Caps the index at 3, so a larger enum value lands in the last goal slot instead of past it.
size_t GoalIndex(AvatarIKGoal g) { return std::min(static_cast<size_t>(g), size_t{3}); }
}  // namespace

// 32-bit FNV-1a over the bytes of the name; case matters. The cast to uint8_t keeps bytes above
// 127 from being sign-extended, so the result does not depend on whether char is signed.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Removes the pointer here as well as in OnDisable, so the shared list cannot keep a destroyed
// animator. Removing one that is not listed does nothing.
Animator::~Animator() {
    auto& l = Animators::List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Animator::OnCreate() { Reset(); }

void Animator::OnEnable() { Animators::List().push_back(this); }

void Animator::OnDisable() {
    auto& l = Animators::List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// Starts over even when the same controller is set again: parameter values go back to their
// defaults and playback to the default state.
void Animator::SetController(AnimatorController* controller) {
    controller_ = controller;
    Reset();
}

// Without a controller this leaves no parameters and state -1, which CurrentState reports as no
// state. The IK goals are not touched.
void Animator::Reset() {
    parameters_.clear();
    state_ = -1;
    normalizedTime_ = 0;
    const AnimatorController* c = controller_.Get();
    if (!c) return;
    // All types share one float value. Defaults other than floats are rounded to a whole number,
    // halves away from zero: 2.6 becomes 3 and 0.5 becomes 1, which a bool reads as true.
    for (const AnimatorParameterDesc& d : c->parameters)
        parameters_.push_back({d.name, StringToHash(d.name), d.type,
                               d.type == AnimatorParameterType::Float
                                   ? d.defaultValue
                                   : static_cast<float>(std::lround(d.defaultValue))});
    state_ = c->DefaultStateIndex();
}

// Looks up by hash alone; the name only serves the warning and is empty when the caller passed a
// hash. The first parameter with that hash decides the result, and a type mismatch returns nullptr
// without looking further.
const Animator::Parameter* Animator::FindParameter(int hash, std::string_view name,
                                                   AnimatorParameterType type, const char* what) const {
    for (const Parameter& p : parameters_)
        if (p.hash == hash) {
            // The bool accessors also work on triggers, but not the other way round: SetTrigger on
            // a bool parameter warns and changes nothing.
            if (p.type == type ||
                (type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger))
                return &p;
            Log::Warning("Animator on \"" + Name() + "\": " + what + " on parameter \"" + p.name +
                             "\", which is a " + TypeName(p.type) + " parameter",
                         this);
            return nullptr;
        }
    Log::Warning("Animator on \"" + Name() + "\": " + what + ": parameter " +
                     (name.empty() ? "with hash " + std::to_string(hash) : "\"" + std::string(name) + "\"") +
                     " does not exist",
                 this);
    return nullptr;
}

// Reuses the const lookup. Casting the const away is sound because this overload runs only on a
// non-const animator, whose parameters are writable.
Animator::Parameter* Animator::FindParameter(int hash, std::string_view name, AnimatorParameterType type,
                                             const char* what) {
    return const_cast<Parameter*>(static_cast<const Animator*>(this)->FindParameter(hash, name, type, what));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = FindParameter(StringToHash(name), name, AnimatorParameterType::Float, "SetFloat"))
        p->value = value;
}
void Animator::SetFloat(int hash, float value) {
    if (Parameter* p = FindParameter(hash, {}, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
// A missing or mistyped parameter reads as 0 after the warning, so callers cannot tell it from a
// real 0; HasParameter checks for existence without logging.
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(StringToHash(name), name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->value : 0.0f;
}
float Animator::GetFloat(int hash) const {
    const Parameter* p = FindParameter(hash, {}, AnimatorParameterType::Float, "GetFloat");
    return p ? p->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = FindParameter(StringToHash(name), name, AnimatorParameterType::Int, "SetInteger"))
        p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(StringToHash(name), name, AnimatorParameterType::Int, "GetInteger");
    // The cast drops no fraction: an integer parameter is rounded in Reset and written from an int
    // in SetInteger, and the type check keeps SetFloat away from it.
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(StringToHash(name), name, AnimatorParameterType::Bool, "SetBool"))
        p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(StringToHash(name), name, AnimatorParameterType::Bool, "GetBool");
    return p && p->value != 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(StringToHash(name), name, AnimatorParameterType::Trigger, "SetTrigger"))
        p->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p =
            FindParameter(StringToHash(name), name, AnimatorParameterType::Trigger, "ResetTrigger"))
        p->value = 0.0f;
}
// Reading does not consume the trigger; it stays set until something clears it, such as
// ResetTrigger.
bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p =
        FindParameter(StringToHash(name), name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return p && p->value != 0.0f;
}
bool Animator::HasParameter(std::string_view name) const {
    int h = StringToHash(name);
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [h](const Parameter& p) { return p.hash == h; });
}

// There is a single layer, and -1 is accepted as another way to name it.
bool Animator::CheckLayer(int layer, const char* what) const {
    if (layer == -1 || layer == 0) return true;
    Log::Warning("Animator on \"" + Name() + "\": " + what + ": layer " + std::to_string(layer) +
                     " does not exist (there is one layer, 0)",
                 this);
    return false;
}

// Switches at once, with no blending. An unknown state, or no controller, logs a warning and keeps
// the current state playing.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const AnimatorController* c = controller_.Get();
    int index = c ? c->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning(
            "Animator on \"" + Name() + "\": Play: no state named \"" + std::string(stateName) + "\"", this);
        return;
    }
    if (!CheckLayer(layer, "Play")) return;
    // A negative time means "no position given": the state already playing carries on, while
    // another one starts at 0. With the current state at 0.7, playing it again with -1 keeps 0.7,
    // and with 0 restarts it. The comparison needs the old state_, so it comes before the
    // assignment.
    if (normalizedTime >= 0 || index != state_) normalizedTime_ = std::max(normalizedTime, 0.0f);
    state_ = index;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!CheckLayer(layer, "Play")) return;
    const AnimatorController* c = controller_.Get();
    // Hash 0 stands for the current state, so a caller can move its position without naming it.
    // When there is no current state the index stays -1 and the warning below follows.
    int index = stateHash == 0 ? state_ : (c ? c->FindStateByHash(stateHash) : -1);
    if (index < 0) {
        Log::Warning("Animator on \"" + Name() + "\": Play: no state with hash " + std::to_string(stateHash),
                     this);
        return;
    }
    if (normalizedTime >= 0 || index != state_) normalizedTime_ = std::max(normalizedTime, 0.0f);
    state_ = index;
}

// The index is checked against the controller on each call, since its list of states may have
// become shorter since the index was stored. Callers must handle nullptr.
const AnimatorStateDesc* Animator::CurrentState() const {
    const AnimatorController* c = controller_.Get();
    if (!c || state_ < 0 || state_ >= static_cast<int>(c->states.size())) return nullptr;
    return &c->states[static_cast<size_t>(state_)];
}

// With a wrong layer or no current state the result is a default-constructed info.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!CheckLayer(layer, "GetCurrentStateInfo")) return info;
    if (const AnimatorStateDesc* s = CurrentState()) {
        info.nameHash = StringToHash(s->name);
        info.normalizedTime = normalizedTime_;
        info.length = s->length;
        info.loop = s->loop;
    }
    return info;
}

// The view points into the state's own clip name and is valid only while that string is unchanged.
// Empty means a wrong layer, no state or a state without a clip.
std::string_view Animator::CurrentClipName(int layer) const {
    if (!CheckLayer(layer, "CurrentClipName")) return {};
    const AnimatorStateDesc* s = CurrentState();
    return s ? std::string_view(s->clip) : std::string_view();
}

bool Animator::HasCurrentClip(int layer) const { return !CurrentClipName(layer).empty(); }

void Animator::SetIKPosition(AvatarIKGoal g, const Vector3& p) { goals_[GoalIndex(g)].position = p; }
void Animator::SetIKRotation(AvatarIKGoal g, const Quaternion& q) { goals_[GoalIndex(g)].rotation = q; }
// Weights are kept within 0 to 1, so 1.5 is stored as 1.
void Animator::SetIKPositionWeight(AvatarIKGoal g, float w) {
    goals_[GoalIndex(g)].positionWeight = Mathf::Clamp01(w);
}
void Animator::SetIKRotationWeight(AvatarIKGoal g, float w) {
    goals_[GoalIndex(g)].rotationWeight = Mathf::Clamp01(w);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal g) const { return goals_[GoalIndex(g)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal g) const { return goals_[GoalIndex(g)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal g) const { return goals_[GoalIndex(g)].positionWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal g) const { return goals_[GoalIndex(g)].rotationWeight; }

// Playback moves first and the IK handlers run after it, so they see this step's time. The IK pass
// does not depend on the state: it runs even when there is none or its length is 0.
void Animator::Advance(float dt) {
    const AnimatorStateDesc* s = CurrentState();
    // A state of zero length keeps its time, which also avoids dividing by zero.
    if (s && s->length > 0) {
        // Time is counted in state lengths: 0.5 s at both speeds 1 in a state 2 s long adds 0.25.
        // A looping state is not wrapped, so 2.25 means two full rounds and a quarter; other
        // states stop at 1, or at 0 when played backwards.
        normalizedTime_ += dt * speed * s->speed / s->length;
        if (!s->loop) normalizedTime_ = Mathf::Clamp01(normalizedTime_);
    }
    const AnimatorController* c = controller_.Get();
    if (!c || !c->ikPass) return;
    // A member rather than a local, so its capacity is reused from step to step.
    ikScratch_.clear();
    // Only components active at this moment are gathered. One that an earlier handler then
    // disables still gets its call in this pass.
    for (const auto& comp : GetEntity().Components())
        if (auto* h = dynamic_cast<IAnimatorIKHandler*>(comp.get()); h && comp->IsActiveAndEnabled())
            ikScratch_.push_back(h);
    // Gathered first: a handler may disable components while it runs.
    for (IAnimatorIKHandler* h : ikScratch_) h->OnAnimatorIK(0);
}

}  // namespace lh
