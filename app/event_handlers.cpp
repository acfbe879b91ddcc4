/*
 * Provides an empty handler for events that must still be bound.
 */
#include "app/event_handlers.h"

namespace tuvexa {

void IgnoreEvent(const EventArgs&) {}

}  // namespace tuvexa
