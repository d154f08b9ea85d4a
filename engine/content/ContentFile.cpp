/*
 * Content files come in here as raw text and leave as a JSON value or as a failure message that
 * starts with the file's name. Reading from disk ends in the text parser, so both entry points
 * apply the same nesting limit and turn a parser exception into the same kind of failure. The
 * limit is checked on the raw characters before the parser runs.
 */
#include "engine/content/ContentFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace lh {

namespace {
// The deepest bracket nesting in JSON text, found without building anything: documents are
// copied and walked recursively later, so an absurd depth is refused before it is parsed.
size_t NestingDepth(std::string_view text) {
    // Tracing `[{"a":[1]}]` gives depths 1, 2, 3 and then back to 0, so the result is 3.
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it are still ignored.
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is not counted, since the unsigned depth would
            // wrap; the parser reports the imbalance later.
            --depth;
        }
    }
    return deepest;
}
}  // namespace

ContentFileResult ParseContent(std::string_view text, const std::string& origin) {
    // Exactly kMaxContentNesting levels still pass; one more is refused.
    if (NestingDepth(text) > kMaxContentNesting)
        return ContentFileResult::Failure(origin + ": nested deeper than " + std::to_string(kMaxContentNesting) +
                                          " levels");
    try {
        return ContentFileResult::Ok(Json::parse(text.begin(), text.end()));
    } catch (const Json::exception& e) {
        return ContentFileResult::Failure(origin + ": not valid JSON (" + e.what() + ")");
    }
}

ContentFileResult ReadContentFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return ContentFileResult::Failure(path + ": cannot be opened");
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file is no read error: it yields empty text, which the parser then rejects as
    // invalid JSON.
    if (in.bad()) return ContentFileResult::Failure(path + ": read error");
    return ParseContent(ss.str(), path);
}

}  // namespace lh
