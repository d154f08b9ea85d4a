#include "engine/core/EngineEndReset.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace lh {

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

EngineEndReset::EngineEndReset(Callback reset) {
    if (reset) Register(reset);
}

void EngineEndReset::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void EngineEndReset::RunAll() {
    for (const auto& reset : Resets()) {
        try {
            reset();
        } catch (const std::exception& e) {
            Log::Error(std::string("A reset of process-wide state at engine end threw: ") + e.what());
        }
    }
}

int EngineEndReset::Count() { return static_cast<int>(Resets().size()); }

}  // namespace lh
