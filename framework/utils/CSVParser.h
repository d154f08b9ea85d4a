#pragma once
// CSVParser: splits one line of comma-separated text into fields.
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class CSVParser {
public:
    CSVParser() = delete;

    /// Splits `text` at every comma followed, up to the end of the text, by an even number of
    /// double quotes: exactly the split points of the pattern
    ///     ,(?=(?:[^"]*"[^"]*")*(?![^"]*"))
    /// So commas inside a quoted field do not split, and the fields come back as written:
    /// quotes kept (a doubled quote stays doubled), whitespace kept, empty fields kept (a
    /// trailing comma gives a trailing empty field), line breaks are plain characters. Empty
    /// text gives one empty field. With unbalanced quotes the parity still counts towards the
    /// end: «a,"b,c» gives «a,"b» and «c».
    /// Linear in the length of the text, whatever its content.
    static std::vector<std::string> Parse(std::string_view text);
};

}  // namespace lh
