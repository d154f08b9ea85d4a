#pragma once
// IBaseLayoutGroup: a row of UI elements laid out by their preferred widths with a gap between
// neighbours, aligned left, centre or right around the group's origin. UpdateLayout places
// them; BaseHorizontalLayoutGroup is the implementation.
#include <vector>

#include "engine/scene/Ref.h"
#include "framework/core/Base.h"

namespace lh {

class IBaseLayoutGroup : public Base {
public:
    enum class Align { Left = 0, Center = 1, Right = 2 };

    /// UI units between neighbouring elements.
    float spacing = 0.0f;
    Align align = Align::Center;
    /// The row's elements, left to right.
    std::vector<Ref<Base>> elements;

    virtual void UpdateLayout() = 0;

protected:
    IBaseLayoutGroup() = default;
};

}  // namespace lh
