#pragma once
// Level: the root component of every level template. When the level is built it counts the
// active Staff under it; every StaffDestroyed report lowers the count, and the level raises
// AllStaffDestroyed when none is left, or earlier when at most three are left by the count
// and those still standing are at most two medium (reward 10-19) and one large (20-29).
// Small (below 10) and huge (30 and more) staff never hold a level open.
//
// The count follows destruction reports, not the scene: the staff being reported is still
// under the level while the report runs (its object goes at the end of the frame).
#include "engine/scene/Component.h"

namespace lh {

class Level : public Component {
public:
    int GetStartStaffCount() const { return startStaffCount; }
    int GetStaffCount() const { return staffCount; }

    void OnStaffDestroyed();
    void TryCheckAllDestroyedStaff();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    int startStaffCount = 0;
    int staffCount = 0;
};

}  // namespace lh
