#pragma once
// ConfigurationError: content that the framework needs at start-up is missing or ambiguous
// (no settings asset of a type, two of one type, no pool for an element type). It is thrown
// to the code that asked, with a message naming the type and the files involved; fixing the
// content, not the caller, makes it go away.
#include <stdexcept>
#include <string>

namespace lh {

class ConfigurationError : public std::runtime_error {
public:
    explicit ConfigurationError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lh
