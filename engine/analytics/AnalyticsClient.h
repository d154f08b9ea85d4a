#pragma once
// The analytics client: progression events (a level started, completed or failed) written to a
// durable outbox in the save folder and delivered to a transport once the client is initialised.
//
// Order and durability: events are delivered in the order they were sent. Events sent before
// Initialize wait in the outbox (or in memory, before the outbox is open) and go out after it.
// An event is on disk as soon as it is sent, so it survives the process being killed; delivery
// is at least once (see IAnalyticsTransport).
//
// Privacy: an event holds only its kind, status, identifier, optional score and a sequence
// number. No device, player or network identifier, no free text: identifiers are limited to
// 1-64 characters of A-Z a-z 0-9 _ . -
//
// Event line: {"seq":12,"event":"progression","status":"fail","id":"level_007","score":37}
// Main thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/AnalyticsOutbox.h"
#include "engine/analytics/IAnalyticsTransport.h"
#include "engine/analytics/TrackingAuthorization.h"

namespace lh {

enum class ProgressionStatus { Start, Complete, Fail };

/// "start", "complete", "fail" (the form in event lines); "unknown" outside the enum.
std::string_view ProgressionStatusName(ProgressionStatus status);

class AnalyticsClient {
public:
    /// At most this many events wait in memory for the outbox to open; older ones are dropped.
    static constexpr size_t kMaxWaitingEvents = 1000;

    /// The client the game uses; the engine opens its outbox on the save folder at start-up.
    static AnalyticsClient& Main();

    AnalyticsClient();
    /// Flushes and closes the outbox.
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    /// Opens the outbox in `directory` and moves events waiting in memory into it, after the
    /// events it already holds. On failure (logged) events keep waiting in memory.
    FileResult OpenOutbox(const std::string& directory, OutboxSettings settings = {});
    /// Flushes, then closes the outbox; later events wait in memory again.
    void CloseOutbox();
    const AnalyticsOutbox& Outbox() const { return outbox_; }

    /// Where delivered events go; not owned, must outlive its use (or be replaced by nullptr).
    /// With no transport events stay in the outbox.
    void SetTransport(IAnalyticsTransport* transport) { transport_ = transport; }
    /// The platform's system prompt for tracking authorisation; not owned. Only used on iOS.
    void SetTrackingPrompt(ITrackingAuthorizationPrompt* prompt) { prompt_ = prompt; }

    /// Starts delivery: everything in the outbox goes to the transport now, in order, and later
    /// events as they are sent. Calling it again does nothing.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    /// Asks the player for tracking authorisation and tells `listener` the answer. On iOS
    /// (Application::Platform() is IPhone) this goes through the tracking prompt, and the answer
    /// may come in a later frame; the listener must stay alive until then or be cancelled.
    /// Requests made while one is open share its answer. Every other platform has no such
    /// question, so the listener hears NotDetermined at once, during this call; so does iOS
    /// without a prompt installed (with a warning). Nothing in this client depends on the answer.
    void RequestTrackingAuthorization(ITrackingAuthorizationListener& listener);
    /// The listener will not be called (for a listener destroyed before the answer came).
    void CancelTrackingAuthorizationRequest(ITrackingAuthorizationListener& listener);
    /// The last answer received, if any.
    std::optional<TrackingAuthorization> LastTrackingAuthorization() const { return lastAnswer_; }

    /// Records a progression event without a score. An identifier outside the allowed form, or a
    /// status outside the enum, is refused with Log::Error and nothing is recorded.
    void SendProgressionEvent(ProgressionStatus status, std::string_view identifier);
    /// Records a progression event with an integer score.
    void SendProgressionEvent(ProgressionStatus status, std::string_view identifier, int32_t score);

    /// The engine's end-of-frame, pause and exit call: moves waiting events into the outbox,
    /// retries delivery if initialised, flushes the outbox to disk and records what was
    /// delivered. Returns false (logged) when something could not be written.
    bool Flush();

    /// Events sent but not yet delivered: in memory and in the outbox.
    size_t PendingEvents() const { return waiting_.size() + outbox_.PendingLines(); }

    /// Whether `identifier` has the allowed form.
    static bool IsValidIdentifier(std::string_view identifier);

private:
    struct Event {
        ProgressionStatus status;
        std::string identifier;
        std::optional<int32_t> score;
    };
    void Send(ProgressionStatus status, std::string_view identifier, std::optional<int32_t> score);
    bool MoveWaitingToOutbox();
    void DeliverNow();
    void Answer(TrackingAuthorization answer);

    AnalyticsOutbox outbox_;
    std::deque<Event> waiting_;
    IAnalyticsTransport* transport_ = nullptr;
    ITrackingAuthorizationPrompt* prompt_ = nullptr;
    std::vector<ITrackingAuthorizationListener*> listeners_;             // waiting for the prompt
    std::vector<ITrackingAuthorizationListener*>* answering_ = nullptr;  // being told the answer
    std::optional<TrackingAuthorization> lastAnswer_;
    std::shared_ptr<AnalyticsClient*> self_;  // the prompt's answer reaches the client through this
    int64_t lastSequence_ = 0;
    bool initialized_ = false;
    bool asking_ = false;
    std::string line_;
};

}  // namespace lh
