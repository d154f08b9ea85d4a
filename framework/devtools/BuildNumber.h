#pragma once
// BuildNumber: sets the text on its object to "v" and the application's version each time the
// object is enabled.
#include "engine/scene/Component.h"

namespace lh {

class BuildNumber : public Component {
protected:
    void OnEnable() override;
};

}  // namespace lh
