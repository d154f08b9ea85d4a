#pragma once
// Coins: the coin counter at the top of the screen. It writes the abbreviated balance, bumps when
// the balance changes (a bump that is still running swallows the next, so a burst of changes
// gives one bump while the number keeps up), can count up to the balance over a given time
// (sequence "c.p"), and receives coin images that fly to it.
#include <chrono>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/ResizableTextHolder.h"
#include "framework/ui/CanvasElement.h"

namespace lh {

class Coins : public CanvasElement {
public:
    static constexpr const char* CoinsUpdateToActualSequenceId = "c.p";

    /// The bumping group.
    class Holder {
    public:
        Ref<Base> holder;
        /// Kills the bump where it is and puts the scale back to 1.
        void ResetHolder();
        /// A bump to 1.2 and back (0.25 s), unless one is running.
        void TryRunScaleAnimation();
    };

    Holder holder;
    /// The number; the holder around it follows its width.
    Ref<ResizableTextHolder> text;
    /// The coin icon: where flying coins land.
    Ref<Image> coinImage;

    void Subscribe() override;
    void Unsubscribe() override;

    void UpdateCoinsText(int coinsCount);
    int GetCoinsCountInText() const { return coinsCountInText; }
    bool IsCoinsUpdateToActualAnimationRunning();

    void OnReset();
    void OnCoinsCountChanged();
    void OnRequestCoinsUpdateToActual(float animationTime);
    void OnRequestInGameCoinPickUpAnimation(Vector3 position, int coinsCount);

private:
    static int StoredBalance();

    int coinsCountInText = 0;
    float lastCoinsUpdateToActualAnimationTime = 0;
    std::chrono::system_clock::time_point lastCoinsUpdateToActualTime;
};

}  // namespace lh
