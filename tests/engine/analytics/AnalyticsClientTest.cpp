/*
 * Exercises the analytics client from both ends: events go in through SendProgressionEvent, and
 * the exact text lines that reach a transport come out. An event is numbered and kept in an outbox
 * on disk, and it is offered to the transport only once the outbox is open, a transport is set and
 * Initialize has run; the tests vary the order of those calls. Two tests fork a child and kill it,
 * so that the parent sees what a dead process left on disk. The remaining tests cover the tracking
 * question, where a prompt holds the client's callback and listeners wait for its answer. The
 * platform is process-wide state, so the fixture puts it back after each test.
 */
#include "engine/analytics/AnalyticsClient.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/RecordingAnalyticsTransport.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Lines = std::vector<std::string>;

// Builds the expected line by hand, because the tests compare whole strings: a change in key order
// or spacing in the client's output fails them.
std::string Line(int seq, const char* status, const char* id) {
    return "{\"seq\":" + std::to_string(seq) + ",\"event\":\"progression\",\"status\":\"" + status +
           "\",\"id\":\"" + id + "\"}";
}
// Reopens the object by dropping its closing brace, then adds the score: Line(2, "fail",
// "level_007", 37) ends in "id":"level_007","score":37}. An event sent without a score has no such
// key, which is not the same as a score of 0.
std::string Line(int seq, const char* status, const char* id, int score) {
    std::string s = Line(seq, status, id);
    s.pop_back();
    return s + ",\"score\":" + std::to_string(score) + "}";
}

