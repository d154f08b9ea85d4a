#pragma once
// Keeps a graphic's opacity a fixed share of another's, so that a picture on a cover fades with
// the cover (the splash's logo): the share is the graphic's own opacity when it was created.
#include "engine/scene/Ref.h"
#include "framework/core/Base.h"

namespace lh {

class FadeWith : public Base {
public:
    Ref<Base> source;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;

private:
    void Follow();
    float share = 1;
};

}  // namespace lh
