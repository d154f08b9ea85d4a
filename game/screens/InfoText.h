#pragma once
// InfoText: a pooled floating text ("+1" over a pick-up). It animates itself and goes back to its
// pool when the animation ends.
#include <string_view>

#include "engine/core/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "framework/core/PoolableElement.h"

namespace lh {

class InfoText : public PoolableElement {
public:
    /// How far AnimateTranslateFade moves it, canvas units.
    Vector2 TranslateOffset{0, 130};

    void SetText(std::string_view text);
    /// Pops up from scale 0, holds, fades out, returns to the pool (1.2 s in all).
    void AnimateScaleFade();
    /// Rises by TranslateOffset while it fades out at the end, returns to the pool (0.8 s).
    void AnimateTranslateFade();

protected:
    void OnCreate() override;

private:
    void ReturnToPool();
    Ref<Text> textComponent;
};

}  // namespace lh
