/*
 * Places and plays a pooled burst at the hand's tip for the upgrade managers.
 */
#include "game/economy/UpgradeParticle.h"

#include "engine/core/Log.h"
#include "framework/core/ConfigurationError.h"
#include "framework/core/PoolsManager.h"
#include "game/hand/HandEnd.h"

namespace lh {

void UpgradeParticle::PlayAt(const Vector3& tip) {
    const Vector3 at{tip.x, tip.y, tip.z + kTipOffsetZ};
    UpgradeParticle* particle = nullptr;
    // The managers raise their purchase event after this call, so an exception escaping here would
    // skip it. Only ConfigurationError is caught; other exceptions still pass through.
    try {
        particle = PoolsManager::RetrieveElement<UpgradeParticle>(
            [&at](UpgradeParticle& p) { p.GetTransform().SetPosition(at); });
    } catch (const ConfigurationError& e) {
        Log::Error(std::string("Upgrade effect not shown: ") + e.what());
        return;
    }
    if (particle != nullptr) particle->Play();
}

void UpgradeParticle::PlayAtHandTip() {
    if (HandEnd* tip = HandEnd::GetInstance()) PlayAt(tip->GetTransform().Position());
}

}  // namespace lh
