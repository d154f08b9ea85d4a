/*
 * Writes the version caption whenever its object is enabled, and logs an error and leaves early
 * when that object carries no Text.
 */
#include "framework/devtools/BuildNumber.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace lh {

void BuildNumber::OnEnable() {
    Text* text = GetComponent<Text>();
    if (text == nullptr) {
        Log::Error("BuildNumber \"" + Name() + "\" has no Text on its object", this);
        return;
    }
    text->SetText("v" + std::string(Application::Version()));
}

}  // namespace lh
