#pragma once
// The data an animator plays: its states (each naming a clip with a length), the parameters it
// exposes and the state it starts in. Content describes one per character.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"

namespace lh {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorStateDesc {
    std::string name;
    /// The clip the state plays; its length in seconds (> 0) sets how fast normalized time runs.
    std::string clip;
    float length = 1;
    bool loop = true;
    /// Multiplies the playback rate of this state.
    float speed = 1;
};

struct AnimatorParameterDesc {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    /// Initial value (Int and Bool read it as an integer / non-zero).
    float defaultValue = 0;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorParameterDesc> parameters;
    /// The state entered on start; empty means the first state.
    std::string defaultState;
    /// Whether the animation pass runs the inverse-kinematics callbacks (IAnimatorIKHandler).
    bool ikPass = false;

    /// The index of a state by name, or -1.
    int FindState(std::string_view name) const;
    /// The index of a state by name hash (Animator::StringToHash), or -1.
    int FindStateByHash(int hash) const;
    /// The index of the default state, or -1 for a controller without states.
    int DefaultStateIndex() const;
};

}  // namespace lh
