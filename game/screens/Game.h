#pragma once
// Game: the in-game screen (countdown, level progress, replay button). It follows the game
// state for the canvas's whole life; it lets go of the events only when the canvas goes, since
// the events outlive every scene and would otherwise call a destroyed screen.
#include "engine/core/Vector3.h"
#include "framework/ui/CanvasElement.h"

namespace lh {

class Game : public CanvasElement {
public:
    void Subscribe() override;
    void Unsubscribe() override;

    void Click_Replay();
    /// A "+1" that rises and fades over the world `position`.
    void AnimatePickUp(Vector3 position);
};

}  // namespace lh
