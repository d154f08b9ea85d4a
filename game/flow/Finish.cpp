/*
 * Holds one event subscription from creation to destruction, with a handler that does nothing.
 */
#include "game/flow/Finish.h"

#include "framework/core/Events.h"

namespace lh {

void Finish::OnCreate() { Events::AfterGenerationPostReset.Subscribe(this, &Finish::OnPostReset); }

void Finish::OnDestroy() { Events::AfterGenerationPostReset.Unsubscribe(this, &Finish::OnPostReset); }

}  // namespace lh
