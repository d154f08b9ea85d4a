/*
 * Stores event lines in numbered append-only files and hands them to a transport in order. Open
 * rebuilds the state from disk: the segment list, the cursor and the count of pending lines, which
 * the other methods then keep in step. Append writes through fd_ to the last segment, while
 * Deliver reads through readFd_ from the segment the cursor names. Deliver moves the cursor in
 * memory only. Sync writes it to disk, and a delivered file is removed only once the saved
 * position has passed it.
 */
#include "engine/analytics/AnalyticsOutbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"

namespace lh {

namespace {

using Json = nlohmann::json;

// PathOf spells the same prefix and suffix out in its format string, so the two must change
// together, or Open would not find the files written.
constexpr std::string_view kSegmentPrefix = "analytics-";
constexpr std::string_view kSegmentSuffix = ".jsonl";
// ReadCursor takes any other version for unreadable, so raising this makes every stored event be
// offered again after an update.
constexpr int kCursorVersion = 1;
constexpr size_t kReadChunk = 4096;

// "analytics-000042.jsonl" -> 42; anything else (the cursor, moved-aside files) -> false.
bool ParseSegmentName(std::string_view name, uint32_t& number) {
    // At least one digit must remain between the 10 characters of the prefix and the 6 of the
    // suffix.
    if (name.size() <= kSegmentPrefix.size() + kSegmentSuffix.size()) return false;
    if (!name.starts_with(kSegmentPrefix) || !name.ends_with(kSegmentSuffix)) return false;
    std::string_view digits =
        name.substr(kSegmentPrefix.size(), name.size() - kSegmentPrefix.size() - kSegmentSuffix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // from_chars fails on a number too large for uint32_t. Zero is refused because numbering
    // starts at 1 and Open uses segment 0 to mean "nothing valid saved".
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return ec == std::errc() && end == digits.data() + digits.size() && number > 0;
}

// Why `line` is not a JSON object, or empty when it is one.
std::string ObjectLineProblem(std::string_view line) {
    if (line.empty()) return "empty line";
    // The throwing parse is used here because its message ends up in the log; SequenceOf needs no
    // reason and parses without exceptions.
    try {
        Json j = Json::parse(line);
        if (!j.is_object()) return "not a JSON object";
    } catch (const Json::exception& e) {
        return e.what();
    }
    return {};
}

// The "seq" of a well-formed line, or -1.
int64_t SequenceOf(std::string_view line) {
    // With exceptions off, bad input yields a discarded value, which is not an object and so gives
    // -1 below.
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_object()) return -1;
    auto it = j.find("seq");
    if (it == j.end() || !it->is_number_integer()) return -1;
    return it->get<int64_t>();
}

// write may take only part of the bytes, so the rest is offered again until none is left. On
// failure errno is still that of the write, and part of the bytes may already be in the file.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

AnalyticsOutbox::~AnalyticsOutbox() { Close(); }

std::string AnalyticsOutbox::PathOf(uint32_t segment) const {
    char name[40];
    // Six digits is a minimum width: 42 gives 000042, and numbers above 999999 simply get longer.
    // Even ten digits fit in the buffer.
    std::snprintf(name, sizeof name, "analytics-%06u.jsonl", static_cast<unsigned>(segment));
    return directory_ + "/" + name;
}

std::deque<std::string> AnalyticsOutbox::FileNames() const {
    std::deque<std::string> names;
    for (const Segment& s : segments_)
        names.push_back(std::filesystem::path(PathOf(s.number)).filename().string());
    return names;
}

size_t AnalyticsOutbox::TotalBytes() const {
    size_t total = 0;
    for (const Segment& s : segments_) total += s.bytes;
    return total;
}

FileResult AnalyticsOutbox::Open(const std::string& directory, OutboxSettings settings) {
    // Reopening is allowed: the previous folder is synced and released before any state is
    // replaced.
    Close();
    settings_ = settings;
    // A segmentBytes of 0 becomes 1, and maxBytes is raised to at least one segment: 4096 and 1000
    // become 4096 and 4096.
    settings_.segmentBytes = std::max<size_t>(settings_.segmentBytes, 1);
    settings_.maxBytes = std::max(settings_.maxBytes, settings_.segmentBytes);
    if (FileResult made = DurableFile::CreatePrivateDirectories(directory); !made.ok()) return made;
    directory_ = directory;
    ::unlink((directory_ + "/" + kCursorFileName + ".tmp").c_str());  // from a save killed before its rename

    // Contents are kept only while opening, to place the cursor and count what is pending.
    std::vector<std::string> contents;
    if (FileResult loaded = LoadSegments(contents); !loaded.ok()) {
        Close();
        return loaded;
    }
    std::optional<Cursor> stored = ReadCursor();
    if (segments_.empty()) {
        // With no files left, numbering resumes at the file the stored position names. Starting
        // lower would leave that position pointing past every file until the next save. A stored 0
        // becomes 1, since ParseSegmentName refuses 0.
        const uint32_t first = std::max<uint32_t>(1, stored ? stored->segment : 1);
        cursor_ = Cursor{first, 0, 1};
        if (FileResult started = StartSegment(first); !started.ok()) {
            Close();
            return started;
        }
    } else {
        PlaceCursor(stored, contents);
        const std::string last = PathOf(segments_.back().number);
        fd_ = ::open(last.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd_ < 0) {
            FileResult r{DurableFile::SystemError("cannot open " + last + " for appending", errno)};
            Close();
            return r;
        }
    }
    // A position that matches the one on disk needs no save; a repaired or unreadable one does.
    const bool matchesDisk =
        stored ? stored->segment == cursor_.segment && stored->offset == cursor_.offset : !cursorUnreadable_;
    // No real cursor equals all zeros, as segments and lines count from 1, so the next Sync sees a
    // difference and writes the position.
    savedCursor_ = matchesDisk ? cursor_ : Cursor{0, 0, 0};

    pendingLines_ = 0;
    for (size_t i = 0; i < contents.size(); ++i) {
        const Segment& s = segments_[i];
        if (s.number > cursor_.segment) pendingLines_ += s.lines;
        if (s.number == cursor_.segment) pendingLines_ += s.lines - (cursor_.line - 1);
    }
    lastSequence_ = FindLastSequence(contents);
    // Must follow the count, because dropping lowers pendingLines_ and pops segments_, which the
    // loop above indexes together with contents. It matters when maxBytes is smaller than in the
    // previous run.
    DropOldestBeyondLimit();
    return {};
}

FileResult AnalyticsOutbox::LoadSegments(std::vector<std::string>& contents) {
    std::vector<uint32_t> numbers;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
        uint32_t n = 0;
        if (ParseSegmentName(entry.path().filename().string(), n)) numbers.push_back(n);
    }
    if (ec) return {DurableFile::SystemError("cannot list " + directory_, ec.value())};
    // Directory order is unspecified, while the rest of the class relies on ascending numbers.
    std::sort(numbers.begin(), numbers.end());