// Runs `body` in a child process, waits until it says it is done, then kills it with SIGKILL:
// nothing after the body (no destructor, no flush) gets to run. `body` returns false on an
// unexpected result, which fails the test.
void RunThenKill(const std::function<bool()>& body) {
    int fds[2];
    // A failed ASSERT returns from this helper only, so the calling test carries on after it with
    // whatever state the child left.
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        // The child reports through one byte on the pipe. It must never return from this branch,
        // or a second copy of the test program would run the remaining tests.
        char done = body() ? 'y' : 'n';
        // If the byte can't be written the child leaves by _exit, which skips the exit handlers
        // inherited from the parent. The parent's read then finds the pipe closed and fails.
        if (::write(fds[1], &done, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(fds[1]);
    char done = 0;
    // Blocks until the child has finished its steps. The parent has closed its own write end, so a
    // child that dies early gives end of file (0 bytes) here instead of a wait without end.
    ASSERT_EQ(::read(fds[0], &done, 1), 1);
    ::close(fds[0]);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    // Reaps the child, so that it is certainly gone before the caller opens the same directory.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Checked last, so the child is killed and reaped even when its body reported a failure.
    ASSERT_EQ(done, 'y') << "the child's steps did not go as expected";
}

// Gives each test its own directory and transport and guards the process-wide platform. As
// members, both outlive a client declared in a test body.
class AnalyticsClientTest : public ::testing::Test {
protected:
    void SetUp() override { platform_ = Application::Platform(); }
    void TearDown() override { Application::SetPlatform(platform_); }
    TempDir dir_;
    RecordingAnalyticsTransport transport_;

private:
    RuntimePlatform platform_ = RuntimePlatform::Headless;
};

TEST_F(AnalyticsClientTest, EventsSentBeforeInitializeAreDeliveredAfterItInOrder) {
    const std::string save = dir_.Path() + "/save";
    AnalyticsClient client;
    ASSERT_TRUE(client.OpenOutbox(save).IsOk());
    client.SetTransport(&transport_);
    client.SendProgressionEvent(ProgressionStatus::Start, "level_007");
    client.SendProgressionEvent(ProgressionStatus::Fail, "level_007", 37);
    client.SendProgressionEvent(ProgressionStatus::Complete, "level_008", 100);
    // Flush succeeds before Initialize, yet it delivers nothing: the transport is not called and
    // the three events stay pending.
    ASSERT_TRUE(client.Flush());
    EXPECT_EQ(transport_.Calls(), 0);
    EXPECT_EQ(client.PendingEvents(), 3u);

    // Delivers the backlog before it returns, which is why the lines can be checked at once.
    client.Initialize();
    EXPECT_EQ(transport_.Lines(), (Lines{Line(1, "start", "level_007"), Line(2, "fail", "level_007", 37),
                                         Line(3, "complete", "level_008", 100)}));
    // After initialisation an event goes out as it is sent.
    client.SendProgressionEvent(ProgressionStatus::Start, "level_008");
    EXPECT_EQ(transport_.Lines().back(), Line(4, "start", "level_008"));
    EXPECT_EQ(client.PendingEvents(), 0u);

    // The test never creates this directory itself; OpenOutbox does.
    struct stat st {};
    ASSERT_EQ(::stat(save.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: only the owner may enter the
    // directory, or read and write the files in it.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const auto& e : fs::directory_iterator(save)) {
        ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
    }
}

TEST_F(AnalyticsClientTest, EventsSentBeforeTheOutboxOpensFollowTheStoredOnes) {
    {
        // This client has no transport and is never initialised, so both events are still
        // undelivered when it goes out of scope.
        AnalyticsClient previousRun;
        ASSERT_TRUE(previousRun.OpenOutbox(dir_.Path()).IsOk());
        previousRun.SendProgressionEvent(ProgressionStatus::Start, "level_001");
        previousRun.SendProgressionEvent(ProgressionStatus::Fail, "level_001", 0);
    }
    AnalyticsClient client;
    // The opposite order to the test above: transport and Initialize come first, the outbox last.
    client.SetTransport(&transport_);
    client.Initialize();
    client.SendProgressionEvent(ProgressionStatus::Start, "level_002");
    EXPECT_EQ(client.PendingEvents(), 1u);
    EXPECT_EQ(transport_.Calls(), 0);  // nowhere to keep it durably yet, so not sent either
    // Opening is what starts delivery here. The waiting event gets its number only now, after the
    // two stored ones: 3, not 1.
    ASSERT_TRUE(client.OpenOutbox(dir_.Path()).IsOk());
    EXPECT_EQ(transport_.Lines(), (Lines{Line(1, "start", "level_001"), Line(2, "fail", "level_001", 0),
                                         Line(3, "start", "level_002")}));
}

TEST_F(AnalyticsClientTest, OutboxKeepsEventsAcrossAKillRightAfterSending) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no processes to kill in the browser build";
#endif
    // The child has a copy of the fixture's memory but shares the directory on disk, so files are
    // the one thing it can hand back.
    RunThenKill([&] {
        AnalyticsClient client;
        if (!client.OpenOutbox(dir_.Path()).IsOk()) return false;
        client.SendProgressionEvent(ProgressionStatus::Start, "level_003");
        client.SendProgressionEvent(ProgressionStatus::Fail, "level_003", 12);
        return client.PendingEvents() == 2;  // no Flush: killed straight after the sends
    });
    AnalyticsClient client;
    ASSERT_TRUE(client.OpenOutbox(dir_.Path()).IsOk());
    client.SetTransport(&transport_);
    // Counted before Initialize, so the two events can only have been read from disk.
    EXPECT_EQ(client.PendingEvents(), 2u);
    client.Initialize();
    EXPECT_EQ(transport_.Lines(), (Lines{Line(1, "start", "level_003"), Line(2, "fail", "level_003", 12)}));
}

TEST_F(AnalyticsClientTest, ARestartAfterAKillOffersOnlyWhatWasNotDelivered) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no processes to kill in the browser build";
#endif
    RunThenKill([&] {
        // A transport of the child's own: what it records stays in the child's memory, and the
        // parent's transport_ sees nothing of it.
        RecordingAnalyticsTransport transport;
        AnalyticsClient client;
        if (!client.OpenOutbox(dir_.Path()).IsOk()) return false;
        client.SetTransport(&transport);
        client.Initialize();
        client.SendProgressionEvent(ProgressionStatus::Start, "level_004");
        client.SendProgressionEvent(ProgressionStatus::Complete, "level_004", 100);
        if (!client.Flush() || transport.Lines().size() != 2) return false;  // the end of a frame
        transport.SetRefusing(true);                                         // the sender goes offline
        client.SendProgressionEvent(ProgressionStatus::Start, "level_005");
        client.SendProgressionEvent(ProgressionStatus::Fail, "level_005", 40);
        // Refused events stay pending; the two accepted before them no longer count.
        return client.PendingEvents() == 2;
    });
    AnalyticsClient client;
    ASSERT_TRUE(client.OpenOutbox(dir_.Path()).IsOk());
    client.SetTransport(&transport_);
    client.Initialize();
    // Numbering goes on from the stored events: 1 and 2 were delivered, 3 and 4 refused, so this
    // one is 5 although the process is new.
    client.SendProgressionEvent(ProgressionStatus::Start, "level_005");
    EXPECT_EQ(transport_.Lines(), (Lines{Line(3, "start", "level_005"), Line(4, "fail", "level_005", 40),
                                         Line(5, "start", "level_005")}));
}

// A transport that records a follow-up event while it takes the first one, as a sender that
// reports its own progress through the client would.
class EchoingTransport : public IAnalyticsTransport {
public:
    explicit EchoingTransport(AnalyticsClient& client) : client_(client) {}
    bool Deliver(std::string_view line) override {
        lines.emplace_back(line);
        // The line is stored before the size is tested, so this holds for the first line alone;
        // otherwise the echo would trigger another echo, and so on.
        if (lines.size() == 1) client_.SendProgressionEvent(ProgressionStatus::Start, "echo");
        return true;
    }
    Lines lines;

private:
    AnalyticsClient& client_;
};

TEST_F(AnalyticsClientTest, AnEventSentFromInsideADeliveryJoinsTheQueueInOrder) {
    AnalyticsClient client;
    ASSERT_TRUE(client.OpenOutbox(dir_.Path()).IsOk());
    EchoingTransport transport(client);
    client.SetTransport(&transport);
    client.SendProgressionEvent(ProgressionStatus::Start, "level_001");
    // Two events must be waiting before Initialize, so that the echo sent during the first
    // delivery has something to overtake.
    client.SendProgressionEvent(ProgressionStatus::Fail, "level_001", 5);
    client.Initialize();
    EXPECT_EQ(transport.lines, (Lines{Line(1, "start", "level_001"), Line(2, "fail", "level_001", 5),
                                      Line(3, "start", "echo")}));
    ASSERT_TRUE(client.Flush());
    // A second client on the same directory reads the saved position: zero pending means the
    // echo's delivery was recorded on disk too.
    AnalyticsClient restarted;
    ASSERT_TRUE(restarted.OpenOutbox(dir_.Path()).IsOk());
    EXPECT_EQ(restarted.PendingEvents(), 0u);
}

TEST_F(AnalyticsClientTest, RefusesIdentifiersOutsideTheAllowedFormAndUnknownStatuses) {
    AnalyticsClient client;
    ASSERT_TRUE(client.OpenOutbox(dir_.Path()).IsOk());
    CapturingLogSink log;
    // One case for each way to break the form: empty, 65 characters (64 is accepted below), a
    // space, a line break, a non-ASCII letter, a quote, a slash and an at sign.
    const std::vector<std::string> refused = {"",         std::string(65, 'a'), "level 1",
                                              "level\n1", "l\xC3\xA9vel",       "a\"b",
                                              "../x",     "player@example.com"};
    for (const std::string& id : refused) {
        SCOPED_TRACE(id);
        log.Clear();
        client.SendProgressionEvent(ProgressionStatus::Start, id);
        EXPECT_EQ(log.Count(LogLevel::Error, "refused"), 1);
        EXPECT_EQ(client.PendingEvents(), 0u);
    }
    log.Clear();
    // A value outside the enum, reachable only by a cast. It is dropped, and the log gives the
    // number because there is no name for it.
    client.SendProgressionEvent(static_cast<ProgressionStatus>(7), "level_001", 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "status 7"), 1);
    EXPECT_EQ(client.PendingEvents(), 0u);

    log.Clear();
    // The edges of what is accepted: exactly 64 characters, then capitals, dot, hyphen and
    // underscore together. The score of -3 shows that negative scores are not refused.
    for (const std::string& id : {std::string("level_001"), std::string(64, 'z'), std::string("A.b-c_9")})
        client.SendProgressionEvent(ProgressionStatus::Complete, id, -3);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(client.PendingEvents(), 3u);
}

