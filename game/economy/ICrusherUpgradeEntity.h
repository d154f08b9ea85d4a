#pragma once
// ICrusherUpgradeEntity: a part of the crusher at the hand's tip that follows the crusher
// upgrade. It applies CrusherUpgradeManager's value (UpdateAction) after every level
// generation and after every crusher purchase, so a reset to level 1 also shows at once.
#include "framework/core/Base.h"

namespace lh {

class ICrusherUpgradeEntity : public Base {
public:
    virtual void OnAfterGenerationReset() { UpdateAction(); }
    virtual void OnCrusherUpgraded() { UpdateAction(); }
    /// Applies the current crusher value.
    virtual void UpdateAction() = 0;

protected:
    ICrusherUpgradeEntity() = default;
    void OnCreate() override;
    void OnDestroy() override;

    /// The crusher value (CrusherUpgradeManager's GetValue()) when it indexes an array of
    /// `count` entries; otherwise -1, with an error naming this entity, so that content whose
    /// arrays are shorter than the upgrade table shows the old look instead of failing.
    int CrusherIndex(size_t count) const;
};

}  // namespace lh
