#pragma once
// The debug lines and gizmo pass of one engine context (see DebugLines.h).
#include <cstdint>
#include <vector>

#include "engine/render/DebugLines.h"

namespace lh {

struct DebugLinesState {
    struct Drawer {
        uint64_t id;
        DebugLines::GizmoDrawer fn;
    };
    std::vector<DebugLine> lines;
    std::vector<GizmoLine> gizmoLines;
    std::vector<GizmoSphere> gizmoSpheres;
    std::vector<Drawer> drawers;
    uint64_t nextDrawerId = 1;
    Color gizmoColor = Color::White();
    bool inGizmoPass = false;
    bool reportedOutsidePass = false;
    DebugLinesState() {
        lines.reserve(1024);
        gizmoLines.reserve(256);
    }
};

}  // namespace lh
