#pragma once
// Event<Args...>: a named, process-wide event with up to three arguments. Event<> is the plain
// event; Event<T1>, Event<T1, T2> and Event<T1, T2, T3> carry arguments.
//
//     Events::GameStarted += EventHandler<>(this, &PlayerManager::OnGameStarted);  // OnCreate
//     Events::GameStarted -= EventHandler<>(this, &PlayerManager::OnGameStarted);  // OnDestroy
//     Events::GameStarted.Call();
//
// Raising calls the handlers synchronously, most recently subscribed first. Main thread only.
#include <cstddef>
#include <string>
#include <vector>

#include "framework/core/EventHandler.h"
#include "framework/core/EventLog.h"
#include "framework/core/EventText.h"
#include "framework/core/IEvent.h"

namespace lh {

template <class... Args>
class Event final : public IEvent {
    static_assert(sizeof...(Args) <= 3, "events carry at most three arguments");

public:
    using Handler = EventHandler<Args...>;

    /// `name` is a literal; the catalogue names each event after its field.
    constexpr explicit Event(EventName name) : IEvent(name) {}

    /// Appends `handler` to the subscribers. A handler that is already subscribed is
    /// reported ("Event duplicate subscription detected: <name>") and appended all the same,
    /// so it then runs once more per raise. An empty handler is reported and not added.
    /// Allowed during a raise: the new handler is first called by the next raise.
    Event& operator+=(const Handler& handler) {
        Subscribe(handler);
        return *this;
    }
    /// Removes the oldest subscriber equal to `handler`; nothing (and no report) when there
    /// is none. Allowed during a raise: a removed handler that has not run yet is skipped.
    Event& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }

    void Subscribe(const Handler& handler);
    void Unsubscribe(const Handler& handler);
    /// Shorthands for `+= Handler(receiver, method)` and `-= Handler(receiver, method)`.
    template <class R, class M>
    void Subscribe(R* receiver, M method) {
        Subscribe(Handler(receiver, method));
    }
    template <class R, class M>
    void Unsubscribe(R* receiver, M method) {
        Unsubscribe(Handler(receiver, method));
    }

    /// True (after reporting the duplicate) when an equal handler is already subscribed.
    bool DoubleSubscriptionCheck(const Handler& handler) const;
    bool Contains(const Handler& handler) const { return Find(handler) != kNotFound; }
    int SubscriberCount() const override {
        return static_cast<int>(subscribers_.size()) - removedDuringRaise_;
    }
    void ClearReceiverSubscribers() override;

    /// Raises the event: hands the log line to the event log sink (EventLog.h), then calls the
    /// handlers subscribed when the raise began, newest first, skipping those removed meanwhile.
    /// An exception from a handler propagates to the caller; later handlers are not called.
    /// Allocates nothing while no event log sink is installed.
    void Call(const Args&... args);

private:
    static constexpr size_t kNotFound = static_cast<size_t>(-1);

    // Removal during a raise leaves an empty slot, so that no index shifts under a running
    // loop; the outermost raise compacts on its way out (also when a handler throws).
    class RaiseScope {
    public:
        explicit RaiseScope(Event& event) : event_(event) { ++event_.raiseDepth_; }
        ~RaiseScope() {
            if (--event_.raiseDepth_ == 0 && event_.removedDuringRaise_ > 0) {
                std::erase_if(event_.subscribers_, [](const Handler& h) { return h.IsEmpty(); });
                event_.removedDuringRaise_ = 0;
            }
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        Event& event_;
    };

    size_t Find(const Handler& handler) const;
    void WriteLine(IEventLogSink& sink, const Args&... args) const;

    std::vector<Handler> subscribers_;  // oldest first
    int raiseDepth_ = 0;
    int removedDuringRaise_ = 0;
};

template <class... Args>
size_t Event<Args...>::Find(const Handler& handler) const {
    if (handler.IsEmpty()) return kNotFound;
    for (size_t i = 0; i < subscribers_.size(); ++i)
        if (subscribers_[i] == handler) return i;
    return kNotFound;
}

template <class... Args>
bool Event<Args...>::DoubleSubscriptionCheck(const Handler& handler) const {
    if (Find(handler) == kNotFound) return false;
    ReportDuplicateSubscription();
    return true;
}

template <class... Args>
void Event<Args...>::Subscribe(const Handler& handler) {
    if (handler.IsEmpty()) {
        ReportEmptySubscription();
        return;
    }
    DoubleSubscriptionCheck(handler);
    subscribers_.push_back(handler);
}

template <class... Args>
void Event<Args...>::Unsubscribe(const Handler& handler) {
    size_t i = Find(handler);
    if (i == kNotFound) return;
    if (raiseDepth_ > 0) {
        subscribers_[i] = Handler();
        ++removedDuringRaise_;
    } else {
        subscribers_.erase(subscribers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

template <class... Args>
void Event<Args...>::ClearReceiverSubscribers() {
    if (raiseDepth_ == 0) {
        std::erase_if(subscribers_, [](const Handler& h) { return h.Receiver() != nullptr; });
        return;
    }
    // Mid-raise: empty the slots like removals, so that the running loop skips them.
    for (Handler& h : subscribers_)
        if (h.Receiver() != nullptr) {
            h = Handler();
            ++removedDuringRaise_;
        }
}

template <class... Args>
void Event<Args...>::Call(const Args&... args) {
    if (IEventLogSink* sink = EventLog::Sink()) WriteLine(*sink, args...);
    if (subscribers_.empty()) return;
    RaiseScope scope(*this);
    for (size_t i = subscribers_.size(); i-- > 0;) {
        // A copy: the handler may subscribe others and so move the list's storage.
        const Handler handler = subscribers_[i];
#if LH_EVENT_RECEIVER_CHECK
        if (IsReceiverGone(handler.ReceiverHandle())) {
            ReportDestroyedReceiver();
            continue;
        }
#endif
        handler(args...);
    }
}

template <class... Args>
void Event<Args...>::WriteLine(IEventLogSink& sink, const Args&... args) const {
    std::string line(Name());
    if constexpr (sizeof...(Args) == 1) {
        line += " with parameter ";
        (AppendEventText(line, args), ...);
    } else if constexpr (sizeof...(Args) >= 2) {
        // "parameter1 a, parameter2 b,  parameter3 c": the third carries two spaces.
        static constexpr const char* kLabels[] = {" with parameter1 ", ", parameter2 ", ",  parameter3 "};
        size_t index = 0;
        ((line += kLabels[index++], AppendEventText(line, args)), ...);
    }
    line += " invoked.";
    sink.WriteEventLine(line);
}

}  // namespace lh