    for (uint32_t n : numbers) {
        const std::string path = PathOf(n);
        // No segment grows past segmentBytes by more than a line, and all together stay within
        // maxBytes: one well past that is damaged and is not read into memory.
        FileReadResult read = DurableFile::ReadWholeFile(path, settings_.maxBytes + settings_.segmentBytes);
        if (!read.ok()) {
            std::string movedTo;
            (void)DurableFile::MoveAside(path, movedTo);
            Log::Error("analytics outbox: " + read.error + "; its events are lost" +
                       (movedTo.empty() ? std::string() : ", the file was moved aside to " + movedTo));
            // Neither segments_ nor contents gets an entry, so their indexes stay aligned. The
            // numbers may now have a gap, which is why lookups search for the first number not
            // below the wanted one.
            continue;
        }
        // A name such as analytics-42.jsonl also parses to 42, but PathOf pads the number, so the
        // padded path need not exist.
        if (!read.exists) continue;
        if (!read.bytes.empty() && read.bytes.back() != '\n') {
            // The process died mid-line. Ending the line keeps the fragment a line of its own,
            // skipped on delivery, instead of the prefix of the next event.
            int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd < 0 || !WriteAll(fd, "\n"))
                Log::Error("analytics outbox: " +
                           DurableFile::SystemError("cannot end the torn last line of " + path, errno));
            if (fd >= 0) ::close(fd);
            read.bytes += '\n';
        }
        if (FileResult tightened = DurableFile::MakeOwnerOnly(path); !tightened.ok())
            Log::Warning("analytics outbox: " + tightened.error);
        // The text is empty or ends in a newline by now, so counting newlines counts lines, a torn
        // fragment included.
        const auto lines = static_cast<size_t>(std::count(read.bytes.begin(), read.bytes.end(), '\n'));
        segments_.push_back(Segment{n, read.bytes.size(), lines});
        contents.push_back(std::move(read.bytes));
    }
    return {};
}

