/*
 * Turns a script of one JSON object per line into two lists sorted by frame, one of input events
 * and one of frame timings, and answers lookups by frame from them. LoadFile reads the whole file
 * and passes it to LoadText, which parses every line, sorts, and stores the result only when
 * nothing failed; a failed load leaves the source empty. TimingOf and EventsForFrame search
 * without changing anything and accept frames in any order, while TakeUpTo advances a cursor that
 * loading sets back to the start.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace lh {

namespace {

using nlohmann::json;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Reads an integer field; the error text is empty on success.
std::string ReadInteger(const json& obj, const char* name, int64_t min, int64_t max, int64_t& out) {
    // at() throws on an absent field, so callers check contains() first.
    const json& v = obj.at(name);
    bool ok = false;
    // The parser stores non-negative integers as unsigned and negative ones as signed, hence two
    // branches. Comparing with `max` before the cast keeps 9223372036854775808 from turning
    // negative; `max` itself must not be negative. A value written as 3.0 is a floating-point
    // number to the parser and is rejected.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        ok = u <= static_cast<uint64_t>(max) && static_cast<int64_t>(u) >= min;
        if (ok) out = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        // Written before the range check, so `out` means something only when the returned text is
        // empty.
        out = v.get<int64_t>();
        ok = out >= min && out <= max;
    }
    if (ok) return {};
    return Quoted(name) + " must be an integer from " + std::to_string(min) + " to " + std::to_string(max) +
           ", got " + v.dump();
}

std::string ReadCoordinate(const json& obj, const char* name, float& out) {
    const json& v = obj.at(name);
    if (v.is_number()) {
        const auto d = v.get<double>();
        // The range is checked before narrowing: 1e39 is a finite double but does not fit a float,
        // and converting it would be undefined.
        if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())) {
            out = static_cast<float>(d);
            return {};
        }
    }
    return Quoted(name) + " must be a finite number of pixels, got " + v.dump();
}

std::string ParseFrameLine(const json& obj, FrameTiming& out) {
    // Unknown fields are errors, so a misspelt optional field such as "widht" is reported instead
    // of silently ignored.
    for (const auto& item : obj.items()) {
        const std::string& field = item.key();
        if (field != "frame" && field != "type" && field != "delta" && field != "width" && field != "height")
            return "field " + Quoted(field) + " does not belong to a \"frame\" line";
    }
    // Filled locally and copied out at the end, so a rejected line leaves the caller's timing
    // untouched.
    FrameTiming t;
    if (!obj.contains("frame")) return "missing field \"frame\"";
    if (std::string err = ReadInteger(obj, "frame", 0, std::numeric_limits<int64_t>::max(), t.frame);
        !err.empty())
        return err;
    if (!obj.contains("delta")) return "missing field \"delta\" of a \"frame\" line";
    const json& d = obj["delta"];
    // A value that is not a number becomes -1, so the range check below rejects it along with real
    // negatives.
    const double delta = d.is_number() ? d.get<double>() : -1.0;
    if (!(delta >= 0 && delta <= static_cast<double>(std::numeric_limits<float>::max())))
        return "\"delta\" must be a finite number of seconds, at least 0, got " + d.dump();
    t.delta = static_cast<float>(delta);
    if (obj.contains("width") != obj.contains("height"))
        return "a \"frame\" line needs both \"width\" and \"height\", or neither";
    // Without the pair both sizes stay 0, which means the screen size did not change.
    if (obj.contains("width")) {
        int64_t w = 0, h = 0;
        if (std::string err = ReadInteger(obj, "width", 1, 65536, w); !err.empty()) return err;
        if (std::string err = ReadInteger(obj, "height", 1, 65536, h); !err.empty()) return err;
        t.width = static_cast<int>(w);
        t.height = static_cast<int>(h);
    }
    out = t;
    return {};
}

// Parses one non-blank line into `out` (an event) or `timing` (a frame line, then `isFrame`);
// returns the error text, empty on success.
std::string ParseLine(std::string_view line, InputEvent& out, FrameTiming& timing, bool& isFrame) {
    json obj;
    try {
        obj = json::parse(line);
    } catch (const json::parse_error& e) {
        return "not valid JSON (at column " + std::to_string(e.byte) + ")";
    } catch (const json::exception&) {
        // The parser throws other kinds too, for example for a number too large for a double.
        return "not valid JSON (a number is out of range)";
    }
    if (!obj.is_object()) return "expected a JSON object, got " + std::string(obj.type_name());

    if (!obj.contains("type")) return "missing field \"type\"";
    const json& typeValue = obj["type"];
    if (!typeValue.is_string()) return "\"type\" must be a string, got " + typeValue.dump();
    const auto typeName = typeValue.get<std::string>();
    isFrame = typeName == "frame";
    // "frame" is not an event type name, so these lines must branch off before the lookup below.
    if (isFrame) return ParseFrameLine(obj, timing);
    const std::optional<InputEventType> type = InputEventTypeFromName(typeName);
    if (!type) return "unknown event type " + Quoted(typeName);

    const bool pointer = IsPointerEvent(*type);
    const bool key = IsKeyEvent(*type);
    // The allowed fields depend on the type: "key" on a "down" event or "x" on a "pause" event is
    // an error.
    for (const auto& item : obj.items()) {
        const std::string& field = item.key();
        const bool known = field == "frame" || field == "type" ||
                           (pointer && (field == "x" || field == "y" || field == "finger")) ||
                           (key && field == "key");
        if (!known) return "field " + Quoted(field) + " does not belong to a " + Quoted(typeName) + " event";
    }

    InputEvent e;
    e.type = *type;
    if (!obj.contains("frame")) return "missing field \"frame\"";
    if (std::string err = ReadInteger(obj, "frame", 0, std::numeric_limits<int64_t>::max(), e.frame);
        !err.empty())
        return err;

    if (pointer) {
        for (const char* f : {"x", "y"})
            if (!obj.contains(f))
                return "missing field " + Quoted(f) + " of a " + Quoted(typeName) + " event";
        if (std::string err = ReadCoordinate(obj, "x", e.position.x); !err.empty()) return err;
        if (std::string err = ReadCoordinate(obj, "y", e.position.y); !err.empty()) return err;
        // Optional: when left out, the finger stays 0, the mouse or first finger. The INT_MAX
        // limit makes the cast to int lossless.
        if (obj.contains("finger")) {
            int64_t finger = 0;
            if (std::string err = ReadInteger(obj, "finger", 0, INT_MAX, finger); !err.empty()) return err;
            e.finger = static_cast<int>(finger);
        }
    }
    if (key) {
        if (!obj.contains("key")) return "missing field \"key\" of a " + Quoted(typeName) + " event";
        const json& k = obj["key"];
        if (!k.is_string()) return "\"key\" must be a string, got " + k.dump();
        const auto keyName = k.get<std::string>();
        const std::optional<Key> parsed = KeyFromName(keyName);
        if (!parsed) return "unknown key " + Quoted(keyName);
        e.key = *parsed;
    }
    out = e;
    return {};
}

// Counting '\r' as blank lets empty lines of a file with CRLF endings be skipped.
bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

}  // namespace

InputScriptResult ScriptedInputSource::LoadFile(const std::string& path) {
    // Cleared here as well as in LoadText, because the early returns below must not leave an
    // earlier script loaded.
    events_.clear();
    frames_.clear();
    next_ = 0;
    // An input stream opens a folder without complaint and reads nothing from it.
    std::error_code ec;
    // With an error code this call does not throw; a missing path counts as no folder and is
    // reported by the open below.
    if (std::filesystem::is_directory(path, ec))
        return InputScriptResult::Failure(path + ": is a folder, not an input script");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return InputScriptResult::Failure(path + ": cannot open the input script (" + std::strerror(errno) +
                                          ")");
    std::ostringstream text;
    text << in.rdbuf();
    // Streaming an empty file sets the fail bit of `text`, not of `in`, so an empty file loads as
    // an empty script.
    if (in.bad()) return InputScriptResult::Failure(path + ": cannot read the input script");
    return LoadText(text.str(), path);
}

InputScriptResult ScriptedInputSource::LoadText(std::string_view text, std::string_view sourceName) {
    events_.clear();
    frames_.clear();
    next_ = 0;
    // A byte-order mark from an editor is not part of the first line's JSON.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    std::vector<InputEvent> parsed;
    std::vector<FrameTiming> timings;
    // Runs parallel to `timings`, so that a duplicate frame can be reported with both line
    // numbers.
    std::vector<int> timingLines;
    int lineNumber = 0;
    size_t start = 0;
    // With <=, a text that ends in a newline yields one last empty line, which is skipped as
    // blank; `start` then passes size() and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        if (IsBlank(line)) continue;
        InputEvent e;
        FrameTiming timing;
        bool isFrame = false;
        std::string err;
        try {
            err = ParseLine(line, e, timing, isFrame);
        } catch (const nlohmann::json::exception& ex) {
            // Every expected fault is reported above; this keeps an unforeseen one a line error too.
            err = std::string("malformed event (") + ex.what() + ")";
        }
        if (!err.empty())
            return InputScriptResult::Failure(std::string(sourceName) + ":" + std::to_string(lineNumber) +
                                              ": " + err);
        if (isFrame) {
            timings.push_back(timing);
            timingLines.push_back(lineNumber);
        } else {
            parsed.push_back(e);
        }
    }
    std::vector<size_t> order(timings.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return timings[a].frame < timings[b].frame; });
    for (size_t i = 1; i < order.size(); ++i)
        if (timings[order[i]].frame == timings[order[i - 1]].frame)
            return InputScriptResult::Failure(std::string(sourceName) + ":" +
                                              std::to_string(timingLines[order[i]]) + ": frame " +
                                              std::to_string(timings[order[i]].frame) +
                                              " already has a frame line (line " +
                                              std::to_string(timingLines[order[i - 1]]) + ")");
    // The sort must be stable: events of one frame keep their script order, so a down stays ahead
    // of its up.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    events_ = std::move(parsed);
    frames_.reserve(order.size());
    for (size_t i : order) frames_.push_back(timings[i]);
    return InputScriptResult::Ok();
}

int64_t ScriptedInputSource::LastFrame() const {
    // An empty script gives -1, below every frame the parser accepts. Both lists are sorted, so
    // their last elements are enough.
    int64_t last = events_.empty() ? -1 : events_.back().frame;
    if (!frames_.empty() && frames_.back().frame > last) last = frames_.back().frame;
    return last;
}

const FrameTiming* ScriptedInputSource::TimingOf(int64_t frame) const {
    // Loading rejects duplicate frames, so at most one entry matches. The pointer refers into
    // `frames_` and must not be kept across another load.
    auto it = std::lower_bound(frames_.begin(), frames_.end(), frame,
                               [](const FrameTiming& t, int64_t f) { return t.frame < f; });
    return it != frames_.end() && it->frame == frame ? &*it : nullptr;
}

std::span<const InputEvent> ScriptedInputSource::EventsForFrame(int64_t frame) const {
    // For events at frames 1, 3, 3, 7, asking for 3 gives the positions 1 to 3, two events; asking
    // for 5 gives 3 to 3, an empty span.
    auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const InputEvent& e, int64_t f) { return e.frame < f; });
    auto hi = std::upper_bound(lo, events_.end(), frame,
                               [](int64_t f, const InputEvent& e) { return f < e.frame; });
    // Built from data() plus an offset because `lo` may be end(), which must not be dereferenced.
    return {events_.data() + (lo - events_.begin()), static_cast<size_t>(hi - lo)};
}

// Hands out each event once, including those of frames the caller skipped. With events at frames
// 1, 3, 3, 7, TakeUpTo(3) returns three, TakeUpTo(5) none and TakeUpTo(7) the last. The span views
// `events_`, so it ends with the next load.
std::span<const InputEvent> ScriptedInputSource::TakeUpTo(int64_t frame) {
    const size_t first = next_;
    while (next_ < events_.size() && events_[next_].frame <= frame) ++next_;
    return std::span<const InputEvent>(events_).subspan(first, next_ - first);
}

}  // namespace lh
