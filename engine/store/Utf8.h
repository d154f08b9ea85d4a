#pragma once
#include <string_view>

namespace lh {

/// Whether `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
/// forms, no surrogates (U+D800..U+DFFF), nothing above U+10FFFF. JSON files hold only such text.
bool IsValidUtf8(std::string_view text);

}  // namespace lh
