#pragma once
// Where the log manager writes the messages of its enabled categories. The game attaches
// none, so the log is silent; a developer build or a test attaches one to read them.
#include <string_view>

#include "framework/core/TovrikLogType.h"

namespace lh {

class Object;

class ITovrikLogOutput {
public:
    virtual ~ITovrikLogOutput() = default;
    /// One wrapped message (TovrikLogManager::WrapMessage form). `message` and `context` are
    /// valid only during the call; `context` may be null.
    virtual void Write(TovrikLogType type, std::string_view message, const Object* context) = 0;
};

}  // namespace lh
