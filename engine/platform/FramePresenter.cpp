/*
 * Builds the frame, appends line vertices while the debug view is on, then submits it. The on/off
 * state lives in the backend, so the key toggle, the setter and the render step all read one flag.
 */
#include "engine/platform/FramePresenter.h"

#include "engine/input/Input.h"
#include "engine/platform/gl/GlRenderBackend.h"
#include "engine/render/DebugLines.h"
#include "engine/ui/ImmediateGui.h"

namespace lh {

FramePresenter::FramePresenter(GlRenderBackend& backend) : backend_(backend), renderer_(&backend) {}

void FramePresenter::SetDebugView(bool on) { backend_.SetDebugLinesVisible(on); }

bool FramePresenter::DebugView() const { return backend_.DebugLinesVisible(); }

void FramePresenter::BeginFrame() {
    if (toggleKey_ != Key::None && Input::GetKeyDown(toggleKey_)) SetDebugView(!DebugView());
}

void FramePresenter::AddDebugLines(RenderFrame& frame) const {
    for (const DebugLine& l : DebugLines::Lines()) {
        // Each line becomes two consecutive vertices, start then end, so 2 debug lines and 1 gizmo
        // line add 6 entries.
        frame.lines.push_back({l.start, l.color});
        frame.lines.push_back({l.end, l.color});
    }
    for (const GizmoLine& l : DebugLines::GizmoLines()) {
        frame.lines.push_back({l.start, l.color});
        frame.lines.push_back({l.end, l.color});
    }
}

void FramePresenter::Render() {
    // Build comes first because the lines are appended to the frame it leaves.
    renderer_.Build();
    RenderFrame& frame = renderer_.Frame();
    if (DebugView()) AddDebugLines(frame);
    // The label pass, when it drew anything, is the frame's last UI layer; lines go under it.
    backend_.SetOverlayLayerCount(ImmediateGui::Labels().empty() ? 0 : 1);
    renderer_.Submit();
}

}  // namespace lh
