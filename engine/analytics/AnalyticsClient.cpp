/*
 * Queues progression events in memory, numbers them as JSON lines on their way into the outbox,
 * and hands that outbox to a transport. Sending, opening, initialising and flushing all run the
 * same two steps, MoveWaitingToOutbox and then DeliverNow, so the setup calls may come in
 * different orders and events still leave oldest first. Tracking authorisation runs beside this
 * and shares no state with it: requests gather in a listener list, one prompt is asked, and Answer
 * tells the whole list.
 */
#include "engine/analytics/AnalyticsClient.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace lh {

namespace {

constexpr size_t kMaxIdentifierLength = 64;

// An identifier as it may appear in a message: quoted, escaped, and cut short.
std::string Printable(std::string_view text) {
    // The cut is by bytes and can split a UTF-8 character; the replace handler then substitutes
    // the broken part, where the default handler would throw. Escaping comes after the cut, so the
    // result can exceed 80 characters.
    std::string shown(text.substr(0, 80));
    std::string quoted = nlohmann::json(shown).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > shown.size()) quoted += "...";
    return quoted;
}

}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value cast from outside the enum. Send compares against this exact word to
    // refuse such events.
    return "unknown";
}

std::string_view TrackingAuthorizationName(TrackingAuthorization answer) {
    switch (answer) {
        case TrackingAuthorization::NotDetermined:
            return "not determined";
        case TrackingAuthorization::Restricted:
            return "restricted";
        case TrackingAuthorization::Denied:
            return "denied";
        case TrackingAuthorization::Authorized:
            return "authorized";
    }
    return "unknown";
}

AnalyticsClient& AnalyticsClient::Main() {
    // Process-wide, not a part of the engine context: the client is the process's connection
    // (its tracking prompt is installed once); each engine opens and closes its outbox on its
    // own save folder.
    static AnalyticsClient client;
    return client;
}

AnalyticsClient::AnalyticsClient() : self_(std::make_shared<AnalyticsClient*>(this)) {}

AnalyticsClient::~AnalyticsClient() {
    self_.reset();  // a prompt answering later finds nobody
    CloseOutbox();
}

bool AnalyticsClient::IsValidIdentifier(std::string_view identifier) {
    // A length of 64 passes and 65 is refused. The ranges below are spelled out so that the result
    // does not depend on the locale and non-ASCII bytes fail.
    if (identifier.empty() || identifier.size() > kMaxIdentifierLength) return false;
    return std::all_of(identifier.begin(), identifier.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.' || c == '-';
    });
}

FileResult AnalyticsClient::OpenOutbox(const std::string& directory, OutboxSettings settings) {
    // An outbox that is already open is flushed and closed first, before the new directory is
    // opened.
    CloseOutbox();
    FileResult opened = outbox_.Open(directory, settings);
    if (!opened.IsOk()) {
        Log::Error("analytics: cannot open the outbox: " + opened.Error() + "; events wait in memory");
        return opened;
    }
    // The number never goes backwards: with 5 used here and 12 in the outbox the next event is 13;
    // with 20 used here it is 21.
    lastSequence_ = std::max(lastSequence_, outbox_.LastSequenceAtOpen());
    MoveWaitingToOutbox();
    DeliverNow();
    return opened;
}

void AnalyticsClient::CloseOutbox() {
    if (!outbox_.IsOpen()) return;
    Flush();
    outbox_.Close();
}

void AnalyticsClient::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    MoveWaitingToOutbox();
    DeliverNow();
}

void AnalyticsClient::SendProgressionEvent(ProgressionStatus status, std::string_view identifier) {
    Send(status, identifier, std::nullopt);
}

void AnalyticsClient::SendProgressionEvent(ProgressionStatus status, std::string_view identifier,
                                           int32_t score) {
    Send(status, identifier, score);
}

void AnalyticsClient::Send(ProgressionStatus status, std::string_view identifier,
                           std::optional<int32_t> score) {
    if (ProgressionStatusName(status) == "unknown") {
        Log::Error("analytics: refused a progression event for " + Printable(identifier) + ": status " +
                   std::to_string(static_cast<int>(status)) + " is not start, complete or fail");
        return;
    }
    if (!IsValidIdentifier(identifier)) {
        Log::Error("analytics: refused a progression event with identifier " + Printable(identifier) +
                   ": identifiers are 1-64 characters of A-Z a-z 0-9 _ . -");
        return;
    }
    // Room is made before the push, so the queue never exceeds the limit: at 1000 waiting, the
    // oldest goes and the new one makes 1000 again.
    if (waiting_.size() >= kMaxWaitingEvents) {
        waiting_.pop_front();
        Log::Warning("analytics: more than " + std::to_string(kMaxWaitingEvents) +
                     " events waiting for the outbox; dropped the oldest");
    }
    // Even with the outbox open an event goes through the queue, so it cannot overtake an older
    // one whose append failed.
    waiting_.push_back(Event{status, std::string(identifier), score});
    MoveWaitingToOutbox();
    DeliverNow();
}

