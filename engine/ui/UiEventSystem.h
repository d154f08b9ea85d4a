#pragma once
// Turns pointers into UI notifications, one pointer per finger. Each frame, Process():
//   - a pointer that goes down hits the top-most graphic under it that catches input (canvases
//     from the top one down, graphics in reverse draw order); pointer down goes to the nearest
//     entity from that graphic up through its parents that handles it (see PointerHandlers.h);
//   - pointer up, drag and click are resolved the same way from the graphic the pointer went down
//     on, wherever the pointer is by then; click is sent only when the pointer is released over
//     the entity that would receive the click there too, and only when no other entity took the
//     press's drag (a button in a scrolling list is not clicked by the finger that scrolls it);
//   - a drag begins once the pointer is dragThreshold pixels from where it went down (0: at its
//     first movement); each drag notification carries the position and the movement since the
//     previous one, so the deltas of a press add up to its path;
//   - a touch that begins and ends within one frame is a down and an up (and a click) at once; a
//     cancelled touch, or one that vanishes from the source, gets up and end-drag but no click.
// Entities destroyed or deactivated since the press get nothing.
#include <array>
#include <vector>

#include "engine/core/ContextPart.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerSource.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/PointerHandlers.h"

namespace lh {

class UiEventSystem {
public:
    static constexpr int kMaxPointers = 16;

    /// Reads `source` (not owned), or Input's touches when it is nullptr.
    explicit UiEventSystem(IPointerSource* source = nullptr);
    ~UiEventSystem();
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    /// The current engine context's event system (the most recently made one of the context that
    /// is still alive), or nullptr.
    static UiEventSystem* Current();

    void SetPointerSource(IPointerSource* source);
    /// Pixels a pointer must move from its press before a drag begins (>= 0; typical 10).
    float dragThreshold = 10;
    /// While false, Process() releases every tracked pointer (up, no click) and then does nothing.
    bool enabled = true;

    /// Once per frame, after input has been read and before the components' frame callbacks.
    /// Refreshes the canvases, then sends the notifications of every pointer. Allocates nothing
    /// once its scratch storage has grown.
    void Process();

    /// The graphic a pointer at `screenPoint` would hit now, or nullptr. Uses the canvases as of
    /// the last refresh (Process or the UI renderer).
    Graphic* RaycastTop(Vector2 screenPoint) const;
    /// Whether the pointer is down and was over a graphic when last processed.
    bool IsPointerOverGraphic(int pointerId) const;
    /// Pointers currently held (went down and not yet released).
    int HeldPointerCount() const;

private:
    struct PointerState {
        bool used = false;
        bool seen = false;
        int id = 0;
        Vector2 position;
        Vector2 pressPosition;
        Vector2 lastDragPosition;
        bool dragging = false;
        Ref<Graphic> pressGraphic;
        Ref<Graphic> currentGraphic;
        Ref<Camera> camera;
        Ref<Entity> upTarget, clickTarget, dragTarget;
    };

    PointerState* Find(int id);
    PointerState* Allocate(int id);
    void Press(PointerState& p, Vector2 position);
    void Move(PointerState& p, Vector2 position);
    void Release(PointerState& p, Vector2 position, bool allowClick);
    PointerEventData Data(const PointerState& p) const;
    Graphic* Raycast(Vector2 screenPoint, Camera*& camera) const;

    template <class H>
    static Entity* FindHandler(Entity* from);
    template <class H, class M>
    void Send(Entity* target, M method, const PointerEventData& data);

    IPointerSource* source_;
    InputPointerSource inputSource_;
    std::array<PointerState, kMaxPointers> pointers_{};
    std::vector<Ref<Component>> scratch_;
    ContextCurrent<UiEventSystem>* home_ = &ContextPart<ContextCurrent<UiEventSystem>>::Get();
};

}  // namespace lh
