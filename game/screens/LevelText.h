#pragma once
// LevelText: writes the level number into the text on its own object each time it is enabled
// ("LEVEL 7", "Level 7" or "7"), so a screen shows the level that was current when it appeared.
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "framework/core/Base.h"

namespace lh {

class LevelText : public Base {
public:
    bool withLevelPrefix = true;
    bool isCaps = true;

    /// The text for a 1-based level number under the two switches.
    static std::string Format(int level, bool withLevelPrefix, bool isCaps);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Ref<Text> text;
};

}  // namespace lh
