#pragma once
// Settings: the folding settings menu between levels — a gear that unrolls a column of
// buttons. Shown (always folded) at every reset, hidden when the game starts. Folding and
// unfolding take FoldTime; the buttons pop in one after another from the gear outwards and
// fold back outermost first. A tap during an animation continues from where everything is.
#include <vector>

#include "engine/scene/Ref.h"
#include "framework/ui/CanvasElement.h"

namespace lh {

class Settings : public CanvasElement {
public:
    static constexpr float FoldTime = 0.15f;

    /// The gear; turned 180 degrees while unfolded.
    Ref<Base> settingsButton;
    /// The panel whose height grows and shrinks.
    Ref<Base> holder;
    float holderFoldHeight = 0;
    float holderUnfoldHeight = 0;
    /// The buttons in the panel, from the gear outwards.
    std::vector<Ref<Base>> buttons;
    bool isFolded = true;

    void Subscribe() override;
    void Unsubscribe() override;
    void Click_OpenSettings();
    void Fold();
    void Unfold();

protected:
    void OnStartShowing() override;

private:
    void Animate(float height, float gearAngle);
};

}  // namespace lh
