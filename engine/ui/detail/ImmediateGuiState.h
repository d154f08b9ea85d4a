#pragma once
// The immediate-mode label pass of one engine context (see ImmediateGui.h).
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/ImmediateGui.h"

namespace lh {

struct ImmediateGuiState {
    struct Entry {
        Ref<Component> owner;
        IImmediateGuiHandler* handler = nullptr;
    };
    std::vector<Entry> handlers;
    std::vector<ImmediateGui::LabelRequest> labels;
    std::string text;
    bool inPass = false;
};

}  // namespace lh
