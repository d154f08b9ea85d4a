#pragma once
// The readers under fuzzing log every input they refuse; a fuzzer silences the log once, so that
// its own report is what the run shows.
#include "engine/core/Log.h"

namespace lh::fuzz {

inline void SilenceLogOnce() {
    struct QuietSink final : ILogSink {
        void Write(const LogRecord&) override {}
    };
    static QuietSink quiet;
    static const bool installed = (Log::SetSink(&quiet), true);
    (void)installed;
}

}  // namespace lh::fuzz
