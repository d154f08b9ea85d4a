/*
 * Turns pointer samples into handler calls on the entities under each pointer. Process matches
 * each sample by id to a slot in pointers_, and Press, Move and Release raycast, update the slot
 * and send the down, drag, up and click calls. The up, click and drag targets are chosen at the
 * press and kept in the slot, so a gesture stays with the entities it began on. Release frees the
 * slot, and Process must run regularly because it also releases pointers that the source stops
 * reporting.
 */
#include "engine/ui/UiEventSystem.h"

#include <type_traits>

#include "engine/core/Log.h"
#include "engine/scene/HookGuard.h"
#include "engine/ui/Canvas.h"

namespace lh {

namespace {
ContextCurrent<UiEventSystem>& Live() { return ContextPart<ContextCurrent<UiEventSystem>>::Get(); }

// For the log line of a handler that throws.
template <class H>
constexpr const char* HookName() {
    if constexpr (std::is_same_v<H, IPointerDownHandler>) return "OnPointerDown";
    else if constexpr (std::is_same_v<H, IPointerUpHandler>) return "OnPointerUp";
    else if constexpr (std::is_same_v<H, IPointerClickHandler>) return "OnPointerClick";
    else if constexpr (std::is_same_v<H, IBeginDragHandler>) return "OnBeginDrag";
    else if constexpr (std::is_same_v<H, IDragHandler>) return "OnDrag";
    else if constexpr (std::is_same_v<H, IEndDragHandler>) return "OnEndDrag";
    else return "a pointer handler";
}
}  // namespace

UiEventSystem::UiEventSystem(IPointerSource* source) : source_(source ? source : &inputSource_) {
    home_->Add(this);
    scratch_.reserve(8);
}

UiEventSystem::~UiEventSystem() { home_->Remove(this); }

UiEventSystem* UiEventSystem::Current() { return Live().Get(); }

// Held pointers that the new source does not report are released without a click by the next
// Process.
void UiEventSystem::SetPointerSource(IPointerSource* source) { source_ = source ? source : &inputSource_; }

template <class H>
Entity* UiEventSystem::FindHandler(Entity* from) {
    // Walks up from the hit entity to the nearest one with an active handler, so a press on a
    // label inside a button reaches the button. Inactive entities and disabled components are
    // passed over.
    for (Entity* e = from; e; e = e->Parent()) {
        if (!e->ActiveInHierarchy()) continue;
        for (const auto& c : e->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return e;
    }
    return nullptr;
}

template <class H, class M>
void UiEventSystem::Send(Entity* target, M method, const PointerEventData& data) {
    if (!target || !target->ActiveInHierarchy()) return;
    // Gathered first: a handler may add, destroy or disable components while the others wait.
    scratch_.clear();
    for (const auto& c : target->Components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) scratch_.emplace_back(c.get());
    for (size_t i = 0; i < scratch_.size(); ++i) {
        // Checked again, since a handler called earlier in this loop may have destroyed or
        // disabled this component.
        Component* c = scratch_[i].Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // The cast cannot give null here: the component passed the same cast when it was gathered.
        GuardHook(c, HookName<H>(), [c, method, &data] { (dynamic_cast<H*>(c)->*method)(data); });
    }
}

// Goes through canvases and their graphics from last drawn to first, so the topmost hit wins.
// `camera` is set to the hit canvas's event camera, which may be null for a screen-space canvas,
// and to null on a miss.
Graphic* UiEventSystem::Raycast(Vector2 screenPoint, Camera*& camera) const {
    const auto& canvases = Canvas::InDrawOrder();
    for (size_t ci = canvases.size(); ci-- > 0;) {
        Canvas* canvas = canvases[ci];
        if (!canvas->IsActiveAndEnabled()) continue;
        Camera* cam = canvas->EventCamera();
        if (!canvas->IsScreenSpace() && !cam) continue;
        const auto& order = canvas->DrawOrder();
        for (size_t gi = order.size(); gi-- > 0;) {
            Graphic* g = order[gi].Get();
            if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
            if (g->Raycast(screenPoint, cam)) {
                camera = cam;
                return g;
            }
        }
    }
    camera = nullptr;
    return nullptr;
}

Graphic* UiEventSystem::RaycastTop(Vector2 screenPoint) const {
    Camera* cam = nullptr;
    return Raycast(screenPoint, cam);
}

UiEventSystem::PointerState* UiEventSystem::Find(int id) {
    for (PointerState& p : pointers_)
        if (p.used && p.id == id) return &p;
    return nullptr;
}

// Resets a free slot for this id, or returns null when all are taken. The ignored pointer's Moved
// samples then find no slot and are dropped.
UiEventSystem::PointerState* UiEventSystem::Allocate(int id) {
    for (PointerState& p : pointers_)
        if (!p.used) {
            p = PointerState();
            p.used = true;
            p.id = id;
            return &p;
        }
    Log::Warning("UiEventSystem: more than " + std::to_string(kMaxPointers) + " pointers at once; pointer " +
                 std::to_string(id) + " ignored");
    return nullptr;
}

// Takes a snapshot for one round of calls. `delta` is left at its default; only Move fills it in.
PointerEventData UiEventSystem::Data(const PointerState& p) const {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = p.position;
    d.pressPosition = p.pressPosition;
    d.pressGraphic = p.pressGraphic.Get();
    d.currentGraphic = p.currentGraphic.Get();
    d.eventCamera = p.camera.Get();
    d.dragging = p.dragging;
    return d;
}

void UiEventSystem::Press(PointerState& p, Vector2 position) {
    p.position = p.pressPosition = p.lastDragPosition = position;
    Camera* cam = nullptr;
    Graphic* hit = Raycast(position, cam);
    p.pressGraphic = hit;
    p.currentGraphic = hit;
    p.camera = cam;
    // A press on empty space keeps its slot without targets, so later moves still update
    // currentGraphic but send nothing.
    if (!hit) return;
    Entity* from = &hit->GetEntity();
    // These targets are stored before OnPointerDown goes out, so a handler that rearranges the
    // hierarchy does not change who was chosen.
    p.upTarget = FindHandler<IPointerUpHandler>(from);
    p.clickTarget = FindHandler<IPointerClickHandler>(from);
    p.dragTarget = FindHandler<IDragHandler>(from);
    Send<IPointerDownHandler>(FindHandler<IPointerDownHandler>(from), &IPointerDownHandler::OnPointerDown,
                              Data(p));
}

void UiEventSystem::Move(PointerState& p, Vector2 position) {
    // A pointer that has not moved is not raycast again and sends no drag.
    if (position == p.position) return;
    p.position = position;
    Camera* cam = nullptr;
    p.currentGraphic = Raycast(position, cam);
    Entity* drag = p.dragTarget.Get();
    if (!drag) return;
    if (!p.dragging) {
        Vector2 fromPress = position - p.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100, which is not below 100, so the drag starts.
        if (fromPress.SqrMagnitude() < dragThreshold * dragThreshold) return;
        p.dragging = true;
        // A drag taken by another entity (a scrolling list under a button) was not meant as a tap.
        if (p.clickTarget.Get() != drag) p.clickTarget = nullptr;
        PointerEventData begin = Data(p);
        Send<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, begin);
    }
    PointerEventData d = Data(p);
    // lastDragPosition is still the press position on the first drag, so that delta includes the
    // distance covered before the threshold was reached.
    d.delta = position - p.lastDragPosition;
    p.lastDragPosition = position;
    // Read from the slot again rather than from `drag`, as OnBeginDrag may have destroyed the
    // entity.
    Send<IDragHandler>(p.dragTarget.Get(), &IDragHandler::OnDrag, d);
}

// Sends up, then click, then end of drag, and frees the slot last because the calls still read its
// targets.
void UiEventSystem::Release(PointerState& p, Vector2 position, bool allowClick) {
    p.position = position;
    Camera* cam = nullptr;
    Graphic* over = Raycast(position, cam);
    p.currentGraphic = over;
    PointerEventData d = Data(p);
    Entity* clickTarget = p.clickTarget.Get();
    Send<IPointerUpHandler>(p.upTarget.Get(), &IPointerUpHandler::OnPointerUp, d);
    // A click needs the release to be over a graphic whose nearest click handler is the one
    // pressed, so sliding off a button before lifting gives none.
    if (allowClick && clickTarget && over &&
        FindHandler<IPointerClickHandler>(&over->GetEntity()) == clickTarget)
        Send<IPointerClickHandler>(p.clickTarget.Get(), &IPointerClickHandler::OnPointerClick, d);
    if (p.dragging) Send<IEndDragHandler>(p.dragTarget.Get(), &IEndDragHandler::OnEndDrag, d);
    p = PointerState();
}

void UiEventSystem::Process() {
    // Turning the system off lets go of held pointers where they were, so handlers still get their
    // up and end-of-drag calls.
    if (!enabled) {
        for (PointerState& p : pointers_)
            if (p.used) Release(p, p.position, false);
        return;
    }
    Canvas::RefreshAll();
    // Pairs with the last loop: a slot whose flag is still false after the samples had no report
    // in this pass.
    for (PointerState& p : pointers_) p.seen = false;
    const int count = source_->PointerCount();
    for (int i = 0; i < count; ++i) {
        PointerSample s = source_->Pointer(i);
        PointerState* p = Find(s.pointerId);
        switch (s.phase) {
            case TouchPhase::Began:
                if (p) Release(*p, p->position, false);  // its release was never reported
                if ((p = Allocate(s.pointerId))) {
                    p->seen = true;
                    Press(*p, s.position);
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p) {
                    p->seen = true;
                    Move(*p, s.position);
                }
                break;
            case TouchPhase::Ended:
                if (!p && (p = Allocate(s.pointerId))) Press(*p, s.position);  // down and up within one frame
                if (p) {
                    // The final motion is handled before the release, so it can still start a
                    // drag, and with it take the click away.
                    Move(*p, s.position);
                    Release(*p, s.position, true);
                }
                break;
            case TouchPhase::Canceled:
                // A cancelled pointer still sends up and end of drag, but no click, at its last
                // known position.
                if (p) Release(*p, p->position, false);
                break;
        }
    }
    for (PointerState& p : pointers_)
        if (p.used && !p.seen) Release(p, p.position, false);
}

bool UiEventSystem::IsPointerOverGraphic(int pointerId) const {
    // Answers from the last raycast stored in the slot; a pointer that is not held gives false.
    for (const PointerState& p : pointers_)
        if (p.used && p.id == pointerId) return !p.currentGraphic.IsEmpty();
    return false;
}

int UiEventSystem::HeldPointerCount() const {
    int n = 0;
    for (const PointerState& p : pointers_) n += p.used ? 1 : 0;
    return n;
}

}  // namespace lh