// A stand-in for the operating system's question: it keeps the answer callback until the test
// plays the player's choice.
class ManualPrompt : public ITrackingAuthorizationPrompt {
public:
    // A second request would overwrite the stored callback, so the tests count requests to see
    // that the question is asked once.
    void Request(std::function<void(TrackingAuthorization)> answer) override {
        ++requests;
        pending = std::move(answer);
    }
    int requests = 0;
    // Empty until Request is called. A std::function can be called repeatedly, which lets a test
    // answer the same question twice.
    std::function<void(TrackingAuthorization)> pending;
};

// Keeps the answers in a list rather than just the last one, so a repeated notification shows up.
class RecordingListener : public ITrackingAuthorizationListener {
public:
    void OnTrackingAuthorization(TrackingAuthorization answer) override { answers.push_back(answer); }
    std::vector<TrackingAuthorization> answers;
};

TEST_F(AnalyticsClientTest, PlatformsWithoutTheQuestionAnswerNotDeterminedAtOnce) {
    for (RuntimePlatform p :
         {RuntimePlatform::LinuxDesktop, RuntimePlatform::WindowsDesktop, RuntimePlatform::MacDesktop,
          RuntimePlatform::Android, RuntimePlatform::Web, RuntimePlatform::Headless}) {
        SCOPED_TRACE(static_cast<int>(p));
        Application::SetPlatform(p);
        ManualPrompt prompt;
        AnalyticsClient client;
        // The prompt is installed on purpose: off iOS it must be left alone even when there is
        // one.
        client.SetTrackingPrompt(&prompt);
        RecordingListener listener;
        client.RequestTrackingAuthorization(listener);
        // Nothing runs between the request and this check, so the listener was answered inside the
        // call.
        EXPECT_EQ(listener.answers, std::vector<TrackingAuthorization>{TrackingAuthorization::NotDetermined});
        EXPECT_EQ(prompt.requests, 0);
    }
    // iOS with no prompt installed falls back to the same answer, and says so.
    Application::SetPlatform(RuntimePlatform::IPhone);
    CapturingLogSink log;
    AnalyticsClient client;
    RecordingListener listener;
    client.RequestTrackingAuthorization(listener);
    EXPECT_EQ(listener.answers, std::vector<TrackingAuthorization>{TrackingAuthorization::NotDetermined});
    EXPECT_EQ(log.Count(LogLevel::Warning, "no tracking authorisation prompt"), 1);
}

