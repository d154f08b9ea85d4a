#pragma once
// StaffDestroyTrigger: a trigger volume that destroys every staff object whose collider
// enters it (Staff::OnTriggerDestroyTrigger). Colliders without a Staff on their own object
// are ignored.
#include "framework/core/Base.h"

namespace lh {

class StaffDestroyTrigger : public Base {
protected:
    void OnTriggerEntered(Collider& other) override;
};

}  // namespace lh
