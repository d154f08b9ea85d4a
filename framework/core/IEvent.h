#pragma once
// IEvent: the part every event shares whatever its arguments: its name and the report of a
// duplicate subscription. Events are created once (the catalogue `Events` holds them all)
// and live for the whole process; they never own their subscribers.
#include <string_view>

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
    consteval explicit IEvent(std::string_view name) : name_(name) {}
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
