#pragma once
// Structural checks of TrueType data before the outline library reads it. That library trusts every
// offset and count in a file; these checks confirm that each read it will make stays inside the
// buffer and that it never reaches one of its aborting asserts, so a damaged or hostile font file
// becomes a load error (or a blank glyph) instead of a crash. Internal to Font.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace lh::detail {

class FontValidator {
public:
    /// Compound outlines nest at most this deep; deeper (or cyclic) ones are rejected.
    static constexpr int kMaxCompoundDepth = 8;
    /// Upper bound on the outline vertices one glyph may expand to.
    static constexpr int kMaxGlyphVertices = 1 << 17;

    /// `data` (of `size` bytes) must outlive the validator; CheckTables may repair it in place.
    FontValidator(uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    /// Before stbtt_InitFont: the signature, the table directory and every table initialisation
    /// reads. Returns an empty string on success (then FontStart() is valid), else the reason.
    std::string CheckHeader();
    /// Byte offset of the font inside the file (non-zero for the first font of a collection).
    uint32_t FontStart() const { return fontStart_; }

    /// After stbtt_InitFont succeeded: the character map it chose, metrics and glyph locations. A
    /// kerning table that would be read out of bounds is switched off in `info`, with a note
    /// appended to `warnings`; other faults reject the font (non-empty result).
    std::string CheckTables(stbtt_fontinfo& info, std::string& warnings);

    /// Whether the outline of `glyph` decodes within bounds (memoised; CheckTables must have passed).
    bool IsGlyphSafe(int glyph);

private:
    struct Table {
        uint32_t offset = 0, length = 0;
        bool found = false;
        uint64_t End() const { return uint64_t(offset) + length; }
    };
    Table Find(const char* tag) const;
    bool Inside(uint64_t offset, uint64_t length, uint64_t end) const { return offset + length <= end; }
    uint16_t U16(uint64_t offset) const { return uint16_t(data_[offset] << 8 | data_[offset + 1]); }
    uint32_t U32(uint64_t offset) const {
        return uint32_t(data_[offset]) << 24 | uint32_t(data_[offset + 1]) << 16 |
               uint32_t(data_[offset + 2]) << 8 | data_[offset + 3];
    }
    std::string CheckCharacterMap(uint32_t indexMap);
    bool CheckPairPositioning(std::string& why);
    bool CheckCoverage(uint64_t coverage, uint64_t end, int64_t& maxIndex, uint64_t& budget) const;
    bool CheckClassDef(uint64_t classDef, uint64_t end) const;
    int GlyphVertices(int glyph, int depth, int& height);
    int SimpleGlyphVertices(uint64_t start, uint64_t end, int contours) const;

    uint8_t* data_;
    std::size_t size_;
    uint32_t fontStart_ = 0;
    Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_, kern_, gpos_;
    int glyphCount_ = 0;
    int locaFormat_ = 0;
    std::vector<int32_t> glyphState_;   ///< vertex bound, or one of the k* states in the .cpp
    std::vector<uint8_t> glyphHeight_;  ///< compound nesting below a checked glyph (0 for a simple one)
};

}  // namespace lh::detail
