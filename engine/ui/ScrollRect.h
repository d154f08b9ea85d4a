#pragma once
// A scrolling container: dragging anywhere over its rectangle (its own graphic or any child's)
// moves `content` with the finger, along the enabled axes, and no further than the content's own
// edges allow: content larger than the container never shows a gap at either end; content smaller
// than the container does not move along that axis.
//
// The container takes the drag of every child that does not handle drags itself, and the event
// system gives no click to a press whose drag another entity took: a button in a scrolled list is
// not clicked by the finger that scrolled the list.
//
// Set-up: the ScrollRect's entity is the visible window (give it an Image, even a transparent
// one, so that presses between the children hit it too); `content` is a rect transform below it
// that holds the items, usually anchored at the container's top edge.
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerHandlers.h"

namespace lh {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    /// What scrolls: a rect transform below this entity. Empty: dragging does nothing.
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;

    /// A finger is dragging the content now.
    bool IsScrolling() const { return scrolling_; }
    /// Moves the content by `delta` in this container's own units (canvas units), as a drag
    /// would, within the content's bounds. Returns the movement applied.
    Vector2 ScrollBy(Vector2 delta);

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

protected:
    void OnDisable() override { scrolling_ = false; }

private:
    bool scrolling_ = false;
};

}  // namespace lh
