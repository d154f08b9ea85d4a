/*
 * Checks a TrueType file in memory before stb_truetype, which does no range checking of its own,
 * follows the offsets in it. CheckHeader has to come first: it finds the font and proves that each
 * listed table lies inside the file. CheckTables follows once the library is initialised; it
 * repairs or replaces the character map, switches off damaged kerning and sizes the per-glyph
 * state. IsGlyphSafe then checks single outlines on demand, following compound glyphs recursively
 * and keeping vertex bounds for later calls. The methods mostly retrace the library's own reads,
 * so a change in what it reads needs a matching change here.
 */
#include "engine/ui/FontValidator.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>

namespace lh::detail {
namespace {

// Glyph states besides a vertex bound (>= 0).
constexpr int32_t kUnknown = -1;
// A stored verdict: GlyphVertices returns it without looking at the outline again.
constexpr int32_t kInvalid = -2;
// Set while a compound glyph's components are being visited; meeting it again means the glyph
// contains itself.
constexpr int32_t kInProgress = -3;
// A component chain deeper than kMaxCompoundDepth was met below an unchecked glyph: the glyph at
// the top of that chain is too deep, the ones in the middle may not be.
constexpr int32_t kTooDeep = -4;

// Work allowed for checking the pair-positioning table; a hostile table could otherwise make the
// check itself take minutes.
constexpr uint64_t kPairCheckBudget = uint64_t(1) << 22;

// Packs four characters with the first in the high byte, so "ttcf" becomes 0x74746366 and compares
// directly with a U32 read from the file. The string needs at least four characters, hence the
// trailing space in "CFF ".
constexpr uint32_t Tag(const char* s) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint8_t(s[3]);
}

std::string Quoted(const char* tag) { return std::string("'") + tag + "'"; }

}  // namespace

// Relies on CheckHeader having bounded the directory: 12 header bytes, then 16 per record with the
// offset at 8 and the length at 12. A missing table gives a Table that is not marked found.
FontValidator::Table FontValidator::Find(const char* tag) const {
    // The first record with the tag wins, as in the outline library's own search.
    const uint32_t count = U16(fontStart_ + 4);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t record = uint64_t(fontStart_) + 12 + 16 * i;
        if (U32(record) == Tag(tag)) return {U32(record + 8), U32(record + 12), true};
    }
    return {};
}

