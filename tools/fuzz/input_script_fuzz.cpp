// Feeds arbitrary bytes to the input-script reader (JSON Lines of events and frame lines, as
// --input-script reads them). Any crash, leak or undefined behaviour is a bug; refusals are
// expected. A script that is accepted must keep the reader's promises: events sorted by frame,
// each handed out exactly once by TakeUpTo, frame lines found by their frame.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/ScriptedInputSource.h"
#include "tools/fuzz/QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lh::fuzz::SilenceLogOnce();
    lh::ScriptedInputSource script;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lh::InputScriptResult r = script.LoadText(text, "fuzz.jsonl");
    if (!r.IsOk()) {
        if (!script.Events().empty() || !script.Frames().empty()) std::abort();  // left empty on error
        return 0;
    }
    const int64_t last = script.LastFrame();
    int64_t previous = -1;
    for (const lh::InputEvent& e : script.Events()) {
        if (e.frame < previous || e.frame > last || e.frame < 0) std::abort();
        previous = e.frame;
    }
    for (const lh::FrameTiming& f : script.Frames()) {
        if (f.frame > last || script.TimingOf(f.frame) != &f) std::abort();
        if (!std::isfinite(f.delta) || f.delta < 0) std::abort();
    }
    // Halfway, then the rest: each event once, the first part exactly those up to halfway.
    const int64_t half = last / 2;
    size_t upToHalf = 0;
    for (const lh::InputEvent& e : script.Events()) upToHalf += e.frame <= half;
    if (script.TakeUpTo(half).size() != upToHalf) std::abort();
    if (upToHalf + script.TakeUpTo(last).size() != script.Events().size() || !script.IsFinished()) std::abort();
    return 0;
}
