#pragma once
// The outcome of an operation that can fail for expected reasons (a content file that does not
// parse, a save folder that cannot be made, a device that is missing): a value, or a message
// that says what failed and where ("level1.json: /objects/3: unknown type \"Crate\"").
//
// Bugs are asserts and misuse from game code is logged; only expected failures come back as a
// Result, so a caller cannot drop one unread ([[nodiscard]]).
#include <string>
#include <utility>

namespace lh {

/// T must be default-constructible: a failure holds T's empty value, so that a caller that reads
/// Value() without checking gets nothing rather than undefined behaviour.
template <class T = void>
class [[nodiscard]] Result {
public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    /// `message` should say what and where; an empty one still reads as a failure.
    static Result Failure(std::string message) {
        return Result(T{}, message.empty() ? std::string("failed") : std::move(message));
    }

    bool IsOk() const { return error_.empty(); }
    /// "<what>: <reason>" on failure; empty on success.
    const std::string& Error() const { return error_; }
    /// The value; T's empty value on failure.
    T& Value() & { return value_; }
    const T& Value() const& { return value_; }
    T&& Value() && { return std::move(value_); }

private:
    Result(T value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}

    T value_;
    std::string error_;
};

/// Success or a message: the outcome of an operation that yields nothing.
template <>
class [[nodiscard]] Result<void> {
public:
    /// Success.
    Result() = default;
    /// The message-or-nothing form (`return {};`, `return {message};`): an empty message is
    /// success, as a check that found nothing to report returns it.
    Result(std::string message) : failed_(!message.empty()), error_(std::move(message)) {}
    Result(const char* message) : Result(std::string(message)) {}
    static Result Ok() { return Result(); }
    /// `message` should say what and where; an empty one still reads as a failure.
    static Result Failure(std::string message) {
        Result r;
        r.failed_ = true;
        r.error_ = message.empty() ? std::string("failed") : std::move(message);
        return r;
    }

    bool IsOk() const { return !failed_; }
    /// "<what>: <reason>" on failure; empty on success.
    const std::string& Error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

/// A load that either happened whole or not at all; the error names the file and JSON path.
using LoadResult = Result<>;

}  // namespace lh
