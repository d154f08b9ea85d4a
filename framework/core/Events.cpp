/*
 * Expands the catalogue list into one constant-initialised table of event addresses, which both
 * the listing and the subscription clearing walk.
 */
#include "framework/core/Events.h"

#include <iterator>

namespace lh {

namespace {
#define LH_EVENT_ADDRESS(name, ...) &Events::name,
constinit IEvent* const kAllEvents[] = {LH_EVENT_LIST(LH_EVENT_ADDRESS)};
#undef LH_EVENT_ADDRESS
}  // namespace

std::span<IEvent* const> Events::All() { return kAllEvents; }

void Events::ClearAllSubscribers() {
    for (IEvent* e : All()) e->ClearReceiverSubscribers();
}

}  // namespace lh