// Returns an empty string on success, otherwise the reason for refusing the font. Each size test
// comes before the reads that depend on it, so the order of the steps matters.
std::string FontValidator::CheckHeader() {
    if (size_ < 12) return "the file is too small to be a font (" + std::to_string(size_) + " bytes)";
    fontStart_ = 0;
    if (U32(0) == Tag("ttcf")) {
        if (size_ < 16) return "the font collection header is truncated";
        if (U32(4) != 0x00010000 && U32(4) != 0x00020000) return "unknown font collection version";
        if (U32(8) == 0) return "the font collection holds no font";
        // Only the first entry of the collection's offset list is used, and everything after this
        // is read relative to it.
        fontStart_ = U32(12);
        if (!Inside(fontStart_, 12, size_)) return "the first font of the collection lies outside the file";
    }
    const uint32_t version = U32(fontStart_);
    if (version == Tag("OTTO")) return "fonts with CFF (PostScript) outlines are not supported";
    if (version != 0x00010000 && version != Tag("true")) return "not a TrueType font (unknown signature)";

    const uint32_t tableCount = U16(fontStart_ + 4);
    if (tableCount == 0) return "the font has no tables";
    // Ten tables, for example, need 12 + 160 = 172 bytes from the font's start.
    if (!Inside(uint64_t(fontStart_) + 12, 16ull * tableCount, size_))
        return "the table directory is truncated";
    // Records of tables that are never used are checked as well. After this loop a found table
    // lies wholly inside the file, so later checks need only compare with its own length or end.
    for (uint64_t i = 0; i < tableCount; ++i) {
        const uint64_t record = uint64_t(fontStart_) + 12 + 16 * i;
        const uint32_t offset = U32(record + 8), length = U32(record + 12);
        if (!Inside(offset, length, size_)) {
            char tag[5] = {};
            std::memcpy(tag, data_ + record, 4);
            // The tag comes from the file and goes into a message, so bytes outside printable
            // ASCII become '?'. Zeros are left alone, which keeps the terminator.
            for (char& c : tag)
                if (c != 0 && (c < 32 || c > 126)) c = '?';
            return "table " + Quoted(tag) + " lies outside the file (offset " + std::to_string(offset) +
                   ", length " + std::to_string(length) + ", file size " + std::to_string(size_) + ")";
        }
    }

    cmap_ = Find("cmap");
    head_ = Find("head");
    hhea_ = Find("hhea");
    hmtx_ = Find("hmtx");
    maxp_ = Find("maxp");
    loca_ = Find("loca");
    glyf_ = Find("glyf");
    kern_ = Find("kern");
    gpos_ = Find("GPOS");
    // Tested before the required tables, so that a CFF font is reported as such and not as one
    // lacking 'glyf'.
    if (!glyf_.found && Find("CFF ").found) return "fonts with CFF (PostScript) outlines are not supported";
    const std::pair<const char*, const Table*> required[] = {
        {"cmap", &cmap_}, {"head", &head_}, {"hhea", &hhea_}, {"hmtx", &hmtx_},
        {"maxp", &maxp_}, {"loca", &loca_}, {"glyf", &glyf_}};
    for (const auto& [tag, table] : required)
        if (!table->found) return "the required table " + Quoted(tag) + " is missing";

    if (head_.length < 54) return "table 'head' is too short";
    const uint32_t unitsPerEm = U16(head_.offset + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384)
        return "implausible units per em (" + std::to_string(unitsPerEm) + ") in table 'head'";
    // 0 means 2-byte 'loca' entries holding half the offset, 1 means 4-byte entries holding the
    // offset itself.
    locaFormat_ = U16(head_.offset + 50);
    if (locaFormat_ > 1) return "unknown glyph location format " + std::to_string(locaFormat_);
    if (hhea_.length < 36) return "table 'hhea' is too short";
    if (maxp_.length < 6) return "table 'maxp' is too short";
    glyphCount_ = U16(maxp_.offset + 4);
    if (glyphCount_ == 0) return "the font has no glyphs";
    if (cmap_.length < 4) return "table 'cmap' is too short";
    if (!Inside(4, 8ull * U16(cmap_.offset + 2), cmap_.length))
        return "the directory of table 'cmap' is truncated";
    return {};
}

// Takes an offset from the start of the file and returns an empty string if lookups through the
// subtable stay inside 'cmap'. Not a pure check: for format 4 it also rewrites three header fields
// in the font data.
std::string FontValidator::CheckCharacterMap(uint32_t indexMap) {
    const uint64_t im = indexMap, end = cmap_.End();
    const auto outside = [] { return std::string("the character map subtable lies outside table 'cmap'"); };
    if (im < cmap_.offset || !Inside(im, 4, end)) return outside();
    const uint32_t format = U16(im);
    switch (format) {
        case 0:
            return Inside(im, U16(im + 2), end) ? std::string() : outside();
        case 6:
            if (!Inside(im, 10, end) || !Inside(im + 10, 2ull * U16(im + 8), end)) return outside();
            return {};
        case 12:
        case 13:
            if (!Inside(im, 16, end) || !Inside(im + 16, 12ull * U32(im + 12), end)) return outside();
            return {};
        case 4: {
            if (!Inside(im, 14, end)) return outside();
            // The field holds twice the number of segments.
            const uint32_t segments = U16(im + 6) / 2;
            if (segments == 0) return "the character map has no segments";
            // Four arrays of 2 bytes per segment, with 2 padding bytes after the first, end at 16
            // + 8 * segments.
            if (!Inside(im + 16, 8ull * segments, end)) return outside();
            // The lookup's binary search trusts these three fields; old fonts sometimes get them
            // wrong, so rewrite them from the segment count instead of rejecting the font.
            uint32_t power = 1, log2 = 0;
            while (power * 2 <= segments) power *= 2, ++log2;
            // With 39 segments the largest power of two is 32, so the fields become 64, 5 and 14.
            // They are written back high byte first, as the file stores them.
            const uint16_t fields[3] = {uint16_t(2 * power), uint16_t(log2),
                                        uint16_t(2 * (segments - power))};
            for (uint64_t k = 0; k < 3; ++k) {
                data_[im + 8 + 2 * k] = uint8_t(fields[k] >> 8);
                data_[im + 9 + 2 * k] = uint8_t(fields[k] & 0xFF);
            }
            const uint64_t ends = im + 14, starts = im + 16 + 2ull * segments,
                           rangeOffsets = im + 16 + 6ull * segments;
            for (uint64_t k = 0; k < segments; ++k) {
                const uint32_t first = U16(starts + 2 * k), last = U16(ends + 2 * k),
                               offset = U16(rangeOffsets + 2 * k);
                // A zero offset means the glyph comes from arithmetic with no array read, and a
                // reversed range matches no character.
                if (offset == 0 || first > last) continue;
                // The offset counts from its own entry, and addresses rise with the character, so
                // testing the last one covers the range: offset 8 with characters 65 to 90 reads
                // up to 8 + 2 * 25 = 58 bytes past the entry.
                if (!Inside(rangeOffsets + 2 * k + offset + 2ull * (last - first), 2, end))
                    return "a glyph index range of the character map lies outside table 'cmap'";
            }
            return {};
        }
        default:
            return "unsupported character map format " + std::to_string(format);
    }
}