std::optional<AnalyticsOutbox::Cursor> AnalyticsOutbox::ReadCursor() {
    // Set only for a file that exists but cannot be used. A missing file leaves it false, and Open
    // then takes the starting position as needing no save.
    cursorUnreadable_ = false;
    const std::string path = directory_ + "/" + kCursorFileName;
    FileReadResult read = DurableFile::ReadWholeFile(path, 4096);  // a few dozen bytes when sound
    if (!read.exists) return std::nullopt;
    std::string why = read.error;
    if (read.ok()) {
        Json j = Json::parse(read.bytes, nullptr, false);
        auto file = j.is_object() ? j.find("file") : j.end();
        auto offset = j.is_object() ? j.find("offset") : j.end();
        // Only unsigned integers pass, so negative or fractional values are refused. The upper
        // bound stops a silent narrowing, where 4294967297 would turn into file 1. The line number
        // is not stored; PlaceCursor counts it.
        if (j.is_object() && j.value("version", 0) == kCursorVersion && file != j.end() &&
            offset != j.end() && file->is_number_unsigned() && offset->is_number_unsigned() &&
            file->get<uint64_t>() <= std::numeric_limits<uint32_t>::max())
            return Cursor{file->get<uint32_t>(), offset->get<size_t>(), 1};
        why = "expected {\"version\": 1, \"file\": <number>, \"offset\": <bytes>}";
    }
    // Tells Open that the disk holds no usable position, so the next Sync writes one even if the
    // cursor has not moved.
    cursorUnreadable_ = true;
    std::string movedTo;
    (void)DurableFile::MoveAside(path, movedTo);
    Log::Error("analytics outbox: delivery position " + path + " is unreadable (" + why +
               "); every stored event will be offered again" +
               (movedTo.empty() ? std::string() : "; the file was moved aside to " + movedTo));
    return std::nullopt;
}

void AnalyticsOutbox::PlaceCursor(const std::optional<Cursor>& stored,
                                  const std::vector<std::string>& contents) {
    // Anything doubtful moves the cursor back, never forward: offering an event twice is better
    // than losing it.
    cursor_ = Cursor{segments_.front().number, 0, 1};
    if (!stored) return;
    const std::string where = "analytics outbox: delivery position " + directory_ + "/" + kCursorFileName;
    // Finds the first file at or after the stored one: a stored 4 with files 5 and 6 left gives
    // the start of 5.
    auto it = std::find_if(segments_.begin(), segments_.end(),
                           [&](const Segment& s) { return s.number >= stored->segment; });
    if (it == segments_.end()) {
        Log::Error(where + " names file " + std::to_string(stored->segment) +
                   ", newer than any stored; every stored event will be offered again");
        return;
    }
    if (it->number > stored->segment) {
        cursor_ = Cursor{it->number, 0, 1};  // its file was removed after delivery
        return;
    }
    const std::string& bytes = contents[static_cast<size_t>(it - segments_.begin())];
    size_t offset = stored->offset;
    // An offset equal to the size is valid and means that the whole file was delivered.
    if (offset > bytes.size()) {
        Log::Error(where + " lies beyond the end of " + PathOf(it->number) +
                   "; its events will be offered again");
        offset = 0;
    } else if (offset > 0 && bytes[offset - 1] != '\n') {
        Log::Error(where + " lies inside a line of " + PathOf(it->number) +
                   "; that line will be offered again");
        // Goes back to the start of the line. In "aa\nbbbb\n" offset 5 lies inside the second
        // line; the newline before it is at 2, so the offset becomes 3.
        offset = bytes.rfind('\n', offset - 1);
        offset = offset == std::string::npos ? 0 : offset + 1;
    }
    const auto before = std::count(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(offset), '\n');
    cursor_ = Cursor{it->number, offset, static_cast<size_t>(before) + 1};
}

