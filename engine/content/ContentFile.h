#pragma once
#include <string>

#include "engine/content/FieldCodec.h"

namespace lh {

/// The parsed JSON of a content file, or the reason it could not be read.
struct [[nodiscard]] ContentFileResult {
    Json json;
    std::string error;  ///< "file: reason" when reading or parsing failed
    bool ok() const { return error.empty(); }
};

/// Reads and parses a JSON file; never throws.
ContentFileResult ReadContentFile(const std::string& path);
/// Parses JSON text that came from `origin` (a file name for messages); never throws.
ContentFileResult ParseContent(std::string_view text, const std::string& origin);

/// A load that either happened whole or not at all; `error` names the file and JSON path.
struct [[nodiscard]] LoadResult {
    std::string error;
    bool ok() const { return error.empty(); }
};

}  // namespace lh
