#include "framework/utils/CSVParser.h"

#include <algorithm>

namespace lh {

// The pattern's lookahead re-reads the rest of the text at every comma, which a backtracking
// matcher does recursively: a long line would cost quadratic time and overflow the stack.
// Counting quotes once gives the same split points in one pass.
std::vector<std::string> CSVParser::Parse(std::string_view text) {
    std::vector<std::string> fields;
    size_t quotesAfter = static_cast<size_t>(std::count(text.begin(), text.end(), '"'));
    size_t fieldStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            --quotesAfter;
        } else if (text[i] == ',' && quotesAfter % 2 == 0) {
            fields.emplace_back(text.substr(fieldStart, i - fieldStart));
            fieldStart = i + 1;
        }
    }
    fields.emplace_back(text.substr(fieldStart));
    return fields;
}

}  // namespace lh