// Sets maxIndex to the highest coverage index a lookup can produce, or -1 if nothing is covered;
// the caller sizes its array checks from it. False means the table runs past the end or the shared
// budget is spent.
bool FontValidator::CheckCoverage(uint64_t coverage, uint64_t end, int64_t& maxIndex,
                                  uint64_t& budget) const {
    maxIndex = -1;
    if (!Inside(coverage, 4, end)) return false;
    const uint32_t format = U16(coverage), count = U16(coverage + 2);
    if (format == 1) {
        if (!Inside(coverage + 4, 2ull * count, end)) return false;
        // The index is the position in the glyph list, so 20 glyphs give at most 19.
        maxIndex = int64_t(count) - 1;
    } else if (format == 2) {
        if (!Inside(coverage + 4, 6ull * count, end)) return false;
        if (budget < count) return false;
        budget -= count;
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t range = coverage + 4 + 6 * i;
            const uint32_t first = U16(range), last = U16(range + 2);
            // A range numbers its glyphs from its own start index: glyphs 40 to 49 starting at 10
            // reach 19. The start indices come from the file and need not follow on from each
            // other, hence the maximum over all ranges.
            if (first <= last)
                maxIndex = std::max<int64_t>(maxIndex, int64_t(U16(range + 4)) + (last - first));
        }
    }
    return true;  // other formats match nothing
}

bool FontValidator::CheckClassDef(uint64_t classDef, uint64_t end) const {
    if (!Inside(classDef, 2, end)) return false;
    const uint32_t format = U16(classDef);
    if (format == 1) return Inside(classDef, 6, end) && Inside(classDef + 6, 2ull * U16(classDef + 4), end);
    if (format == 2) return Inside(classDef, 4, end) && Inside(classDef + 4, 6ull * U16(classDef + 2), end);
    return true;  // other formats are treated as malformed by the reader, which then stops
}

