/*
 * Takes a coin from the pool when the spawner is created and gives it the spawner's world pose
 * inside the retrieval callback.
 */
#include "game/economy/CoinSpawner.h"

#include "engine/scene/Transform.h"
#include "framework/core/PoolsManager.h"
#include "game/economy/Coin.h"

namespace lh {

void CoinSpawner::OnCreate() {
    const Vector3 position = GetTransform().Position();
    const Quaternion rotation = GetTransform().Rotation();
    PoolsManager::RetrieveElement<Coin>([&](Coin& coin) {
        coin.SetPosition(position);
        coin.SetRotation(rotation);
    });
}

}  // namespace lh
