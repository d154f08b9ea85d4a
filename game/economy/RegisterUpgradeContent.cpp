/*
 * Registers the upgrade tables, the asset that holds them, the three managers and the crusher
 * parts that follow the upgrade. The records describe the structs that the asset's fields are made
 * of.
 */
#include "engine/content/TypeRegistry.h"
#include "game/economy/CrusherBoxColliderSizeChanger.h"
#include "game/economy/CrusherModelChanger.h"
#include "game/economy/CrusherUpgradeManager.h"
#include "game/economy/HandLengthUpgradeManager.h"
#include "game/economy/TimeUpgradeManager.h"
#include "game/economy/UpgradeParticle.h"
#include "game/economy/UpgradeSettings.h"

namespace lh {

void RegisterUpgradeContent(TypeRegistry& r) {
    r.Record<LengthSettings>("LengthSettings")
        .Field("price", &LengthSettings::price)
        .Field("length", &LengthSettings::length);
    r.Record<TimeSettings>("TimeSettings")
        .Field("price", &TimeSettings::price)
        .Field("time", &TimeSettings::time);
    r.Record<CrusherSettings>("CrusherSettings")
        .Field("price", &CrusherSettings::price)
        .Field("upgradeIndex", &CrusherSettings::upgradeIndex);
    r.Asset<UpgradeSettings>("UpgradeSettings")
        .Field("lengthSettings", &UpgradeSettings::lengthSettings)
        .Field("timeSettings", &UpgradeSettings::timeSettings)
        .Field("crusherSettings", &UpgradeSettings::crusherSettings);
    // The managers expose no fields: each overwrites its settings from the UpgradeSettings asset
    // in OnCreate.
    r.Component<HandLengthUpgradeManager>("HandLengthUpgradeManager");
    r.Component<TimeUpgradeManager>("TimeUpgradeManager");
    r.Component<CrusherUpgradeManager>("CrusherUpgradeManager");
    r.Component<CrusherBoxColliderSizeChanger>("CrusherBoxColliderSizeChanger")
        .Field("boxCollider", &CrusherBoxColliderSizeChanger::boxCollider)
        .Field("widthes", &CrusherBoxColliderSizeChanger::widthes);
    // The crusher value picks the entry in meshes, so the list must be longer than the largest
    // upgradeIndex entry: values 0, 1, 2 need three meshes. A shorter list makes CrusherIndex log
    // an error and return -1.
    r.Component<CrusherModelChanger>("CrusherModelChanger")
        .Field("meshFilter", &CrusherModelChanger::meshFilter)
        .Field("meshes", &CrusherModelChanger::meshes);
    r.Component<UpgradeParticle>("UpgradeParticle");
}

}  // namespace lh
