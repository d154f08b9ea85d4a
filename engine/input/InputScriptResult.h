#pragma once
// The outcome of reading or writing an input script: success, or a message that says what went
// wrong and where ("session.jsonl:12: unknown event type \"tap\"").
#include "engine/core/Result.h"

namespace lh {

using InputScriptResult = Result<>;

}  // namespace lh
