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
    // By index, and each run from a copy: a reset may register another (a static first reached
    // inside it), which grows the list under the loop; that one runs too.
    auto& resets = Resets();
    for (size_t i = 0; i < resets.size(); ++i) {
        const std::function<void()> reset = resets[i];
        try {
            reset();
        } catch (const std::exception& e) {
            Log::Error(std::string("A reset of process-wide state at engine end threw: ") + e.what());
        } catch (...) {
            // The caller is a destructor: nothing may leave it.
            Log::Error("A reset of process-wide state at engine end threw an exception of unknown type");
        }
    }
}

int EngineEndReset::Count() { return static_cast<int>(Resets().size()); }

}  // namespace lh