// Walks the path a kerning lookup can take: header, lookup list, lookup, subtable, with each
// offset relative to the structure that holds it. Returns false with the reason in why, and
// CheckTables then drops 'GPOS' kerning but keeps the font.
bool FontValidator::CheckPairPositioning(std::string& why) {
    const uint64_t g = gpos_.offset, end = gpos_.End();
    why = "is damaged";
    if (!Inside(g, 10, end)) return false;
    if (U16(g) != 1 || U16(g + 2) != 0) return true;  // a version the reader skips without reading on
    const uint64_t list = g + U16(g + 8);
    if (!Inside(list, 2, end)) return false;
    const uint32_t lookups = U16(list);
    if (!Inside(list + 2, 2ull * lookups, end)) return false;
    // Shared by all lookups and subtables, because many of them may point at the same large data
    // and multiply the work.
    uint64_t budget = kPairCheckBudget;
    for (uint64_t i = 0; i < lookups; ++i) {
        const uint64_t lookup = list + U16(list + 2 + 2 * i);
        if (!Inside(lookup, 6, end)) return false;
        if (U16(lookup) != 2) continue;  // only pair adjustments are read
        const uint32_t subtables = U16(lookup + 4);
        if (!Inside(lookup + 6, 2ull * subtables, end)) return false;
        for (uint64_t s = 0; s < subtables; ++s) {
            const uint64_t sub = lookup + U16(lookup + 6 + 2 * s);
            if (!Inside(sub, 4, end)) return false;
            int64_t maxIndex = -1;
            if (!CheckCoverage(sub + U16(sub + 2), end, maxIndex, budget)) return false;
            const uint32_t format = U16(sub);
            // With no covered glyph the reader goes no further into the subtable, so the rest need
            // not fit.
            if (maxIndex < 0 || (format != 1 && format != 2)) continue;
            if (!Inside(sub, 8, end)) return false;
            // The accepted formats put one 2-byte value on the first glyph and none on the second;
            // the record sizes below depend on that.
            if (U16(sub + 4) != 4 || U16(sub + 6) != 0) continue;  // value formats the reader ignores
            if (format == 1) {
                if (!Inside(sub, 10, end)) return false;
                const int64_t pairSets = U16(sub + 8);
                // The reader fetches the pair set offset (and its count) for any covered glyph before
                // it compares the coverage index with the number of pair sets.
                if (!Inside(sub + 10, 2ull * uint64_t(maxIndex + 1), end)) return false;
                for (int64_t k = 0; k <= maxIndex; ++k) {
                    if (budget-- == 0) {
                        why = "is too large to check";
                        return false;
                    }
                    const uint64_t set = sub + U16(sub + 10 + 2 * k);
                    if (!Inside(set, 2, end)) return false;
                    // A pair record is 4 bytes, second glyph and value. Sets past the declared
                    // count have only their count read, so their records are not checked.
                    if (k < pairSets && !Inside(set + 2, 4ull * U16(set), end)) return false;
                }
            } else {
                if (!Inside(sub, 16, end)) return false;
                if (!CheckClassDef(sub + U16(sub + 8), end) || !CheckClassDef(sub + U16(sub + 10), end))
                    return false;
                // One 2-byte value for each pair of classes: 40 by 60 classes take 4800 bytes
                // after the 16-byte header. The leading 2ull keeps the product in 64 bits.
                if (!Inside(sub + 16, 2ull * U16(sub + 12) * U16(sub + 14), end)) return false;
            }
        }
    }
    return true;
}

// Returns an error only for what the font cannot do without; damaged kerning is switched off in
// info and noted in warnings. Needs the tables found by CheckHeader and an initialised info.
std::string FontValidator::CheckTables(stbtt_fontinfo& info, std::string& warnings) {
    // The state arrays and the size checks below use glyphCount_, while the library goes by
    // numGlyphs, so the two must be equal.
    if (info.numGlyphs != glyphCount_) return "the glyph count changed during initialisation";
    std::string mapError = CheckCharacterMap(uint32_t(info.index_map));
    if (!mapError.empty()) {
        // The library picks the last Unicode subtable it knows; a usable earlier one is better than
        // rejecting the font.
        const uint32_t subtables = U16(cmap_.offset + 2);
        // Searched from last to first, so the last usable Unicode subtable wins.
        for (uint64_t i = subtables; i-- > 0;) {
            const uint64_t record = cmap_.offset + 4 + 8ull * i;
            const uint32_t platform = U16(record), encoding = U16(record + 2);
            if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
            const uint64_t candidate = cmap_.offset + uint64_t(U32(record + 4));
            // index_map is an int, so larger offsets cannot be stored; the subtable that has just
            // failed is skipped.
            if (candidate > 0x7FFFFFFF || candidate == uint64_t(info.index_map)) continue;
            if (CheckCharacterMap(uint32_t(candidate)).empty()) {
                warnings += "character map: " + mapError + "; another Unicode subtable is used. ";
                info.index_map = int(candidate);
                mapError.clear();
                break;
            }
        }
        if (!mapError.empty()) return mapError;
    }

    const uint64_t longMetrics = U16(hhea_.offset + 34);
    // Glyphs past the long entries reuse the last long entry's advance, so at least one must
    // exist.
    if (longMetrics == 0) return "table 'hhea' declares no horizontal metrics";
    const uint64_t glyphs = uint64_t(glyphCount_);
    // Long entries take 4 bytes and the remaining glyphs 2 each: 100 glyphs with 60 long entries
    // need 240 + 80 = 320. Long entries beyond the glyph count are never read and need not be
    // present.
    const uint64_t metricsBytes =
        longMetrics <= glyphs ? 4 * longMetrics + 2 * (glyphs - longMetrics) : 4 * glyphs;
    if (hmtx_.length < metricsBytes)
        return "table 'hmtx' is too short for " + std::to_string(glyphs) + " glyphs";
    // One entry more than there are glyphs, because a glyph ends where the next entry starts.
    if (loca_.length < (glyphs + 1) * (locaFormat_ ? 4 : 2))
        return "table 'loca' is too short for " + std::to_string(glyphs) + " glyphs";
    // Must happen before the first IsGlyphSafe call, since GlyphVertices indexes these arrays by
    // glyph without a size test.
    glyphState_.assign(std::size_t(glyphCount_), kUnknown);
    glyphHeight_.assign(std::size_t(glyphCount_), 0);

    if (info.kern) {
        if (kern_.length < 18 || !Inside(18, 6ull * U16(kern_.offset + 10), kern_.length)) {
            info.kern = 0;
            warnings += "table 'kern' is truncated; its kerning is ignored. ";
        }
    }
    if (info.gpos) {
        std::string why;
        if (!CheckPairPositioning(why)) {
            info.gpos = 0;
            warnings += "table 'GPOS' " + why + "; its kerning is ignored. ";
        }
    }
    return {};
}

