#pragma once
// Implemented by components that report the size they would like in a layout (texts measure their
// text, images their sprite; a LayoutElement overrides both). Sizes are in canvas units.
namespace lh {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// The preferred width and height, or a negative value for "no preference".
    virtual float PreferredWidth() = 0;
    virtual float PreferredHeight() = 0;
    /// When several components of one entity report a size, the highest priority that has a
    /// preference wins (texts and images 0, LayoutElement 1 by default).
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace lh
