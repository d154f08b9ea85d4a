/*
 * Copies a transform's local pose and parent into the saver's fields and writes them back,
 * skipping each step once the transform is gone. A Restore before any Save would detach the
 * transform and apply the field defaults.
 */
#include "framework/utils/TransformStateSaver.h"

namespace lh {

void TransformStateSaver::Save() {
    Transform* t = transform.Get();
    if (!t) return;
    localPosition = t->LocalPosition();
    localRotation = t->LocalRotation();
    localScale = t->LocalScale();
    parent = t->Parent();
}

void TransformStateSaver::Restore() {
    // Goes first: re-parenting keeps the world pose by changing the local values, which the next
    // three calls then overwrite.
    RestoreParent();
    RestoreLocalPosition();
    RestoreLocalRotation();
    RestoreScale();
}

void TransformStateSaver::RestoreParent() {
    if (Transform* t = transform.Get()) t->SetParent(parent.Get(), true);
}

void TransformStateSaver::RestoreLocalPosition() {
    if (Transform* t = transform.Get()) t->SetLocalPosition(localPosition);
}

void TransformStateSaver::RestoreLocalRotation() {
    if (Transform* t = transform.Get()) t->SetLocalRotation(localRotation);
}

void TransformStateSaver::RestoreScale() {
    if (Transform* t = transform.Get()) t->SetLocalScale(localScale);
}

}  // namespace lh