// Returns an upper bound on the vertices the decoder produces for a simple outline, or -1 if
// decoding would read past the glyph's end. Flags have to be expanded first, because only they
// tell how many coordinate bytes follow.
int FontValidator::SimpleGlyphVertices(uint64_t g, uint64_t end, int contours) const {
    const uint64_t endPoints = g + 10;
    if (!Inside(endPoints, 2ull * contours + 2, end)) return -1;
    // End points are inclusive, so the last contour's end plus one is the number of points.
    const uint32_t points = uint32_t(U16(endPoints + 2ull * (contours - 1))) + 1;
    uint64_t p = endPoints + 2ull * contours + 2 + U16(endPoints + 2ull * contours);
    if (p > end) return -1;
    std::vector<uint8_t> flags(points);
    uint64_t coordinateBytes = 0;
    uint32_t repeat = 0;
    uint8_t f = 0;
    for (uint64_t i = 0; i < points; ++i) {
        if (repeat == 0) {
            if (p >= end) return -1;
            f = data_[p++];
            // Bit 8 says the next byte holds how many more points share this flag.
            if (f & 8) {
                if (p >= end) return -1;
                repeat = data_[p++];
            }
        } else {
            --repeat;
        }
        flags[i] = f;
        // A coordinate takes 1 byte if short, none if it repeats the previous one, otherwise 2.
        // Flag 0x01 costs 2 + 2 = 4 bytes and flag 0x33 costs 1 + 0. All x values precede all y
        // values, so the total is enough.
        coordinateBytes += (f & 2) ? 1 : ((f & 16) ? 0 : 2);
        coordinateBytes += (f & 4) ? 1 : ((f & 32) ? 0 : 2);
    }
    if (!Inside(p, coordinateBytes, end)) return -1;
    // Replays how the decoder starts contours: one that starts off the curve peeks at the next
    // point, which for the very last point would lie past the decoder's buffer.
    uint32_t nextMove = 0;
    int contour = 0;
    for (uint64_t i = 0; i < points; ++i) {
        if (nextMove != i) continue;
        if (!(flags[i] & 1)) {
            if (i + 1 >= points) return -1;
            // An on-curve point after an off-curve start becomes the contour's starting point and
            // is used up with it.
            if (flags[i + 1] & 1) ++i;
        }
        // Without this, a start beyond the last contour would read an end point outside the array.
        if (contour >= contours) return -1;
        nextMove = 1 + uint32_t(U16(endPoints + 2ull * contour));
        ++contour;
    }
    return int(points) + 2 * contours;
}

