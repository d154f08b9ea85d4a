#pragma once
// The pointer notifications a component can handle, as interfaces it inherits beside Component:
//   class Joystick : public Component, public IPointerDownHandler, public IDragHandler { ... };
// The event system sends each notification to the nearest entity, from the graphic the pointer
// went down on up through its parents, that has an active, enabled component handling it, and
// there to every such component in component order.
#include "engine/ui/PointerEventData.h"

namespace lh {

/// The pointer went down over this entity's graphic (or a child's).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// The pointer that went down here was released (or cancelled), wherever it is now.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// The pointer went down and was released over this same entity (not sent for a cancelled touch).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// The pointer that went down here moved past the drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

/// The dragging pointer moved; data.delta is the movement since the previous drag notification.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

/// The dragging pointer was released (or cancelled).
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace lh
