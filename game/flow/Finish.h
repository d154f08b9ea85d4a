#pragma once
// Finish: a marker that level templates may carry. It listens to AfterGenerationPostReset and
// does nothing with it; it is a place for level content to hang a finish line on.
#include "engine/scene/Component.h"

namespace lh {

class Finish : public Component {
public:
    void OnPostReset() {}

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace lh
