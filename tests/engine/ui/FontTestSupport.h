/*
 * Loads a font file into memory and asks stb_truetype for metrics in font units, scaling them to
 * pixels so tests have a second opinion to compare with. Any file that cannot be read or parsed
 * throws, so a test stops there instead of comparing with wrong numbers.
 */
#pragma once
// Independent reference values for the text tests: the font files read straight through the
// outline library, without going through lh::Font.
#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lh::test {

// Ends in a slash because callers append the bare file name.
inline const char* kDejaVuDirectory = "/usr/share/fonts/truetype/dejavu/";

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators deliver raw bytes, without skipping whitespace values as formatted
    // input would.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// One font file opened directly with stb_truetype.
class ReferenceFont {
public:
    explicit ReferenceFont(const std::string& fileName) : bytes_(ReadBytes(kDejaVuDirectory + fileName)) {
        if (!stbtt_InitFont(&info_, bytes_.data(), 0)) throw std::runtime_error("stbtt_InitFont failed");
    }
    const stbtt_fontinfo& Info() const { return info_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // Pixels per font unit: size 32 with 2048 units per em gives 0.015625.
    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info_, size); }

    float Advance(int codepoint, float size) const {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info_, codepoint, &advance, &bearing);
        return float(advance) * Scale(size);
    }
    float Kerning(int left, int right, float size) const {
        return float(stbtt_GetCodepointKernAdvance(&info_, left, right)) * Scale(size);
    }
    /// Width of an ASCII line: advances plus kerning between neighbours.
    float Width(std::string_view ascii, float size) const {
        float width = 0;
        // "AV" gives advance A + kerning AV + advance V; the last character has no right neighbour
        // to kern with.
        for (std::size_t i = 0; i < ascii.size(); ++i) {
            width += Advance(ascii[i], size);
            if (i + 1 < ascii.size()) width += Kerning(ascii[i], ascii[i + 1], size);
        }
        return width;
    }
    float Ascent(float size) const { return float(VMetric(0)) * Scale(size); }
    float Descent(float size) const { return float(VMetric(1)) * Scale(size); }  // negative
    float LineGap(float size) const { return float(VMetric(2)) * Scale(size); }

private:
    // `which` must be 0, 1 or 2, for ascent, descent and line gap.
    int VMetric(int which) const {
        int m[3] = {};
        stbtt_GetFontVMetrics(&info_, &m[0], &m[1], &m[2]);
        return m[which];
    }
    // The library keeps a pointer into this buffer, so it must stay unchanged while info_ is in
    // use.
    std::vector<uint8_t> bytes_;
    stbtt_fontinfo info_{};
};

}  // namespace lh::test
