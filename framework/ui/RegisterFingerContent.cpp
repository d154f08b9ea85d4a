/*
 * Describes the on-screen finger components to the content type registry, so that content can name
 * them and set the listed fields. The table of key names is filled before the components that have
 * a field of type Key are registered.
 */
#include "engine/content/TypeRegistry.h"
#include "engine/input/Key.h"
#include "framework/ui/VideoFollowFingerImage.h"
#include "framework/ui/VideoFollowFingerScale.h"
#include "framework/ui/VideoPositionsFinger.h"

namespace lh {

void RegisterFingerContent(TypeRegistry& r) {
    // Keys by the names scripts use ("D", "Space"), so content can name a key field.
    if (EnumNames<Key>::values.empty()) {
        // The table is static and outlives this call, so it is filled only while empty; a second
        // registration would otherwise append every name again.
        EnumNames<Key>::typeName = "Key";
        // Walks the codes from 0 to kKeyCount - 1 and leaves out keys without a name, which
        // content therefore cannot refer to by this table.
        for (int k = 0; k < kKeyCount; ++k) {
            const auto key = static_cast<Key>(k);
            if (!KeyName(key).empty()) EnumNames<Key>::values.emplace_back(std::string(KeyName(key)), key);
        }
    }
    // The strings are what content spells: changing one cuts off the content that uses it, while a
    // member can be renamed without touching content.
    r.Component<VideoFollowFingerImage>("VideoFollowFingerImage")
        .Field<bool>("showOnlyOnPress", &VideoFollowFingerImage::showOnlyOnPress)
        .Field<Key>("toggleShowOnlyOnPressKeyCode", &VideoFollowFingerImage::toggleShowOnlyOnPressKeyCode)
        .Field("image", &VideoFollowFingerImage::image)
        .Field("pressedSprite", &VideoFollowFingerImage::pressedSprite)
        .Field("unpressedSprite", &VideoFollowFingerImage::unpressedSprite);
    r.Component<VideoFollowFingerScale>("VideoFollowFingerScale")
        .Field<bool>("showOnlyOnPress", &VideoFollowFingerScale::showOnlyOnPress)
        .Field<Key>("toggleShowOnlyOnPressKeyCode", &VideoFollowFingerScale::toggleShowOnlyOnPressKeyCode)
        .Field("scale", &VideoFollowFingerScale::scale)
        .Field("rotation", &VideoFollowFingerScale::rotation)
        .Field("time", &VideoFollowFingerScale::time);
    // Unlike the two fingers above, this one offers content no press-only flag and no toggle key.
    r.Component<VideoPositionsFinger>("VideoPositionsFinger")
        .Field("startPosition", &VideoPositionsFinger::startPosition)
        .Field("pressPosition", &VideoPositionsFinger::pressPosition)
        .Field("moveToPositionTime", &VideoPositionsFinger::moveToPositionTime)
        .Field("moveToPositionEase", &VideoPositionsFinger::moveToPositionEase)
        .Field("scale", &VideoPositionsFinger::scale)
        .Field("rotation", &VideoPositionsFinger::rotation)
        .Field("time", &VideoPositionsFinger::time);
}

}  // namespace lh
