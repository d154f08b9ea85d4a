#pragma once
// IEvent: the part every event shares whatever its arguments: its name and the report of a
// duplicate subscription. Events are created once (the catalogue `Events` holds them all)
// and live for the whole process; they never own their subscribers.
#include <cstddef>
#include <string_view>
#include <version>

#include "engine/scene/Object.h"

// The catalogue's events are constant-initialised where the standard library allows it.
// libc++ 13 (the web toolchain) has no constexpr std::vector, so there they are initialised
// when the program starts, before main.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#define LH_EVENT_CONSTINIT
#else
#define LH_EVENT_CONSTINIT constinit
#endif

namespace lh {

/// An event's name, made at compile time only (from a literal), so that it lives as long as the
/// event. A separate type because clang 14 crashes on a consteval constructor of the event itself
/// when an event is a local variable (tests make such events).
class EventName {
public:
    template <std::size_t N>
    consteval EventName(const char (&literal)[N]) : name_(literal, N - 1) {}  // NOLINT: implicit by design
    constexpr std::string_view View() const { return name_; }

private:
    std::string_view name_;
};

class IEvent {
public:
    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;

    /// The event's name, fixed at construction; a catalogue event is named after its field.
    std::string_view Name() const { return name_; }
    /// Handlers currently subscribed (duplicates counted; ones removed mid-raise not).
    virtual int SubscriberCount() const = 0;
    /// Drops every subscriber bound to a receiver; plain functions (static methods) stay, they
    /// belong to the process rather than to an engine. Only the engine's end runs it (for the
    /// catalogue, see Events.h): within an engine's life nothing clears a subscriber list.
    virtual void ClearReceiverSubscribers() = 0;

protected:
    constexpr explicit IEvent(EventName name) : name_(name.View()) {}
    ~IEvent() = default;

    /// Reports "Event duplicate subscription detected: <name>" to the engine's error log.
    /// Reporting only: the caller carries on.
    void ReportDuplicateSubscription() const;
    /// Reports a subscription of an empty handler, which is refused.
    void ReportEmptySubscription() const;
    /// Reports a raise that would reach a handler whose receiver object has been destroyed
    /// (debug builds check for it; the handler is skipped).
    void ReportDestroyedReceiver() const;
    /// Whether `receiver` names an object that no longer exists (null handles never do).
    static bool IsReceiverGone(ObjectHandle receiver);

private:
    std::string_view name_;
};

}  // namespace lh
