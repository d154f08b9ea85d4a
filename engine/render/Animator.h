#pragma once
// The parameters and state of a character's animation, as the animation pass reads them: float,
// integer, boolean and trigger parameters; the current state with its normalized time; and the
// inverse-kinematics goals of the four limbs. The engine advances it with Animators::Update; the
// game does not animate characters itself, so no pose is computed here.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/RegisterRenderContent.h"
#include "engine/scene/Component.h"

namespace lh {

enum class AvatarIKGoal : uint8_t { LeftFoot, RightFoot, LeftHand, RightHand };

/// Where the current state of a layer stands.
struct AnimatorStateInfo {
    int nameHash = 0;
    /// Completed loops plus the fraction of the current one: 0 at the start, 1 at the end of the
    /// first pass, 2.5 halfway through the third (looping states keep counting; others stop at 1).
    float normalizedTime = 0;
    /// Seconds of one pass.
    float length = 0;
    bool loop = false;
};

/// Implemented by components on an animator's entity that set IK goals during the IK pass.
class IAnimatorIKHandler {
public:
    virtual ~IAnimatorIKHandler() = default;
    /// Called once per animation pass for each layer, while the controller asks for an IK pass.
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

class Animator : public Component {
public:
    /// The controller (shared asset). Setting it resets parameters and enters its default state.
    AnimatorController* Controller() const { return controller_.Get(); }
    void SetController(AnimatorController* controller);
    /// Multiplies the playback rate of every state.
    float speed = 1;

    /// A stable 32-bit hash of a name (FNV-1a), as state and parameter hashes use.
    static int StringToHash(std::string_view name);

    // Parameters. An unknown name (or hash) or a parameter of another type logs a warning naming
    // the animator and the parameter; getters then return 0 / false.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Whether a trigger is set and not yet consumed (a later transition system consumes it).
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Plays a state from `normalizedTime` (0 = its start; a negative value keeps the current time
    /// when the state is already playing, else starts it from 0). `stateHash` 0 means the current
    /// state. `layer` -1 means the first layer that has the state (there is one layer, 0). An
    /// unknown state or a layer other than -1 and 0 logs a warning and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1);
    void Play(int stateHash, int layer = -1, float normalizedTime = -1);

    /// The current state of `layer` (0); a default info for an animator without a state.
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    /// The name of the clip the current state plays, or "" when there is none (the caller checks).
    std::string_view CurrentClipName(int layer = 0) const;
    /// Whether layer 0 has a current state with a clip.
    bool HasCurrentClip(int layer = 0) const;
    int LayerCount() const { return 1; }

    // Inverse-kinematics goals, in world space; weights are clamped to [0, 1].
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;

    /// One animation pass of `dt` seconds: advances the current state, then runs the IK callbacks
    /// when the controller asks for them. Animators::Update calls this every frame.
    void Advance(float dt);

    ~Animator() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0;
    };
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    Parameter* FindParameter(int hash, std::string_view name, AnimatorParameterType type, const char* what);
    const Parameter* FindParameter(int hash, std::string_view name, AnimatorParameterType type,
                                   const char* what) const;
    void Reset();
    const AnimatorStateDesc* CurrentState() const;
    bool CheckLayer(int layer, const char* what) const;

    friend void RegisterRenderContent(TypeRegistry& registry);
    Ref<AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    int state_ = -1;
    float normalizedTime_ = 0;
    Goal goals_[4];
    std::vector<IAnimatorIKHandler*> ikScratch_;
};

}  // namespace lh
