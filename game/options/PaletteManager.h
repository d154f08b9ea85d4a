#pragma once
// PaletteManager: applies the colour-blind-safe palette to the spawned level. With it on, each
// staff's renderers take the colour of the staff's reward band (small, medium, large, huge) in
// a palette that stays apart under the common colour-vision deficiencies, and renderers on
// trigger volumes take the trigger's colour; off, they go back to their shared materials.
// Only renderers and their material instances change: `Staff.color` stays as content set it.
// The choice is kept in the options file (PaletteOptions) and read when the manager is created.
#include "engine/core/Color.h"
#include "engine/scene/Ref.h"
#include "framework/core/BaseSingleton.h"
#include "game/options/PaletteOptions.h"

namespace lh {

class Entity;
class Level;

class PaletteManager : public BaseSingleton<PaletteManager> {
public:
    bool IsColorBlindPalette() const { return options_.colorBlindPalette; }
    /// Switches the palette and saves the choice; the spawned level is recoloured at the end of the frame.
    void SetColorBlindPalette(bool on);
    void TooglePalette() { SetColorBlindPalette(!options_.colorBlindPalette); }

    /// The palette's colour for a staff of `reward`.
    static lh::Color BandColor(int reward);
    /// The palette's colour for a drawn trigger volume: the reward trigger's, or the others'.
    static lh::Color TriggerColor(bool rewardTrigger);

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Apply(Entity& level);

    PaletteOptions options_;
    Ref<Level> applied_;
    bool appliedPalette_ = false;
};

}  // namespace lh
