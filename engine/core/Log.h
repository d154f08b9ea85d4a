#pragma once
// The engine's error log. Everything that goes wrong and is tolerated ends up here; tests
// install a capturing sink to read what was logged.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class Object;  // engine/scene/Object.h: anything in a scene a message can point at

enum class LogLevel { Info, Warning, Error, Exception };

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string_view message;
    const Object* context = nullptr;  ///< valid only during the Write call
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

namespace Log {
void Info(std::string_view message, const Object* context = nullptr);
void Warning(std::string_view message, const Object* context = nullptr);
void Error(std::string_view message, const Object* context = nullptr);
void Exception(const std::exception& e, const Object* context = nullptr);
/// An exception already described (the hook guard names the component and hook).
void Exception(std::string_view message, const Object* context = nullptr);
/// Replaces the sink; nullptr restores the default sink (standard error). Returns the old one.
ILogSink* SetSink(ILogSink* sink);
/// Messages below this level are dropped before they reach the sink (default Info).
void SetMinimumLevel(LogLevel level);
}  // namespace Log

/// A sink that keeps every record, for tests. Installs itself while alive.
class CapturingLogSink : public ILogSink {
public:
    struct Entry {
        LogLevel level;
        std::string message;
        const Object* context;
    };
    CapturingLogSink();
    ~CapturingLogSink() override;
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    void Write(const LogRecord& record) override;
    const std::vector<Entry>& Entries() const { return entries_; }
    /// Number of records at `level` whose message contains `text`.
    int Count(LogLevel level, std::string_view text = {}) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    ILogSink* previous_ = nullptr;
};

}  // namespace lh
