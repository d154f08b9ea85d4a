/*
 * Keeps int, float and string values in a sorted map and saves them as one versioned JSON file.
 * Open loads and checks the file, moving aside one it cannot use; from then on the getters and
 * setters touch memory alone. A setter marks the store dirty when a value really changes, and
 * Flush then rewrites the whole file through DurableFile and clears the mark on success. Closing,
 * reopening and destruction flush first, so pending changes get a last try.
 */
#include "engine/store/KeyValueStore.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <limits>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "engine/core/CharConv.h"
#include "engine/core/ContextPart.h"
#include "engine/core/Log.h"
#include "engine/store/Utf8.h"

namespace lh {

namespace {

using Json = nlohmann::json;

// Serialize writes these tags and Load accepts no others, so renaming one makes existing saves
// unreadable.
constexpr const char* kIntTag = "int";
constexpr const char* kFloatTag = "float";
constexpr const char* kStringTag = "string";

// A key as it appears in messages: quoted and escaped, with bytes that are not UTF-8 replaced.
std::string Quoted(std::string_view key) {
    // The replace handler matters because dump otherwise throws on invalid UTF-8, and a key being
    // refused may hold just that.
    return Json(std::string(key)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

KeyValueStore& KeyValueStore::Main() { return ContextPart<KeyValueStore>::Get(); }

// Changes that cannot be written now are lost with the object.
KeyValueStore::~KeyValueStore() { Flush(); }

StoreOpenResult KeyValueStore::Open(const std::string& directory, const std::string& fileName) {
    // Must come before the clearing below, so that the old values are saved under the old path.
    if (IsOpen()) Close();
    // Values set while no file was open are dropped here as well, not merged with the loaded ones.
    values_.clear();
    dirty_ = false;
    failing_ = false;

    StoreOpened result;
    if (FileResult made = DurableFile::CreatePrivateDirectories(directory); !made.IsOk()) {
        Log::Error("key-value store: " + made.Error() + "; values are kept in memory only");
        return StoreOpenResult::Failure(made.Error());
    }
    // Set after the folder is known to exist, so the failure above leaves no path to save to.
    path_ = directory + "/" + fileName;

    // A save killed between creating and renaming its temporary file leaves it behind; the real
    // file still holds the previous save, so the leftover is only clutter.
    DurableFile::RemoveLeftoverTemporaries(path_);

    FileReadResult read = DurableFile::ReadWholeFile(path_, kMaxFileBytes);
    // No file yet is a normal first run: the store opens empty.
    if (read.IsOk() && !read.Value().exists) return StoreOpenResult::Ok(std::move(result));
    // Holds the read error, or is filled by Load when the bytes were read but do not make a valid
    // store.
    std::string why = read.Error();
    if (read.IsOk()) {
        if (Load(read.Value().bytes, why)) {
            // The values are already loaded, so a failure to tighten the mode is worth a warning
            // but does not fail the open.
            if (FileResult tightened = DurableFile::MakeOwnerOnly(path_); !tightened.IsOk())
                Log::Warning("key-value store: " + tightened.Error());
            return StoreOpenResult::Ok(std::move(result));
        }
    }
    FileResult moved = DurableFile::MoveAside(path_, result.movedAsideTo);
    // The new name, not the result, tells whether the file moved: MoveAside can fill it in and
    // still fail while flushing the folder.
    if (!result.movedAsideTo.empty()) {
        Log::Error("key-value store: " + path_ + " is unreadable (" + why + "); moved aside to " +
                   result.movedAsideTo + "; starting with no saved values");
        if (!moved.IsOk()) Log::Warning("key-value store: " + moved.Error());
    } else {
        // The path stays set and the store is not dirty, so the bad file remains until a value
        // changes and Flush replaces it.
        Log::Error("key-value store: " + path_ + " is unreadable (" + why +
                   ") and could not be moved aside (" + moved.Error() +
                   "); starting with no saved values, the next save replaces it");
    }
    return StoreOpenResult::Ok(std::move(result));
}

void KeyValueStore::Close() {
    // Needs the path, so it runs before the path is cleared. The values stay in memory and
    // readable after closing.
    Flush();
    path_.clear();
    failing_ = false;
}

// All or nothing: entries gather in a local map that replaces the stored one after the last check,
// and a failure returns false with the place and reason in `why`.
bool KeyValueStore::Load(const std::string& bytes, std::string& why) {
    Json doc;
    try {
        doc = Json::parse(bytes);
    } catch (const Json::exception& e) {
        why = e.what();
        return false;
    }
    if (!doc.is_object()) {
        why = "expected a JSON object at the top level";
        return false;
    }
    auto version = doc.find("version");
    // A version written as 1.0 is refused too, since the parser holds it as a float.
    if (version == doc.end() || !version->is_number_integer()) {
        why = "expected an integer \"version\"";
        return false;
    }
    if (*version != kFormatVersion) {
        why = "unsupported version " + version->dump() + " (this build reads version " +
              std::to_string(kFormatVersion) + ")";
        return false;
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        why = "expected an object \"values\"";
        return false;
    }

    std::map<std::string, Value, std::less<>> loaded;
    for (auto it = values->begin(); it != values->end(); ++it) {
        const Json& entry = it.value();
        const std::string where = "at values[" + Quoted(it.key()) + "]: ";
        // The shape of an entry is one tag and its value, such as {"int": 5}.
        if (!entry.is_object() || entry.size() != 1) {
            why = where + "expected an object with one member, \"int\", \"float\" or \"string\"";
            return false;
        }
        const std::string& tag = entry.begin().key();
        const Json& v = entry.begin().value();
        if (tag == kIntTag) {
            // Unsigned numbers are compared as unsigned: 18446744073709551615 read as int64_t
            // would become -1 and pass.
            bool fits =
                v.is_number_integer() &&
                (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t{INT32_MAX}
                                        : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX);
            if (!fits) {
                why = where + "\"int\" must be a whole number from " + std::to_string(INT32_MIN) + " to " +
                      std::to_string(INT32_MAX) + ", found " + v.dump();
                return false;
            }
            loaded.emplace(it.key(), static_cast<int32_t>(v.get<int64_t>()));
        } else if (tag == kFloatTag) {
            // NaN stands in for a value that is not a number, so the finite check below refuses
            // both. A whole number such as 3 is accepted as a float.
            double d = v.is_number() ? v.get<double>() : std::numeric_limits<double>::quiet_NaN();
            // The range is tested on the double, because narrowing one beyond float range is
            // undefined.
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                why = where + "\"float\" must be a finite number within float range, found " + v.dump();
                return false;
            }
            loaded.emplace(it.key(), static_cast<float>(d));
        } else if (tag == kStringTag) {
            if (!v.is_string()) {
                why = where + "\"string\" must be a string, found " + v.dump();
                return false;
            }
            loaded.emplace(it.key(), v.get<std::string>());
        } else {
            // An unknown tag fails the whole file; skipping the entry would let the next save
            // erase it.
            why = where + "unknown type " + Quoted(tag) + " (expected \"int\", \"float\" or \"string\")";
            return false;
        }
    }
    values_ = std::move(loaded);
    return true;
}

namespace {

// JSON string text: quote, backslash and control characters escaped, everything else (valid
// UTF-8, checked on the way in) as it is.
void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // With a signed char the bytes of multi-byte UTF-8 would be negative and pass the control
        // character test below.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Control characters without a short form get four hex digits, of which the last
                // two vary: 0x1f has high half 1 and low half f, giving 001f.
                if (u < 0x20) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Appends to the end without a temporary string. A double whose text comes out as "3" is written
// "3.0", while "1e+20" and integers stay as they are.
template <class T>
void AppendNumber(std::string& out, T value) {
    char digits[64];
    auto [end, ec] = ToChars(digits, digits + sizeof digits, value);
    (void)ec;  // 64 characters hold any int32 or double
    const std::string_view text(digits, static_cast<size_t>(end - digits));
    out += text;
    // A whole float keeps a fraction so the file reads as what it holds.
    if constexpr (std::is_floating_point_v<T>)
        if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

// The result refers to the kept buffer and holds until the next call. The map is sorted, so equal
// contents give identical bytes.
const std::string& KeyValueStore::Serialize() const {
    // Written by hand into one buffer kept between saves: the engine flushes every frame that
    // changed a value (each coin), and steady play must not allocate. The buffer grows only when
    // the store does.
    std::string& out = text_;
    out.clear();
    out += "{\n  \"version\": ";
    AppendNumber(out, kFormatVersion);
    out += ",\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values_) {
        // The separator goes before an entry, so no comma trails the last one.
        out += first ? "\n    " : ",\n    ";
        first = false;
        AppendJsonString(out, key);
        out += ": {\n      ";
        if (const auto* i = std::get_if<int32_t>(&value)) {
            AppendJsonString(out, kIntTag);
            out += ": ";
            AppendNumber(out, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            AppendJsonString(out, kFloatTag);
            out += ": ";
            // Widening is exact, and the double's shortest text reads back as the same float.
            AppendNumber(out, static_cast<double>(*f));
        } else {
            AppendJsonString(out, kStringTag);
            out += ": ";
            AppendJsonString(out, std::get<std::string>(value));
        }
        out += "\n    }";
    }
    // With no entries `first` is still true and the brace closes on the same line, as "values":
    // {}.
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

// Returns true when nothing is waiting to be saved. On failure the store stays dirty, so the next
// call tries again with the values of that moment.
bool KeyValueStore::Flush() {
    if (!dirty_) return true;
    if (!IsOpen()) return false;
    FileResult saved = DurableFile::ReplaceAtomically(path_, Serialize(), scratch_);
    if (!saved.IsOk()) {
        // Logged for the first failure of a run, since a retry may come every frame; the success
        // that ends the run is logged below.
        if (!failing_) Log::Error("key-value store: saving failed, will retry: " + saved.Error());
        failing_ = true;
        return false;
    }
    if (failing_) Log::Info("key-value store: saved " + path_ + " again");
    failing_ = false;
    dirty_ = false;
    return true;
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<StoredType> KeyValueStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Relies on StoredType listing its types in the order of Value's alternatives; reordering
    // either one breaks this cast.
    return static_cast<StoredType>(it->second.index());
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // No conversion between types: a key holding a float reads as the default here. GetFloat and
    // GetStringView treat other types the same way.
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

// The view points into the stored string or at the caller's default, so use it before that key is
// set or deleted or the store is reopened, and keep the default alive as long.
std::string_view KeyValueStore::GetStringView(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? std::string_view(*v) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return std::string(GetStringView(key, defaultValue));
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting the same value again leaves the store clean and saves a file write. A key that
        // held another type takes the new type.
        if (const auto* v = std::get_if<int32_t>(&it->second); v && *v == value) return;
        it->second = value;
    } else {
        // Checked for new keys alone: a key already in the map passed this test or came through
        // the JSON parser, which rejects invalid UTF-8.
        if (!IsValidUtf8(key)) {
            Log::Error("key-value store: refused a key that is not valid UTF-8 text");
            return;
        }
        values_.emplace(std::string(key), value);
    }
    dirty_ = true;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity, and Load rejects a whole file over one bad float. The key keeps
    // its earlier value, if it had one.
    if (!std::isfinite(value)) {
        Log::Error("key-value store: refused " + std::to_string(value) + " for key " + Quoted(key) +
                   ": only finite floats can be saved");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Compare bits, not values, so that 0.0 over -0.0 is a change.
        const auto* v = std::get_if<float>(&it->second);
        if (v && BitCast<uint32_t>(*v) == BitCast<uint32_t>(value)) return;
        it->second = value;
    } else {
        if (!IsValidUtf8(key)) {
            Log::Error("key-value store: refused a key that is not valid UTF-8 text");
            return;
        }
        values_.emplace(std::string(key), value);
    }
    dirty_ = true;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        auto* v = std::get_if<std::string>(&it->second);
        // Comes before the UTF-8 check because text equal to a stored value has already passed it.
        if (v && *v == value) return;
        // A refused value leaves the stored one as it was.
        if (!IsValidUtf8(value)) {
            Log::Error("key-value store: refused a value for key " + Quoted(key) +
                       " that is not valid UTF-8 text");
            return;
        }
        // Assigning into the string already there reuses its buffer.
        if (v)
            v->assign(value);
        else
            it->second = std::string(value);
    } else {
        if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
            Log::Error("key-value store: refused a key or value that is not valid UTF-8 text");
            return;
        }
        values_.emplace(std::string(key), std::string(value));
    }
    dirty_ = true;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key changes nothing, so it must not cause a save.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void KeyValueStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    // The file itself stays; the next Flush replaces it with one holding no values.
    dirty_ = true;
}

}  // namespace lh
