/*
 * Tests the on-disk queue of event lines below the analytics client: Append adds lines to numbered
 * .jsonl files, Deliver offers them in order to a transport, and a separate cursor file records
 * how far delivery got. Damage to either kind of file is written by hand and the outbox reopened
 * on it, to see what is skipped, offered again or logged. Lines of one fixed length make byte
 * offsets and file sizes simple to work out. Sync and closing put the position on disk; Sync also
 * removes files already delivered.
 */
#include "engine/analytics/AnalyticsOutbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/analytics/RecordingAnalyticsTransport.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A line of exactly 63 characters (64 bytes with its newline) carrying `n`.
std::string FixedLine(int n) {
    // With n = 1 the opening text takes 16 characters, so 63 - 16 - 2 = 45 x's are added and the
    // last two characters close the object. With n = 100 it is 43, and the total stays 63.
    std::string line = "{\"seq\":" + std::to_string(n) + ",\"pad\":\"";
    line += std::string(63 - line.size() - 2, 'x');
    line += "\"}";
    return line;
}

// Counts the event files alone; the cursor file has another extension and is outside the size
// bound.
size_t BytesOnDisk(const std::string& dir) {
    size_t total = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".jsonl") total += static_cast<size_t>(e.file_size());
    return total;
}

TEST(AnalyticsOutbox, CorruptedLinesAreSkippedWithTheirFileAndLineNamed) {
    TempDir dir;
    const std::string file = dir.Write("analytics-000001.jsonl",
                                       "{\"seq\":1,\"id\":\"a\"}\n"
                                       "garbage\n"
                                       "[1,2]\n"
                                       "\n"
                                       "{\"seq\":4,\"id\":\"b\"}\n"
                                       "{\"seq\":5,\"ev");  // torn by a crash mid-write
    CapturingLogSink log;
    AnalyticsOutbox outbox;
    ASSERT_TRUE(outbox.Open(dir.Path()).IsOk());
    // Pending counts lines as stored, sound or not, and includes the fragment without a newline.
    // They are parsed for delivery later.
    EXPECT_EQ(outbox.PendingLines(), 6u);
    EXPECT_EQ(outbox.LastSequenceAtOpen(), 4);

    // An event appended after the torn fragment must stay a line of its own.
    ASSERT_TRUE(outbox.Append("{\"seq\":5,\"id\":\"c\"}"));
    // A line break inside the text would split one event into two broken lines, so it is refused
    // before anything is stored.
    EXPECT_FALSE(outbox.Append("{\"seq\":6,\n\"id\":\"d\"}"));
    EXPECT_EQ(log.Count(LogLevel::Error, "line break"), 1);

    RecordingAnalyticsTransport transport;
    // The result counts lines the transport took: 1, 4 and 5. Skipped lines are not in it, but the
    // position still moves past them.
    EXPECT_EQ(outbox.Deliver(transport), 3);
    EXPECT_EQ(transport.Lines(),
              (std::vector<std::string>{"{\"seq\":1,\"id\":\"a\"}", "{\"seq\":4,\"id\":\"b\"}",
                                        "{\"seq\":5,\"id\":\"c\"}"}));
    EXPECT_EQ(outbox.PendingLines(), 0u);
    for (int line : {2, 3, 4, 6}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(log.Count(LogLevel::Error, file + " line " + std::to_string(line) + ": skipped"), 1);
    }
    // Four skipped lines and the one refused append.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

TEST(AnalyticsOutbox, DeliveryStopsAtARefusalAndResumesInOrder) {
    TempDir dir;
    AnalyticsOutbox outbox;
    ASSERT_TRUE(outbox.Open(dir.Path()).IsOk());
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(outbox.Append(FixedLine(n)));
    RecordingAnalyticsTransport transport;
    transport.SetRefusing(true);
    EXPECT_EQ(outbox.Deliver(transport), 0);
    EXPECT_EQ(transport.Calls(), 1);  // one offer, then it stops asking
    EXPECT_EQ(outbox.PendingLines(), 3u);
    transport.SetRefusing(false);
    EXPECT_EQ(outbox.Deliver(transport), 3);
    EXPECT_EQ(transport.Lines(), (std::vector<std::string>{FixedLine(1), FixedLine(2), FixedLine(3)}));
    EXPECT_EQ(outbox.Deliver(transport), 0);
    EXPECT_EQ(transport.Calls(), 4);  // one refused, three taken, none once nothing is left
}

TEST(AnalyticsOutbox, ADeliveryPositionOnDiskSurvivesAReopen) {
    TempDir dir;
    RecordingAnalyticsTransport transport;
    {
        AnalyticsOutbox outbox;
        ASSERT_TRUE(outbox.Open(dir.Path()).IsOk());
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(outbox.Append(FixedLine(n)));
        // Three lines are delivered and two more appended after that, so the saved position must
        // fall in the middle of the file.
        ASSERT_EQ(outbox.Deliver(transport), 3);
        ASSERT_TRUE(outbox.Append(FixedLine(4)));
        ASSERT_TRUE(outbox.Append(FixedLine(5)));
    }  // closing syncs
    AnalyticsOutbox outbox;
    ASSERT_TRUE(outbox.Open(dir.Path()).IsOk());
    EXPECT_EQ(outbox.PendingLines(), 2u);
    // Read from all stored lines, delivered or not, so new events never reuse a number.
    EXPECT_EQ(outbox.LastSequenceAtOpen(), 5);
    // Forgets the first three lines, so the check below sees only what came after the reopen.
    transport.Clear();
    EXPECT_EQ(outbox.Deliver(transport), 2);
    EXPECT_EQ(transport.Lines(), (std::vector<std::string>{FixedLine(4), FixedLine(5)}));
}

TEST(AnalyticsOutbox, ADamagedDeliveryPositionOffersEventsAgainRatherThanLosingThem) {
    struct Case {
        const char* name;
        std::string cursor;
        size_t pending;  // of the five lines stored, how many are offered after the reopen
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"not json", "{\"version\":1,\"fi", 5, "is unreadable"},
        {"wrong shape", "{\"version\":1,\"file\":\"one\",\"offset\":0}", 5, "is unreadable"},
        {"inside a line", "{\"version\":1,\"file\":1,\"offset\":200}", 2,
         "lies inside a line"},  // line 4 again
        {"beyond the end", "{\"version\":1,\"file\":1,\"offset\":9999}", 5, "beyond the end"},
        {"a newer file", "{\"version\":1,\"file\":7,\"offset\":0}", 5, "newer than any stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            AnalyticsOutbox outbox;
            ASSERT_TRUE(outbox.Open(dir.Path()).IsOk());
            for (int n = 1; n <= 5; ++n) ASSERT_TRUE(outbox.Append(FixedLine(n)));
        }
        // Written after the first outbox has closed, or its closing save would replace the damaged
        // position.
        const std::string cursorPath = dir.Write(AnalyticsOutbox::kCursorFileName, c.cursor);
        CapturingLogSink log;
        AnalyticsOutbox outbox;
        ASSERT_TRUE(outbox.Open(dir.Path()).IsOk());
        EXPECT_EQ(outbox.PendingLines(), c.pending);
        EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1);
        // The error names the cursor file by its full path, just once per damaged position.
        EXPECT_EQ(log.Count(LogLevel::Error, cursorPath), 1);
        RecordingAnalyticsTransport transport;
        EXPECT_EQ(outbox.Deliver(transport), static_cast<int>(c.pending));
        ASSERT_FALSE(transport.Lines().empty());
        EXPECT_EQ(transport.Lines().back(), FixedLine(5));
        // The repaired position is saved: a reopen offers nothing more.
        ASSERT_TRUE(outbox.Sync());
        // The same object is closed and opened again, so the count below comes from disk.
        outbox.Close();
        ASSERT_TRUE(outbox.Open(dir.Path()).IsOk());
        EXPECT_EQ(outbox.PendingLines(), 0u);
    }
}

