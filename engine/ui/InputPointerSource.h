#pragma once
#include "engine/ui/IPointerSource.h"

namespace lh {

/// Pointers from Input's touches (the mouse's pressed primary button counts as finger 0).
class InputPointerSource final : public IPointerSource {
public:
    int PointerCount() const override { return Input::TouchCount(); }
    PointerSample Pointer(int index) const override;
};

}  // namespace lh