int64_t AnalyticsOutbox::FindLastSequence(const std::vector<std::string>& contents) {
    // From the newest line back, the first well-formed one tells.
    for (size_t i = contents.size(); i-- > 0;) {
        std::string_view text = contents[i];
        // At the top of each turn the text ends in a newline. "x\ny\n" yields "y" first, then
        // shrinks to "x\n". Fragments and lines without a positive "seq" are passed over.
        while (!text.empty()) {
            text.remove_suffix(1);  // the newline ending the last line left
            size_t start = text.rfind('\n');
            start = start == std::string_view::npos ? 0 : start + 1;
            if (int64_t seq = SequenceOf(text.substr(start)); seq > 0) return seq;
            text = text.substr(0, start);
        }
    }
    return 0;
}

FileResult AnalyticsOutbox::StartSegment(uint32_t number) {
    const std::string path = PathOf(number);
    // O_EXCL makes an existing file an error, since the new segment is recorded with 0 bytes and 0
    // lines. Creation comes before fd_ is touched, so after a failure Append can go on with the
    // current file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return {DurableFile::SystemError("cannot create " + path, errno)};
    (void)::fchmod(fd, 0600);
    if (fd_ >= 0) {
        // The finished file is flushed before the next one exists, so files fill in order.
        if (unsyncedAppends_) (void)::fdatasync(fd_);
        ::close(fd_);
    }
    fd_ = fd;
    unsyncedAppends_ = false;
    segments_.push_back(Segment{number, 0, 0});
    // Makes the new file's directory entry durable; flushing the file alone need not do that. The
    // file is usable either way, so a failure is only a warning.
    if (FileResult synced = DurableFile::SyncDirectory(directory_); !synced.ok())
        Log::Warning("analytics outbox: " + synced.error);
    return {};
}

void AnalyticsOutbox::Close() {
    // Sync needs directory_, segments_ and cursor_, so it runs before they are cleared. After a
    // failed Open there is no descriptor, and nothing is synced.
    if (fd_ >= 0) {
        (void)Sync();
        ::close(fd_);
        fd_ = -1;
    }
    if (readFd_ >= 0) ::close(readFd_);
    readFd_ = -1;
    segments_.clear();
    directory_.clear();
    pendingLines_ = 0;
    unsyncedAppends_ = false;
    failing_ = false;
}

void AnalyticsOutbox::DropOldestBeyondLimit() {
    // The last segment is spared whatever its size, because fd_ is appending to it.
    while (segments_.size() > 1 && TotalBytes() > settings_.maxBytes) {
        // A copy, since the entry is popped before its numbers are used for the path and the
        // warning.
        const Segment oldest = segments_.front();
        size_t undelivered = 0;
        if (cursor_.segment <= oldest.number) {
            undelivered = cursor_.segment == oldest.number ? oldest.lines - (cursor_.line - 1) : oldest.lines;
            cursor_ = Cursor{segments_[1].number, 0, 1};
        }
        pendingLines_ -= undelivered;
        if (readSegment_ == oldest.number && readFd_ >= 0) {
            ::close(readFd_);
            readFd_ = -1;
        }
        segments_.pop_front();
        const std::string path = PathOf(oldest.number);
        // A file already gone counts as removed. One that cannot be removed is forgotten for this
        // run, but the next Open will list it again.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            Log::Warning("analytics outbox: " + DurableFile::SystemError("cannot remove " + path, errno));
        if (undelivered > 0)
            Log::Warning("analytics outbox: full (" + std::to_string(settings_.maxBytes) +
                         " bytes); dropped " + std::to_string(undelivered) + " undelivered events with " +
                         path);
    }
}