bool AnalyticsClient::MoveWaitingToOutbox() {
    while (!waiting_.empty() && outbox_.IsOpen()) {
        const Event& e = waiting_.front();
        // The number is given on the way into the outbox, so that it continues the outbox's own
        // numbering even for events sent before the outbox was open.
        nlohmann::ordered_json j;
        // The counter advances only after a successful append, so a failed event takes the same
        // number on its next try. The ordered JSON type keeps the keys in the order they are set
        // here.
        j["seq"] = lastSequence_ + 1;
        j["event"] = "progression";
        j["status"] = ProgressionStatusName(e.status);
        j["id"] = e.identifier;
        if (e.score) j["score"] = *e.score;
        line_ = j.dump();
        if (!outbox_.Append(line_)) return false;  // logged; the event waits for the next flush
        ++lastSequence_;
        waiting_.pop_front();
    }
    return waiting_.empty();
}

void AnalyticsClient::DeliverNow() {
    // Setting a transport does not deliver by itself; the next send or flush that gets here does.
    if (initialized_ && transport_ && outbox_.IsOpen()) outbox_.Deliver(*transport_);
}

bool AnalyticsClient::Flush() {
    // With the outbox closed this is true only if nothing is waiting. Delivery does not affect the
    // result.
    bool ok = MoveWaitingToOutbox();
    DeliverNow();
    // Sync stands left of the && so that it runs even when the move failed.
    if (outbox_.IsOpen()) ok = outbox_.Sync() && ok;
    return ok;
}

void AnalyticsClient::RequestTrackingAuthorization(ITrackingAuthorizationListener& listener) {
    if (Application::Platform() != RuntimePlatform::IPhone || !prompt_) {
        if (Application::Platform() == RuntimePlatform::IPhone)
            Log::Warning(
                "analytics: no tracking authorisation prompt is installed; answering \"not determined\"");
        lastAnswer_ = TrackingAuthorization::NotDetermined;
        listener.OnTrackingAuthorization(TrackingAuthorization::NotDetermined);
        return;
    }
    // A listener that asks twice before the answer is told once.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
    if (asking_) return;
    // Set before the prompt is called, because it may answer within the call; set afterwards, the
    // flag would stay true and block later requests.
    asking_ = true;
    std::weak_ptr<AnalyticsClient*> weak = self_;
    // Shared, so that copies of the callback agree on whether an answer has come.
    auto answered = std::make_shared<bool>(false);
    prompt_->Request([weak, answered](TrackingAuthorization answer) {
        if (*answered) {
            Log::Warning("analytics: the tracking prompt answered twice; the second answer is ignored");
            return;
        }
        *answered = true;
        if (auto self = weak.lock()) (*self)->Answer(answer);
    });
}

void AnalyticsClient::CancelTrackingAuthorizationRequest(ITrackingAuthorizationListener& listener) {
    auto* none = static_cast<ITrackingAuthorizationListener*>(nullptr);
    // Entries are nulled, not erased, which keeps the indexes of a running Answer loop valid.
    std::replace(listeners_.begin(), listeners_.end(), &listener, none);
    if (answering_) std::replace(answering_->begin(), answering_->end(), &listener, none);
}

void AnalyticsClient::Answer(TrackingAuthorization answer) {
    if (TrackingAuthorizationName(answer) == "unknown") {
        Log::Error("analytics: the tracking prompt gave answer " + std::to_string(static_cast<int>(answer)) +
                   ", which is none of the four; taking it as \"not determined\"");
        answer = TrackingAuthorization::NotDetermined;
    }
    // Cleared before listeners are told, so one that asks again from its callback reaches the
    // prompt anew.
    asking_ = false;
    lastAnswer_ = answer;
    // Listeners may cancel others or ask again from inside the callback: a new request starts
    // a new list, and a cancelled entry reads as null.
    std::vector<ITrackingAuthorizationListener*> answering;
    answering.swap(listeners_);
    // Answer can nest when a listener asks again and the prompt replies at once, so the outer list
    // is remembered.
    std::vector<ITrackingAuthorizationListener*>* outer = answering_;
    answering_ = &answering;
    for (size_t i = 0; i < answering.size(); ++i) {
        ITrackingAuthorizationListener* l = answering[i];
        if (!l) continue;
        answering[i] = nullptr;
        l->OnTrackingAuthorization(answer);
    }
    // Without this the pointer would keep referring to a local vector that is about to be
    // destroyed.
    answering_ = outer;
}

}  // namespace lh
