/*
 * Adapts one Input touch to a PointerSample, keeping finger, position and phase.
 */
#include "engine/ui/InputPointerSource.h"

namespace lh {

PointerSample InputPointerSource::Pointer(int index) const {
    TouchState t = Input::Touch(index);
    return {t.fingerId, t.position, t.phase};
}

}  // namespace lh