bool AnalyticsOutbox::Append(std::string_view line) {
    if (!IsOpen()) {
        Log::Error("analytics outbox: Append before Open");
        return false;
    }
    // A line break would turn one event into two lines, and the line counts and the cursor would
    // no longer match the events.
    if (line.find('\n') != std::string_view::npos) {
        Log::Error("analytics outbox: refused an event line with a line break in it");
        return false;
    }
    const size_t size = line.size() + 1;
    // With segmentBytes at 100 and 80 bytes in the file, a 19-byte line makes exactly 100 and
    // stays, while a 20-byte line starts a new file. An empty file takes a line of any length, so
    // an oversized one does not leave empty files behind.
    if (segments_.back().bytes > 0 && segments_.back().bytes + size > settings_.segmentBytes) {
        if (FileResult started = StartSegment(segments_.back().number + 1); !started.ok())
            Log::Error("analytics outbox: " + started.error + "; appending to the current file instead");
    }
    // Taken after the possible StartSegment, so that it names the file fd_ now writes to.
    Segment& active = segments_.back();
    appendBuffer_.assign(line);
    appendBuffer_ += '\n';  // one write per line, so that a kill cannot split it from its newline
    if (!WriteAll(fd_, appendBuffer_)) {
        // Saved at once, because ftruncate may overwrite errno before the message is built.
        int err = errno;
        // Take back a partial line so that the file stays whole lines.
        (void)::ftruncate(fd_, static_cast<off_t>(active.bytes));
        Log::Error("analytics outbox: " +
                   DurableFile::SystemError("cannot append to " + PathOf(active.number), err));
        return false;
    }
    // The size grows only after a complete write, so it always marks the end of the last whole
    // line, which is where a failed append truncates to.
    active.bytes += size;
    active.lines += 1;
    pendingLines_ += 1;
    unsyncedAppends_ = true;
    // Only after the write, so that the newest file is never left empty by a drop: its last line
    // is where the next run finds the sequence number to continue from.
    DropOldestBeyondLimit();
    return true;
}

bool AnalyticsOutbox::ReadLine(const Segment& segment, size_t offset, std::string_view& line) {
    // The descriptor is kept between calls, so successive lines of one file need a single open. If
    // opening fails it stays negative, and the next call tries again.
    if (readFd_ < 0 || readSegment_ != segment.number) {
        if (readFd_ >= 0) ::close(readFd_);
        readSegment_ = segment.number;
        readFd_ = ::open(PathOf(segment.number).c_str(), O_RDONLY | O_CLOEXEC);
        if (readFd_ < 0) return false;
    }
    readBuffer_.clear();
    size_t pos = offset;
    // Reads chunk by chunk until a newline turns up; typical lines fit in the first chunk. The
    // recorded size bounds the reading.
    while (pos < segment.bytes) {
        const size_t want = std::min(kReadChunk, segment.bytes - pos);
        const size_t have = readBuffer_.size();
        readBuffer_.resize(have + want);
        ssize_t n = ::pread(readFd_, readBuffer_.data() + have, want, static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR) {
            // Undoes the growth, or the retry would append after a run of zero bytes.
            readBuffer_.resize(have);
            continue;
        }
        if (n <= 0) return false;  // an error, or the file is shorter than it was
        readBuffer_.resize(have + static_cast<size_t>(n));
        // Earlier chunks held no newline, so only the new bytes are searched.
        if (size_t nl = readBuffer_.find('\n', have); nl != std::string::npos) {
            line = std::string_view(readBuffer_).substr(0, nl);
            return true;
        }
        pos += static_cast<size_t>(n);
    }
    line = readBuffer_;  // no line end before the file's end: Open guarantees one, so this is damage
    return true;
}

