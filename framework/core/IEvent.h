#pragma once
// IEvent: the part every event shares whatever its arguments: its name and the report of a
// duplicate subscription. Events are created once (the catalogue `Events` holds them all)
// and live for the whole process; they never own their subscribers.
#include <string_view>
#include <version>

// Events are built at compile time where the standard library allows it. libc++ 13 (the web
// toolchain) has no constexpr std::vector, so there they are built when the program starts.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#define LH_EVENT_CONSTEVAL
#define LH_EVENT_CONSTINIT
#else
#define LH_EVENT_CONSTEVAL consteval
#define LH_EVENT_CONSTINIT constinit
#endif

namespace lh {

class IEvent {
public:
    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;

    /// The event's name, fixed at construction; a catalogue event is named after its field.
    std::string_view Name() const { return name_; }
    /// Handlers currently subscribed (duplicates counted; ones removed mid-raise not).
    virtual int SubscriberCount() const = 0;

protected:
    /// `name` must be known at compile time (a literal), so it lives as long as the event.
    LH_EVENT_CONSTEVAL explicit IEvent(std::string_view name) : name_(name) {}
    ~IEvent() = default;

    /// Reports "Event duplicate subscription detected: <name>" to the engine's error log.
    /// Reporting only: the caller carries on.
    void ReportDuplicateSubscription() const;
    /// Reports a subscription of an empty handler, which is refused.
    void ReportEmptySubscription() const;

private:
    std::string_view name_;
};

}  // namespace lh
