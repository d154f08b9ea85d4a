#pragma once
// The durable local outbox of analytics events: one JSON object per line, appended to numbered
// files in the save folder (analytics-000001.jsonl, ...), handed to a transport in order, with
// the delivery position kept in analytics-cursor.json so that a restart offers only what was not
// delivered yet.
//
// Size: a file is closed and the next one started once it would grow past `segmentBytes`;
// delivered files are removed; while all files together exceed `maxBytes` the oldest is dropped,
// delivered or not (a warning says how many events were lost). Files are 0600, the folder 0700.
//
// Durability: Append writes each line straight to the operating system, so it survives the
// process being killed right after; Sync flushes appended lines to disk and records the delivery
// position. Main thread only; one outbox per folder.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/IAnalyticsTransport.h"
#include "engine/store/DurableFile.h"

namespace lh {

struct OutboxSettings {
    /// Bytes per file before the next file is started. Typical event lines are 60-100 bytes.
    size_t segmentBytes = 64 * 1024;
    /// Bytes all files may hold together before the oldest is dropped; at least segmentBytes.
    size_t maxBytes = 512 * 1024;
};

class AnalyticsOutbox {
public:
    static constexpr const char* kCursorFileName = "analytics-cursor.json";

    AnalyticsOutbox() = default;
    /// Syncs and closes.
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    /// Opens the outbox in `directory` (made if needed) and finds what is left to deliver. A file
    /// torn by a crash mid-line gets its line ended, so that the fragment is skipped on delivery
    /// instead of gluing onto the next event. An unreadable delivery position is moved aside and
    /// logged, and every stored event is offered again (duplicates rather than losses). Fails only
    /// when the folder or the newest file cannot be made or opened; the outbox is then closed.
    FileResult Open(const std::string& directory, OutboxSettings settings = {});
    /// Syncs, then closes. Legal when not open.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Directory() const { return directory_; }

    /// Appends `line` (a one-line JSON object, without the newline). Returns false, with
    /// Log::Error, when the line holds a newline or the write failed; nothing is appended then.
    bool Append(std::string_view line);
    /// Offers undelivered lines to `transport`, oldest first, until it refuses one or none are
    /// left. A line that is not a JSON object is skipped with Log::Error naming the file and line
    /// number. Returns how many lines the transport accepted.
    int Deliver(IAnalyticsTransport& transport);
    /// Flushes appended lines to disk, records the delivery position and removes delivered
    /// files. Returns false (logged) on failure; the next Sync tries again.
    bool Sync();

    /// Lines stored and not yet delivered or skipped.
    size_t PendingLines() const { return pendingLines_; }
    /// The largest integer "seq" member among the lines found at Open (0 if none), so that a
    /// writer can continue its numbering.
    int64_t LastSequenceAtOpen() const { return lastSequence_; }
    /// The names of the event files now held, oldest first.
    std::deque<std::string> FileNames() const;

private:
    struct Segment {
        uint32_t number = 0;
        size_t bytes = 0;
        size_t lines = 0;
    };
    struct Cursor {
        uint32_t segment = 0;
        size_t offset = 0;  // bytes into the segment: the start of the next line to deliver
        size_t line = 1;    // 1-based number of that line, for messages
        bool operator==(const Cursor&) const = default;
    };

    FileResult LoadSegments(std::vector<std::string>& contents);
    std::optional<Cursor> ReadCursor();
    void PlaceCursor(const std::optional<Cursor>& stored, const std::vector<std::string>& contents);
    static int64_t FindLastSequence(const std::vector<std::string>& contents);
    std::string PathOf(uint32_t segment) const;
    FileResult StartSegment(uint32_t number);
    /// The line starting at `offset`, without its newline; valid until the next read.
    bool ReadLine(const Segment& segment, size_t offset, std::string_view& line);
    /// Drops the oldest files while all together exceed maxBytes.
    void DropOldestBeyondLimit();
    size_t TotalBytes() const;

    std::string directory_;
    OutboxSettings settings_;
    std::deque<Segment> segments_;  // ascending numbers; the last one is appended to
    int fd_ = -1;                   // the last segment, opened for appending
    int readFd_ = -1;               // the segment being delivered from
    uint32_t readSegment_ = 0;
    Cursor cursor_;
    Cursor savedCursor_;  // as recorded on disk
    bool unsyncedAppends_ = false;
    bool failing_ = false;
    bool cursorUnreadable_ = false;
    size_t pendingLines_ = 0;
    int64_t lastSequence_ = 0;
    bool delivering_ = false;
    std::string appendBuffer_;
    std::string readBuffer_;  // holds the line being delivered
};

}  // namespace lh