int AnalyticsOutbox::Deliver(IAnalyticsTransport& transport) {
    // A transport that records an event while taking one (through the client) must not start a
    // second delivery pass: the outer pass owns the cursor and delivers the new line in turn.
    if (delivering_) return 0;
    delivering_ = true;
    int delivered = 0;
    while (IsOpen() && pendingLines_ > 0) {
        // The cursor's file may be missing; delivery then goes on at the start of the next one
        // held.
        auto it = std::find_if(segments_.begin(), segments_.end(),
                               [&](const Segment& s) { return s.number >= cursor_.segment; });
        if (it == segments_.end()) break;
        if (it->number != cursor_.segment) cursor_ = Cursor{it->number, 0, 1};
        // A finished file hands over to the next. In the newest file the cursor stays at the end,
        // which is exactly where the next appended line will begin.
        if (cursor_.offset >= it->bytes) {
            if (std::next(it) == segments_.end()) break;
            cursor_ = Cursor{std::next(it)->number, 0, 1};
            continue;
        }
        std::string_view line;
        if (!ReadLine(*it, cursor_.offset, line)) {
            // The flag is shared with Sync: only the first of a run of failures is logged, until a
            // Sync succeeds.
            if (!failing_)
                Log::Error("analytics outbox: " +
                           DurableFile::SystemError("cannot read " + PathOf(it->number), errno) +
                           "; will retry");
            failing_ = true;
            break;
        }
        if (std::string problem = ObjectLineProblem(line); !problem.empty()) {
            Log::Error("analytics outbox: " + PathOf(it->number) + " line " + std::to_string(cursor_.line) +
                       ": skipped, " + problem);
        } else if (!transport.Deliver(line)) {
            // The cursor has not moved, so the next call offers the same line again.
            break;
        } else {
            ++delivered;
        }
        // Reached for accepted and for skipped lines, so a bad line cannot block those behind it.
        // The extra byte is the newline: a 70-byte line at offset 0 puts the next one at 71.
        cursor_.offset += line.size() + 1;
        cursor_.line += 1;
        pendingLines_ -= 1;
    }
    delivering_ = false;
    return delivered;
}

bool AnalyticsOutbox::Sync() {
    if (!IsOpen()) return false;
    std::string error;
    // Lines are flushed before the position is saved, so the saved position does not point past
    // data that is on disk. If the flush fails, the save below is skipped.
    if (unsyncedAppends_) {
        if (::fdatasync(fd_) == 0)
            unsyncedAppends_ = false;
        else
            error = DurableFile::SystemError("cannot flush " + PathOf(segments_.back().number) + " to disk",
                                             errno);
    }
    // An unmoved cursor costs no file write.
    if (error.empty() && !(cursor_ == savedCursor_)) {
        Json j = {{"version", kCursorVersion}, {"file", cursor_.segment}, {"offset", cursor_.offset}};
        FileResult saved =
            DurableFile::ReplaceAtomically(directory_ + "/" + kCursorFileName, j.dump() + "\n");
        // savedCursor_ follows only a successful save, and the removal below goes by it rather
        // than by cursor_. After a failure, files that a restart would still need are therefore
        // kept.
        if (saved.ok())
            savedCursor_ = cursor_;
        else
            error = saved.error;
    }
    // Files before the saved position are delivered. The newest file stays (it is appended to),
    // and so does the newest one with lines in it, which carries the last sequence number.
    auto laterHasLines = [&] {
        // If file 1 has ten lines and file 2 is empty, file 1 stays even when the saved position
        // is in file 2; otherwise the next Open would find no sequence number and report 0.
        return std::any_of(segments_.begin() + 1, segments_.end(),
                           [](const Segment& s) { return s.lines > 0; });
    };
    while (segments_.size() > 1 && segments_.front().number < savedCursor_.segment && laterHasLines()) {
        const std::string path = PathOf(segments_.front().number);
        if (readSegment_ == segments_.front().number && readFd_ >= 0) {
            ::close(readFd_);
            readFd_ = -1;
        }
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            Log::Warning("analytics outbox: " +
                         DurableFile::SystemError("cannot remove delivered " + path, errno));
        segments_.pop_front();
    }
    if (!error.empty()) {
        // Logged once per run of failures, so that repeated calls do not flood the log.
        if (!failing_) Log::Error("analytics outbox: " + error + "; will retry");
        failing_ = true;
        return false;
    }
    failing_ = false;
    return true;
}

}  // namespace lh
