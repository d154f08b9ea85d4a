/*
 * Collects text labels from registered handlers, one pass at a time, into state shared through
 * ContextPart. RunPass empties the previous pass's buffers, raises inPass and calls the handlers;
 * each Label call then appends a request and its characters. Labels and LabelText read the result
 * back until the next pass or Reset clears it.
 */
#include "engine/ui/ImmediateGui.h"

#include <algorithm>

#include "engine/core/ContextPart.h"
#include "engine/core/Log.h"
#include "engine/ui/detail/ImmediateGuiState.h"

namespace lh {

namespace {
using Entry = ImmediateGuiState::Entry;
using State = ImmediateGuiState;
ImmediateGuiState& S() { return ContextPart<ImmediateGuiState>::Get(); }
}  // namespace

void ImmediateGui::AddHandler(Component& owner, IImmediateGuiHandler& handler) {
    for (Entry& e : S().handlers)
        if (e.handler == &handler) {
            // Registering again changes the owner but keeps the handler's place in the order.
            e.owner = &owner;
            return;
        }
    S().handlers.push_back({&owner, &handler});
}

void ImmediateGui::RemoveHandler(IImmediateGuiHandler& handler) {
    auto& h = S().handlers;
    for (Entry& e : h)
        if (e.handler == &handler) e.handler = nullptr;  // compacted by the next pass
    // Erasing during a pass would shift entries under RunPass's index loop and make it skip a
    // handler.
    if (!S().inPass)
        h.erase(std::remove_if(h.begin(), h.end(), [](const Entry& e) { return !e.handler; }), h.end());
}

void ImmediateGui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    State& s = S();
    if (!s.inPass) {
        Log::Error("ImmediateGui::Label called outside the label pass (only legal inside OnImmediateGui)");
        return;
    }
    LabelRequest& l = s.labels.emplace_back();
    l.rect = rect;
    l.style = style;
    // An offset survives the reallocation that append may cause, where a pointer would not; after
    // a first label "FPS" the next one starts at 3.
    l.textOffset = static_cast<uint32_t>(s.text.size());
    l.textLength = static_cast<uint32_t>(text.size());
    s.text.append(text);
}

void ImmediateGui::RunPass() {
    State& s = S();
    s.labels.clear();
    s.text.clear();
    s.inPass = true;
    // By index: a handler may register another handler while it runs.
    for (size_t i = 0; i < s.handlers.size(); ++i) {
        // A copy, because a handler that registers another can reallocate the vector and leave a
        // reference dangling.
        Entry e = s.handlers[i];
        Component* owner = e.owner.Get();
        if (!owner || !e.handler || !owner->IsActiveAndEnabled()) continue;
        e.handler->OnImmediateGui();
    }
    s.inPass = false;
    auto& h = s.handlers;
    h.erase(
        std::remove_if(h.begin(), h.end(), [](const Entry& e) { return !e.handler || e.owner.IsEmpty(); }),
        h.end());
}

const std::vector<ImmediateGui::LabelRequest>& ImmediateGui::Labels() { return S().labels; }

std::string_view ImmediateGui::LabelText(const LabelRequest& label) {
    return std::string_view(S().text).substr(label.textOffset, label.textLength);
}

void ImmediateGui::Reset() {
    S().handlers.clear();
    S().labels.clear();
    S().text.clear();
}

}  // namespace lh
