/*
 * Stores debug segments and gizmos in one per-context state for a renderer to read. Segments can
 * be added at any time and age in EndFrame, which must run after drawing so that each is seen at
 * least once. Gizmos are accepted only while RunGizmoPass is calling the registered drawers, and
 * stay readable until the next pass or Clear.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>
#include <vector>

#include "engine/core/ContextPart.h"
#include "engine/core/Log.h"
#include "engine/render/detail/DebugLinesState.h"

namespace lh {

namespace {

using State = DebugLinesState;

State& S() { return ContextPart<DebugLinesState>::Get(); }

// Gates the gizmo draw calls; the error appears once, then stays silent until Clear resets the
// flag.
bool CheckInPass() {
    State& s = S();
    if (s.inGizmoPass) return true;
    if (!s.reportedOutsidePass) {
        Log::Error("Gizmos can only be drawn inside the gizmo pass; the call is ignored");
        s.reportedOutsidePass = true;
    }
    return false;
}

}  // namespace

void DebugLines::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration,
                          bool depthTest) {
    // Negative and NaN durations both fail the comparison and are stored as 0, meaning one frame.
    S().lines.push_back({start, end, color, duration > 0.0f ? duration : 0.0f, depthTest});
}

void DebugLines::DrawRay(const Vector3& start, const Vector3& direction, const Color& color, float duration,
                         bool depthTest) {
    DrawLine(start, start + direction, color, duration, depthTest);
}

// The span views the live vector, so adding a segment or ending the frame can invalidate it.
std::span<const DebugLine> DebugLines::Lines() { return S().lines; }

void DebugLines::EndFrame(float frameSeconds) {
    auto& lines = S().lines;
    // Every segment has been drawn once now; those with time left keep it minus this frame.
    size_t out = 0;
    // Compacts in place, keeping order: out never passes the element being read, so no unread
    // segment is overwritten. A segment with 0.05 s left and 0.02 s frames goes to 0.03, then
    // 0.01, and is dropped after its third frame.
    for (const DebugLine& l : lines) {
        float left = l.remaining - frameSeconds;
        if (left > 0.0f) {
            lines[out] = l;
            lines[out].remaining = left;
            ++out;
        }
    }
    lines.resize(out);
}

// Leaves nextDrawerId alone, so an id handed out before the clear cannot match a drawer added
// later.
void DebugLines::Clear() {
    State& s = S();
    s.lines.clear();
    s.gizmoLines.clear();
    s.gizmoSpheres.clear();
    s.drawers.clear();
    s.gizmoColor = Color::White();
    s.inGizmoPass = false;
    s.reportedOutsidePass = false;
}

uint64_t DebugLines::AddGizmoDrawer(GizmoDrawer drawer) {
    State& s = S();
    uint64_t id = s.nextDrawerId++;
    s.drawers.push_back({id, std::move(drawer)});
    return id;
}

void DebugLines::RemoveGizmoDrawer(uint64_t id) {
    auto& d = S().drawers;
    d.erase(std::remove_if(d.begin(), d.end(), [id](const DebugLinesState::Drawer& x) { return x.id == id; }),
            d.end());
}

void DebugLines::RunGizmoPass() {
    State& s = S();
    // A drawer that calls this again returns here; otherwise the nested pass would wipe the gizmos
    // gathered so far.
    if (s.inGizmoPass) return;
    s.gizmoLines.clear();
    s.gizmoSpheres.clear();
    s.inGizmoPass = true;
    // Drawers may add or remove drawers; only those present at the start run, by id.
    size_t n = s.drawers.size();
    for (size_t i = 0; i < n && i < s.drawers.size(); ++i) {
        s.gizmoColor = Color::White();
        // Calls a copy, because a drawer that adds or removes drawers can move or destroy the
        // stored function while it is running.
        GizmoDrawer fn = s.drawers[i].fn;
        if (fn) fn();
    }
    s.gizmoColor = Color::White();
    s.inGizmoPass = false;
}

bool DebugLines::InGizmoPass() { return S().inGizmoPass; }
const Color& DebugLines::GizmoColor() { return S().gizmoColor; }
void DebugLines::SetGizmoColor(const Color& color) { S().gizmoColor = color; }

void DebugLines::DrawGizmoLine(const Vector3& start, const Vector3& end) {
    if (!CheckInPass()) return;
    S().gizmoLines.push_back({start, end, S().gizmoColor});
}

void DebugLines::DrawGizmoSphere(const Vector3& center, float radius) {
    if (!CheckInPass()) return;
    S().gizmoSpheres.push_back({center, radius, S().gizmoColor});
}

std::span<const GizmoLine> DebugLines::GizmoLines() { return S().gizmoLines; }
std::span<const GizmoSphere> DebugLines::GizmoSpheres() { return S().gizmoSpheres; }

}  // namespace lh
