#include "engine/render/Animators.h"
#include "engine/core/ContextPart.h"

namespace lh {

std::vector<Animator*>& Animators::List() { return ContextPart<ContextList<Animator>>::Get().items; }

void Animators::Update(float scaledDelta) {
    // By index: IK handlers are user code and may enable or disable animators as they run.
    auto& list = List();
    for (size_t i = 0; i < list.size(); ++i) list[i]->Advance(scaledDelta);
}

}  // namespace lh
