#include "game/flow/Level.h"

#include <vector>

#include "framework/core/Events.h"
#include "game/economy/Staff.h"

namespace lh {

namespace {

void ActiveStaff(const Entity& root, std::vector<Staff*>& out) {
    root.GetComponentsInChildren(out, false);
    std::erase_if(out, [](const Staff* s) { return !s->Enabled(); });
}

}  // namespace

void Level::OnCreate() {
    std::vector<Staff*> staff;
    ActiveStaff(GetEntity(), staff);
    startStaffCount = static_cast<int>(staff.size());
    staffCount = startStaffCount;
    Events::StaffDestroyed.Subscribe(this, &Level::OnStaffDestroyed);
}

void Level::OnDestroy() { Events::StaffDestroyed.Unsubscribe(this, &Level::OnStaffDestroyed); }

void Level::OnStaffDestroyed() {
    --staffCount;
    TryCheckAllDestroyedStaff();
}

void Level::TryCheckAllDestroyedStaff() {
    if (staffCount == 0) {
        Events::AllStaffDestroyed.Call();
        return;
    }
    if (staffCount > 3) return;
    // Below zero only when reports keep coming after the level was cleared; the rule then
    // looks at what stands, as it does for 1 to 3.
    std::vector<Staff*> standing;
    ActiveStaff(GetEntity(), standing);
    int medium = 0, large = 0;
    for (const Staff* s : standing) {
        if (s->reward >= 10 && s->reward <= 19) ++medium;
        if (s->reward >= 20 && s->reward <= 29) ++large;
    }
    if (large > 1 || medium > 2) return;
    Events::AllStaffDestroyed.Call();
}

}  // namespace lh
