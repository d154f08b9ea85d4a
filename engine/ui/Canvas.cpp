#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ContextPart.h"
#include "engine/core/Log.h"

namespace lh {

namespace {
std::vector<Canvas*>& EnabledList() { return ContextPart<ContextList<Canvas>>::Get().items; }
// Kept with the context, not as a bare scratch vector: it holds canvases between frames.
std::vector<Canvas*>& Sorted() { return ContextPart<ContextList<Canvas, 1>>::Get().items; }
void Remove(std::vector<Canvas*>& l, Canvas* c) { l.erase(std::remove(l.begin(), l.end(), c), l.end()); }

int Depth(const Transform* t) {
    int d = 0;
    for (; t->Parent(); t = t->Parent()) ++d;
    return d;
}

// Negative when `a` comes before `b` in the scene's depth-first order (an ancestor before what is
// below it, siblings in order).
int HierarchyCompare(const Transform* a, const Transform* b) {
    if (a == b) return 0;
    int da = Depth(a), db = Depth(b);
    const Transform* x = a;
    const Transform* y = b;
    for (; da > db; --da) x = x->Parent();
    for (; db > da; --db) y = y->Parent();
    if (x == y) return a == x ? -1 : 1;  // one holds the other
    while (x->Parent() != y->Parent()) x = x->Parent(), y = y->Parent();
    const int ix = x->SiblingIndex(), iy = y->SiblingIndex();
    if (ix != iy) return ix < iy ? -1 : 1;
    // Roots of different scenes (persistent and loaded): creation order.
    return x->GetEntity().InstanceId() < y->GetEntity().InstanceId() ? -1 : 1;
}

// The canvas whose sorting order a canvas draws by: its topmost canvas ancestor, or itself.
const Canvas* SortingRoot(const Canvas* c) {
    const Canvas* root = c;
    for (const Entity* e = c->GetEntity().Parent(); e; e = e->Parent())
        if (const auto* above = e->GetComponent<Canvas>(); above && above->IsActiveAndEnabled()) root = above;
    return root;
}
}  // namespace

Canvas::~Canvas() {
    Remove(EnabledList(), this);
    Remove(Sorted(), this);
}

void Canvas::OnCreate() {
    if (!GetRectTransform())
        Log::Error("Canvas on \"" + Name() + "\" needs a rect transform (create the entity with rect = true)",
                   this);
}

void Canvas::OnEnable() { EnabledList().push_back(this); }

void Canvas::OnDisable() {
    Remove(EnabledList(), this);
    Remove(Sorted(), this);
    drawOrder_.clear();
    signatureValid_ = false;
}

float Canvas::ScaleFactor() const {
    if (!IsScreenSpace()) return 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blending in log space treats doubling and halving alike.
    float logScale =
        Mathf::LerpUnclamped(std::log2(w / referenceResolution.x), std::log2(h / referenceResolution.y), m);
    return std::exp2(logScale);
}

Camera* Canvas::EventCamera() const {
    if (IsScreenSpace()) return nullptr;
    if (Camera* c = worldCamera.Get()) return c;
    return Camera::Main();
}

void Canvas::FitToScreen() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !IsScreenSpace()) return;
    if (Entity* parent = GetEntity().Parent(); parent && parent->GetComponentInParent<Canvas>()) return;
    float s = ScaleFactor();
    auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const Vector2 half{0.5f, 0.5f};
    // Only touch the transform when the fit changed: a change dirties every graphic below.
    if (!(rt->AnchorMin() == half)) rt->SetAnchorMin(half);
    if (!(rt->AnchorMax() == half)) rt->SetAnchorMax(half);
    if (!(rt->Pivot() == half)) rt->SetPivot(half);
    Vector2 size{w / s, h / s};
    if (!(rt->SizeDelta() == size)) rt->SetSizeDelta(size);
    Vector3 scale{s, s, 1};
    Transform* parent = rt->Parent();
    if (parent) {
        Vector3 ps = parent->LossyScale();
        scale = {ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? 1 / ps.z : 1};
    }
    if (!Vector3::Approximately(rt->LocalScale(), scale, 1e-6f)) rt->SetLocalScale(scale);
    if (!Quaternion::Approximately(rt->Rotation(), Quaternion::Identity(), 1e-4f))
        rt->SetRotation(Quaternion::Identity());
    Vector3 centre{w * 0.5f, h * 0.5f, 0};
    if (!Vector3::Approximately(rt->Position(), centre, 1e-3f)) rt->SetPosition(centre);
}

void Canvas::Collect(const Transform& t) {
    const Entity& e = t.GetEntity();
    if (!e.ActiveInHierarchy()) return;
    if (&e != &GetEntity() && e.GetComponent<Canvas>()) return;  // a nested canvas draws its own tree
    for (const auto& c : e.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled() && g->GetRectTransform())
            drawOrder_.emplace_back(g);
    for (const Transform* child : t.Children()) Collect(*child);
}

uint64_t Canvas::Signature(const Transform& t, uint64_t h) {
    auto mix = [&h](uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    const Entity& e = t.GetEntity();
    mix(reinterpret_cast<uintptr_t>(&e));
    mix(e.ActiveInHierarchy() ? 1 : 2);
    if (!e.ActiveInHierarchy()) return h;
    for (const auto& c : e.Components()) {
        mix(reinterpret_cast<uintptr_t>(c.get()));
        mix(c->IsActiveAndEnabled() ? 3 : 4);
    }
    mix(t.Children().size());
    for (const Transform* child : t.Children()) h = Signature(*child, h);
    return h;
}

void Canvas::Refresh() {
    FitToScreen();
    uint64_t sig = Signature(GetTransform(), 14695981039346656037ull);
    // Entries of destroyed graphics read empty, so a stale list is only a matter of order.
    if (signatureValid_ && sig == signature_) return;
    drawOrder_.clear();
    Collect(GetTransform());
    signature_ = sig;
    signatureValid_ = true;
}

const std::vector<Canvas*>& Canvas::InDrawOrder() { return Sorted(); }

void Canvas::RefreshAll() {
    std::vector<Canvas*>& sorted = Sorted();
    sorted.assign(EnabledList().begin(), EnabledList().end());
    for (Canvas* c : sorted) c->Refresh();
    // Insertion sort, free of allocation. The key is a function of the scene alone (render mode,
    // the sorting order of the canvas tree, then the hierarchy), never of the order canvases were
    // enabled in, so hiding and showing screens never reorders them.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->IsScreenSpace() != b->IsScreenSpace()) return !a->IsScreenSpace();
        const Canvas* ra = SortingRoot(a);
        const Canvas* rb = SortingRoot(b);
        if (ra->sortingOrder != rb->sortingOrder) return ra->sortingOrder < rb->sortingOrder;
        return HierarchyCompare(&a->GetTransform(), &b->GetTransform()) < 0;
    };
    for (size_t i = 1; i < sorted.size(); ++i)
        for (size_t j = i; j > 0 && before(sorted[j], sorted[j - 1]); --j)
            std::swap(sorted[j - 1], sorted[j]);
}

}  // namespace lh