TEST(AnalyticsOutbox, RotatesFilesAndDropsTheOldestBeyondItsBound) {
    // 64-byte lines: four fill a 256-byte file, and 1024 bytes hold four files.
    TempDir dir;
    CapturingLogSink log;
    AnalyticsOutbox outbox;
    ASSERT_TRUE(outbox.Open(dir.Path(), OutboxSettings{256, 1024}).IsOk());
    for (int n = 1; n <= 100; ++n) {
        ASSERT_TRUE(outbox.Append(FixedLine(n)));
        ASSERT_LE(BytesOnDisk(dir.Path()), 1024u) << "after line " << n;
    }
    // Line 97 opened file 25 while files 21-24 were full (1088 bytes), so file 21 went; lines
    // 85-100 remain. Each of files 1-21 was dropped with a warning.
    EXPECT_EQ(outbox.PendingLines(), 16u);
    EXPECT_EQ(outbox.FileNames(),
              (std::deque<std::string>{"analytics-000022.jsonl", "analytics-000023.jsonl",
                                       "analytics-000024.jsonl", "analytics-000025.jsonl"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "dropped 4 undelivered events"), 21);

    RecordingAnalyticsTransport transport;
    EXPECT_EQ(outbox.Deliver(transport), 16);
    ASSERT_EQ(transport.Lines().size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(transport.Lines()[static_cast<size_t>(i)], FixedLine(85 + i));

    // Once the position is saved, delivered files go; the newest stays to be appended to.
    ASSERT_TRUE(outbox.Sync());
    // File 25 is full and delivered as well, yet it stays because it is the newest.
    EXPECT_EQ(outbox.FileNames(), std::deque<std::string>{"analytics-000025.jsonl"});
    std::vector<std::string> onDisk;
    for (const auto& e : fs::directory_iterator(dir.Path())) onDisk.push_back(e.path().filename().string());
    // A directory lists its entries in no fixed order, so they are sorted before the comparison.
    std::sort(onDisk.begin(), onDisk.end());
    EXPECT_EQ(onDisk, (std::vector<std::string>{"analytics-000025.jsonl", AnalyticsOutbox::kCursorFileName}));
}

}  // namespace
}  // namespace lh
