/*
 * Sends messages through one level filter to one sink. The Log functions pass their level and text
 * to Emit, which drops what is below the minimum and hands the rest to the installed sink, or to
 * standard error if there is none. A capturing sink saves the previous sink and restores it when
 * destroyed, so nested ones must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace lh {

namespace {

class StderrSink : public ILogSink {
public:
    void Write(const LogRecord& r) override {
        // Indexed by the level's value, so the order must match LogLevel.
        static constexpr const char* kNames[] = {"info", "warning", "error", "exception"};
        // A string_view need not end in a null, so the precision bounds the read.
        std::fprintf(stderr, "[%s] %.*s\n", kNames[static_cast<int>(r.level)],
                     static_cast<int>(r.message.size()), r.message.data());
    }
};

// Built on first use, so logging during static initialisation also finds a sink.
StderrSink& DefaultSink() {
    static StderrSink sink;
    return sink;
}

// Not owned; null selects the default sink.
ILogSink* g_sink = nullptr;
LogLevel g_minimum = LogLevel::Info;

void Emit(LogLevel level, std::string_view message, const Object* context) {
    if (level < g_minimum) return;
    ILogSink* sink = g_sink ? g_sink : &DefaultSink();
    sink->Write(LogRecord{level, message, context});
}

}  // namespace

namespace Log {
void Info(std::string_view m, const Object* c) { Emit(LogLevel::Info, m, c); }
void Warning(std::string_view m, const Object* c) { Emit(LogLevel::Warning, m, c); }
void Error(std::string_view m, const Object* c) { Emit(LogLevel::Error, m, c); }
void Exception(const std::exception& e, const Object* c) { Emit(LogLevel::Exception, e.what(), c); }
void Exception(std::string_view m, const Object* c) { Emit(LogLevel::Exception, m, c); }
ILogSink* SetSink(ILogSink* sink) {
    ILogSink* old = g_sink;
    g_sink = sink;
    return old;
}
void SetMinimumLevel(LogLevel level) { g_minimum = level; }
}  // namespace Log

CapturingLogSink::CapturingLogSink() { previous_ = Log::SetSink(this); }
CapturingLogSink::~CapturingLogSink() { Log::SetSink(previous_); }

void CapturingLogSink::Write(const LogRecord& r) {
    // The text is copied because the record's view may not outlive this call.
    entries_.push_back(Entry{r.level, std::string(r.message), r.context});
}

int CapturingLogSink::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace lh