// Returns a vertex bound (0 for no outline) or a negative state, and sets height to the levels of
// compound nesting below and including the glyph. Stored bounds are reused, so a component shared
// by many glyphs is walked once.
int FontValidator::GlyphVertices(int glyph, int depth, int& height) {
    height = 0;
    if (glyph < 0 || glyph >= glyphCount_) return 0;  // the decoder draws nothing for these
    int32_t& state = glyphState_[std::size_t(glyph)];
    if (state >= 0) {
        height = glyphHeight_[std::size_t(glyph)];
        return state;
    }
    if (state == kInvalid || state == kInProgress) return kInvalid;  // in progress: a cycle
    // Leaves the state untouched, since this glyph may be fine when reached by a shorter chain.
    if (depth > kMaxCompoundDepth) return kTooDeep;

    const uint64_t locaEntry = loca_.offset + uint64_t(glyph) * (locaFormat_ ? 4 : 2);
    // Short entries are doubled: a stored 300 means byte 600 of 'glyf'.
    const uint64_t first = locaFormat_ ? U32(locaEntry) : 2ull * U16(locaEntry);
    const uint64_t last = locaFormat_ ? U32(locaEntry + 4) : 2ull * U16(locaEntry + 2);
    if (first == last) return state = 0;
    // Ten bytes are the contour count and the bounding box, which precede any outline.
    if (first > last || last > glyf_.length || last - first < 10) return state = kInvalid;
    const uint64_t g = glyf_.offset + first, end = glyf_.offset + last;
    const int contours = int16_t(U16(g));
    if (contours > 0) return state = std::max(SimpleGlyphVertices(g, end, contours), kInvalid);
    if (contours == 0) return state = 0;

    // Must be set before the recursion below, or a glyph that contains itself would not be caught
    // as a cycle. Each way out of the loop replaces it.
    state = kInProgress;
    uint64_t p = g + 10;
    int64_t total = 0;
    int childHeight = 0, maxChildHeight = 0;
    bool more = true;
    while (more) {
        if (!Inside(p, 4, end)) return state = kInvalid;
        const uint32_t flags = U16(p), child = U16(p + 2);
        p += 4;
        // Placement by matching points is not supported by the decoder, which asserts on it.
        if (!(flags & 2)) return state = kInvalid;
        // Two offsets, as words or bytes, then an optional transform of one, two or four 2-byte
        // numbers. Flags 0x0B give 4 + 4 + 2 = 10 bytes with the 4 already passed.
        p += (flags & 1) ? 4 : 2;
        if (flags & 8)
            p += 2;
        else if (flags & 0x40)
            p += 4;
        else if (flags & 0x80)
            p += 8;
        if (p > end) return state = kInvalid;
        const int childVertices = GlyphVertices(int(child), depth + 1, childHeight);
        if (childVertices == kTooDeep) {
            // Only the glyph at the top of the chain is known to be too deep.
            state = depth == 0 ? kInvalid : kUnknown;
            return depth == 0 ? kInvalid : kTooDeep;
        }
        if (childVertices < 0) return state = kInvalid;
        maxChildHeight = std::max(maxChildHeight, childHeight);
        total += childVertices;
        // Tested after each component, because repeated use multiplies: three levels of ten copies
        // each already give 1000 times the innermost outline.
        if (total > kMaxGlyphVertices) return state = kInvalid;
        more = flags & 0x20;
    }
    // The decoder recurses once per level: bound the nesting whatever order glyphs are checked in.
    if (maxChildHeight + 1 > kMaxCompoundDepth) return state = kInvalid;
    // A compound of simple glyphs has height 1, and one that contains it has 2. Stored components
    // return without recursing, so the depth argument alone would miss the levels below them;
    // their stored height makes up for it.
    height = maxChildHeight + 1;
    glyphHeight_[std::size_t(glyph)] = uint8_t(height);
    return state = int32_t(total);
}

// Needs a successful CheckTables. Starts at depth 0, so a chain that proves too deep is blamed on
// this glyph. An index outside the font is refused here, though as a component it merely draws
// nothing.
bool FontValidator::IsGlyphSafe(int glyph) {
    if (glyph < 0 || glyph >= glyphCount_) return false;
    int height = 0;
    return GlyphVertices(glyph, 0, height) >= 0;
}

}  // namespace lh::detail
