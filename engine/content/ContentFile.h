#pragma once
#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/core/Result.h"

namespace lh {

/// The parsed JSON of a content file, or the reason it could not be read ("file: reason").
using ContentFileResult = Result<Json>;

/// The deepest bracket nesting a content file may have: room for ObjectBuilder::kMaxDepth
/// levels of objects (each an object and its "children" array) and their fields.
constexpr size_t kMaxContentNesting = 2 * 1000 + 64;

/// Reads and parses a JSON file; never throws. Text nested deeper than kMaxContentNesting
/// is refused unparsed.
ContentFileResult ReadContentFile(const std::string& path);
/// Parses JSON text that came from `origin` (a file name for messages); never throws.
ContentFileResult ParseContent(std::string_view text, const std::string& origin);

}  // namespace lh
