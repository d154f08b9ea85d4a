/*
 * Registers the palette manager and its switch so that content can place them.
 */
#include "engine/content/TypeRegistry.h"
#include "framework/ui/SimpleToogleButton.h"
#include "game/options/PaletteManager.h"
#include "game/options/PaletteSimpleToogleButton.h"

namespace lh {

void RegisterOptionsContent(TypeRegistry& r) {
    // No fields: the choice comes from the options file.
    r.Component<PaletteManager>("PaletteManager");
    r.Component<PaletteSimpleToogleButton>("PaletteSimpleToogleButton").Inherit<SimpleToogleButton>();
}

}  // namespace lh
