#pragma once
// The engine's debug-line facility: coloured segments that stay on screen for a duration, and
// the gizmo pass. Anything may add segments at any time (frame, physics step, callbacks); the
// renderer draws what Lines() holds, and the engine ends each frame with EndFrame, which
// drops the segments whose time is up. A segment with duration 0 lasts exactly one frame.
//
// Gizmos are drawn only inside the gizmo pass (RunGizmoPass): registered drawers add segments
// and solid spheres in the current gizmo colour, kept until the next pass. Outside the pass,
// gizmo calls are ignored (with an error logged once).
//
// Main thread only. Storage is kept between frames: steady drawing allocates nothing.
#include <cstdint>
#include <functional>
#include <span>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace lh {

struct DebugLine {
    Vector3 start;
    Vector3 end;
    Color color;
    /// Seconds left; the segment is drawn while it is positive, and always for its first frame.
    float remaining = 0.0f;
    bool depthTest = true;
};

struct GizmoLine {
    Vector3 start;
    Vector3 end;
    Color color;
};

struct GizmoSphere {
    Vector3 center;
    float radius = 0.0f;
    Color color;
};

class DebugLines {
public:
    /// A segment from start to end lasting `duration` seconds (0: one frame), hidden behind
    /// geometry when depthTest is set.
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::White(),
                         float duration = 0.0f, bool depthTest = true);
    /// A segment from start to start + direction (the direction's full length).
    static void DrawRay(const Vector3& start, const Vector3& direction, const Color& color = Color::White(),
                        float duration = 0.0f, bool depthTest = true);
    /// The segments to draw this frame.
    static std::span<const DebugLine> Lines();
    /// Engine side, once per frame after rendering: `frameSeconds` is the frame's unscaled delta.
    static void EndFrame(float frameSeconds);
    /// Drops every segment and gizmo, and every gizmo drawer (tests, scene teardown).
    static void Clear();

    // --- gizmos -----------------------------------------------------------------------
    using GizmoDrawer = std::function<void()>;
    /// Registers a drawer called in every gizmo pass; returns an id for RemoveGizmoDrawer.
    static uint64_t AddGizmoDrawer(GizmoDrawer drawer);
    static void RemoveGizmoDrawer(uint64_t id);
    /// Clears the previous pass's gizmos and calls every drawer with the colour reset to white.
    static void RunGizmoPass();
    static bool InGizmoPass();
    static const Color& GizmoColor();
    static void SetGizmoColor(const Color& color);
    /// Inside the gizmo pass: a segment / a solid sphere in the current gizmo colour.
    static void DrawGizmoLine(const Vector3& start, const Vector3& end);
    static void DrawGizmoSphere(const Vector3& center, float radius);
    static std::span<const GizmoLine> GizmoLines();
    static std::span<const GizmoSphere> GizmoSpheres();
};

}  // namespace lh
