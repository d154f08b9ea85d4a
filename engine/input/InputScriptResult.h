#pragma once
// The outcome of reading or writing an input script: success, or a message that says what went
// wrong and where ("session.jsonl:12: unknown event type \"tap\"").
#include <string>
#include <utility>

namespace lh {

class [[nodiscard]] InputScriptResult {
public:
    static InputScriptResult Ok() { return InputScriptResult(); }
    static InputScriptResult Failure(std::string message) { return InputScriptResult(std::move(message)); }

    bool IsOk() const { return !failed_; }
    explicit operator bool() const { return !failed_; }
    /// Empty on success.
    const std::string& Error() const { return error_; }

private:
    InputScriptResult() = default;
    explicit InputScriptResult(std::string message) : failed_(true), error_(std::move(message)) {}

    bool failed_ = false;
    std::string error_;
};

}  // namespace lh
