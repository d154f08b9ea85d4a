#pragma once
// A component that states an entity's preferred size outright, over what its text or image would
// report. A negative value leaves that axis to the other components.
#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace lh {

class LayoutElement : public Component, public ILayoutElement {
public:
    float preferredWidth = -1;
    float preferredHeight = -1;
    int layoutPriority = 1;

    float PreferredWidth() override { return preferredWidth; }
    float PreferredHeight() override { return preferredHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};

}  // namespace lh
