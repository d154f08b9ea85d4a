#pragma once
// The persistent key-value store: 32-bit integers, floats and strings by key, kept in memory
// and saved as one JSON file in the save folder.
//
// Reads come from memory and allocate nothing, so game code may query the store whenever it
// needs a value instead of caching it. Writes only mark the store dirty; Flush saves it with an
// atomic replace (see DurableFile::ReplaceAtomically). The engine flushes at the end of every
// frame, when the application is paused or loses focus, and at exit, so a process killed at any
// moment loses at most the last frame's writes and never leaves a file that cannot be read.
//
// Each key holds one value of one type. A value read as another type than it was stored as
// gives the caller's default (an integer is not a float, a number is not a string), exactly as
// if the key were missing. Main thread only; one store per file (two stores on the same file
// overwrite each other's saves).
//
// File: {"version": 1, "values": {"coins": {"int": 120}, "volume": {"float": 0.5},
//        "name": {"string": "Ann"}}}, mode 0600.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/DurableFile.h"

namespace lh {

enum class StoredType { Int, Float, String };

/// What Open found when it could use the folder.
struct StoreOpened {
    /// Where an unreadable file was moved; empty when the file was read or was missing.
    std::string movedAsideTo;
};
/// A failure only when the folder could not be made; the store then keeps values in memory only.
using StoreOpenResult = Result<StoreOpened>;

class KeyValueStore {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kDefaultFileName = "prefs.json";
    /// A file larger than this is damaged (a game's few keys take a few hundred bytes): it is moved
    /// aside unread.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    /// The store the game uses: the current engine context's. It keeps values in memory only until
    /// the engine opens it on the save folder at start-up.
    static KeyValueStore& Main();

    KeyValueStore() = default;
    /// Flushes a dirty store (a failure is logged).
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Binds the store to `directory`/`fileName` and loads it, replacing what is in memory (a
    /// dirty store bound elsewhere is flushed there first). The folder is made (0700) if needed.
    /// A missing file gives an empty store. A file that cannot be read, does not parse or has
    /// the wrong shape or types is moved aside (kept for inspection), the store starts empty and
    /// Log::Error names the file, the reason and where it went. A temporary file left by a
    /// killed save is removed.
    StoreOpenResult Open(const std::string& directory, const std::string& fileName = kDefaultFileName);
    /// Flushes, then unbinds; the store keeps working in memory only.
    void Close();
    bool IsOpen() const { return !path_.empty(); }
    /// The file the store saves to; empty when not open.
    const std::string& Path() const { return path_; }

    /// Saves to disk if anything changed since the last save. Returns true when nothing unsaved
    /// remains (also when nothing had changed); false when the save failed, or when the store has
    /// changes but is not open and so has nowhere to save them. After a failure the store stays
    /// dirty, so the next Flush tries again; Log::Error reports the reason once per run of
    /// failures, not once per frame.
    bool Flush();
    /// Whether memory holds changes that the file does not.
    bool IsDirty() const { return dirty_; }

    bool HasKey(std::string_view key) const;
    /// The stored type of `key`, or nullopt when absent.
    std::optional<StoredType> TypeOf(std::string_view key) const;

    /// `defaultValue` when the key is missing or holds another type.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// As GetString without a copy: the view is valid until the next write or delete of `key`
    /// (or until `defaultValue` ends, when that is returned).
    std::string_view GetStringView(std::string_view key, std::string_view defaultValue = {}) const;

    /// Sets `key`, replacing a value of any type. Writing the value a key already holds (same
    /// type, same bits) changes nothing and does not mark the store dirty. Keys and strings must
    /// be valid UTF-8 (the file is JSON text); anything else is refused with Log::Error.
    void SetInt(std::string_view key, int32_t value);
    /// NaN and infinities have no JSON form: they are refused with Log::Error, the key unchanged.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// Removes `key` if present.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();
    size_t Size() const { return values_.size(); }

    /// The file's text for what memory holds, as Flush writes it.
    std::string ToText() const { return Serialize(); }
    /// Replaces what memory holds with the values of a file's text, as Open reads it; on a fault
    /// returns false with the reason in `why` and changes nothing. The binding and the dirty flag
    /// are left alone (the fuzz driver and format tests read text without a file).
    bool FromText(const std::string& text, std::string& why) { return Load(text, why); }

private:
    using Value = std::variant<int32_t, float, std::string>;  // in StoredType's order
    bool Load(const std::string& bytes, std::string& why);
    /// The file's text, in `text_`.
    const std::string& Serialize() const;

    std::map<std::string, Value, std::less<>> values_;
    std::string path_;
    bool dirty_ = false;
    bool failing_ = false;  // the last Flush failed and said so
    // Kept between flushes so that saving reuses their buffers.
    mutable std::string text_;
    DurableFile::ReplaceScratch scratch_;
};

}  // namespace lh
