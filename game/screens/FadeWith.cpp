/*
 * Stores its own fade at creation, then sets share times the source's fade on enabling and each
 * late frame.
 */
#include "game/screens/FadeWith.h"

namespace lh {

void FadeWith::OnCreate() {
    Base::OnCreate();
    share = GetFade();
}

void FadeWith::OnEnable() {
    Base::OnEnable();
    Follow();
}

void FadeWith::OnLateFrame() { Follow(); }

void FadeWith::Follow() {
    if (Base* s = source.Get()) SetFade(share * s->GetFade());
}

}  // namespace lh
