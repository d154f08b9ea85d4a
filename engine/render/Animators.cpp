#include "engine/render/Animators.h"

namespace lh {

std::vector<Animator*>& Animators::List() {
    static std::vector<Animator*> list;
    return list;
}

void Animators::Update(float scaledDelta) {
    // By index: IK handlers are user code and may enable or disable animators as they run.
    auto& list = List();
    for (size_t i = 0; i < list.size(); ++i) list[i]->Advance(scaledDelta);
}

}  // namespace lh
