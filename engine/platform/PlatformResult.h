#pragma once
// The outcome of bringing up a piece of the platform (a window, a GL context, an audio device):
// success, or a message that says what failed and why ("SDL_CreateWindow: no video device").
#include <string>
#include <utility>

namespace lh {

struct [[nodiscard]] PlatformResult {
    /// Empty on success.
    std::string error;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
    static PlatformResult Failure(std::string message) { return {std::move(message)}; }
};

}  // namespace lh