TEST_F(AnalyticsClientTest, OnIosEachOfTheFourAnswersReachesEveryWaitingListenerOnce) {
    Application::SetPlatform(RuntimePlatform::IPhone);
    for (TrackingAuthorization answer :
         {TrackingAuthorization::NotDetermined, TrackingAuthorization::Restricted,
          TrackingAuthorization::Denied, TrackingAuthorization::Authorized}) {
        SCOPED_TRACE(std::string(TrackingAuthorizationName(answer)));
        ManualPrompt prompt;
        AnalyticsClient client;
        client.SetTrackingPrompt(&prompt);
        // Three listeners share one question; the third withdraws before the answer comes and must
        // hear nothing.
        RecordingListener first, second, cancelled;
        client.RequestTrackingAuthorization(first);
        client.RequestTrackingAuthorization(second);
        client.RequestTrackingAuthorization(cancelled);
        client.CancelTrackingAuthorizationRequest(cancelled);
        EXPECT_EQ(prompt.requests, 1);  // one question on screen, shared
        EXPECT_TRUE(first.answers.empty());
        // An empty optional means no answer yet, which differs from an answer of NotDetermined.
        EXPECT_FALSE(client.LastTrackingAuthorization().has_value());

        // Calling an empty std::function throws, so the test stops here if the prompt was never
        // asked.
        ASSERT_TRUE(prompt.pending);
        prompt.pending(answer);
        EXPECT_EQ(first.answers, std::vector<TrackingAuthorization>{answer});
        EXPECT_EQ(second.answers, std::vector<TrackingAuthorization>{answer});
        EXPECT_TRUE(cancelled.answers.empty());
        EXPECT_EQ(client.LastTrackingAuthorization(), answer);

        CapturingLogSink log;
        prompt.pending(TrackingAuthorization::Denied);  // a second answer to the same question
        // The second answer is only logged; the listeners are not told again.
        EXPECT_EQ(first.answers.size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning, "answered twice"), 1);
    }
}

TEST_F(AnalyticsClientTest, AnAnswerArrivingLateOrOutOfRangeIsHandledSafely) {
    Application::SetPlatform(RuntimePlatform::IPhone);
    ManualPrompt prompt;
    {
        AnalyticsClient client;
        client.SetTrackingPrompt(&prompt);
        RecordingListener listener;
        client.RequestTrackingAuthorization(listener);
        // The listener is destroyed before the client, being declared after it, so it withdraws
        // first.
        client.CancelTrackingAuthorizationRequest(listener);
    }
    ASSERT_TRUE(prompt.pending);
    prompt.pending(TrackingAuthorization::Authorized);  // the client is gone: nothing to call

    AnalyticsClient client;
    client.SetTrackingPrompt(&prompt);
    RecordingListener listener;
    client.RequestTrackingAuthorization(listener);
    CapturingLogSink log;
    // Answer 9 is none of the four. The listener still gets a reply, NotDetermined, so it is not
    // left waiting, and the number goes to the log.
    prompt.pending(static_cast<TrackingAuthorization>(9));
    EXPECT_EQ(listener.answers, std::vector<TrackingAuthorization>{TrackingAuthorization::NotDetermined});
    EXPECT_EQ(log.Count(LogLevel::Error, "answer 9"), 1);
}

}  // namespace
}  // namespace lh
