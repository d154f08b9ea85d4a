/*
 * Puts short operations on a component's own entity: the transform, rectangle, graphic, renderer,
 * collider or body is looked up when the call is made, so no pointer to one is kept between calls.
 * Single-axis setters read the whole value, replace one coordinate and write it back through the
 * full setter. Colour and opacity calls try a graphic first, then a renderer's material, and throw
 * when there is neither. Tween factories only build; Sequence chains their results and stores a
 * handle in sequences_, the list that the pause, resume and kill calls work on and that disabling
 * and destruction empty.
 */
#include "framework/core/Base.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lh {

namespace {
// A vector with one coordinate replaced: single-axis setters keep the other two.
Vector3 WithAxis(Vector3 v, int axis, float value) {
    // The vector came by value, so the caller's own stays as it was. Axis 0 is x, 1 is y, 2 is z:
    // {1, 2, 3} with axis 1 and value 9 gives {1, 9, 3}.
    v[axis] = value;
    return v;
}
}  // namespace

// --- Lookups ------------------------------------------------------------------------------------

Graphic* Base::FindGraphic() const { return GetComponent<Graphic>(); }
// Null when the entity has no renderer; callers either branch on that or go through
// RequireRenderer, which throws instead.
Renderer* Base::FindRenderer() const { return GetComponent<Renderer>(); }

// Never returns, which is why functions with a result may end in a call to it without a return
// statement, and why a pointer tested just before it can be used just after.
void Base::NotSupported(const char* operation) const {
    throw NotImplementedError(std::string(operation) + " is not supported on \"" + Name() +
                              "\": it has no UI graphic or renderer for it");
}

// The operation name goes only into the exception text, so pass the name of the public method the
// caller used.
Renderer& Base::RequireRenderer(const char* operation) const {
    Renderer* r = FindRenderer();
    if (!r) throw NotImplementedError(std::string(operation) + " needs a renderer on \"" + Name() + "\"");
    return *r;
}

// Every rectangle and anchored-position call passes through here, so on an entity without a
// rectangle they throw at the call itself; a tween factory does so before any tween exists.
RectTransform& Base::Rect() const {
    RectTransform* r = GetEntity().GetRectTransform();
    if (!r) throw NotImplementedError("\"" + Name() + "\" is not a UI object: it has no rectangle");
    return *r;
}

// --- Components -----------------------------------------------------------------------------------

Collider* Base::GetCollider() { return GetComponent<Collider>(); }
BoxCollider* Base::GetBoxCollider() { return GetComponent<BoxCollider>(); }
SphereCollider* Base::GetSphereCollider() { return GetComponent<SphereCollider>(); }
CapsuleCollider* Base::GetCapsuleCollider() { return GetComponent<CapsuleCollider>(); }

// Without a collider this does nothing, unlike the material setters below, which throw without a
// renderer. The lookup goes through the virtual GetCollider, so a subclass that overrides it also
// redirects this call.
void Base::SetColliderTrigger(bool isTrigger) {
    if (Collider* c = GetCollider()) c->SetTrigger(isTrigger);
}

void Base::SetMaterial(const Material& material) { RequireRenderer("SetMaterial").SetMaterial(material); }
void Base::SetSharedMaterial(Material* material) {
    RequireRenderer("SetSharedMaterial").SetSharedMaterial(material);
}

// --- UI rectangle ------------------------------------------------------------------------------------

Vector2 Base::GetAnchoredPosition() { return Rect().AnchoredPosition(); }
void Base::SetAnchoredPosition(Vector2 p) { Rect().SetAnchoredPosition(p); }
// Reads y back through the virtual getter and writes both coordinates: from (10, 20), an x of 5
// stores (5, 20). The y setter and the width and height setters follow the same pattern.
void Base::SetAnchoredPositionX(float x) { SetAnchoredPosition({x, GetAnchoredPositionY()}); }
void Base::SetAnchoredPositionY(float y) { SetAnchoredPosition({GetAnchoredPositionX(), y}); }
Vector2 Base::GetRectSize() { return Rect().SizeDelta(); }
void Base::SetRectSize(Vector2 size) { Rect().SetSizeDelta(size); }
void Base::SetRectHeight(float h) { SetRectSize({GetRectWidth(), h}); }
void Base::SetRectWidth(float w) { SetRectSize({w, GetRectHeight()}); }

// The image test comes first, so an entity with an image reports its rectangle's width even if it
// also has a layout element. With neither, the result is 0 rather than an exception.
float Base::GetPreferredWidth() {
    if (GetComponent<Image>()) return GetRectWidth();
    auto* layout = GetComponent<ILayoutElement>();
    return layout ? layout->PreferredWidth() : 0.0f;
}

float Base::GetPreferredHeight() {
    if (GetComponent<Image>()) return GetRectHeight();
    auto* layout = GetComponent<ILayoutElement>();
    return layout ? layout->PreferredHeight() : 0.0f;
}

// --- Rigid body ---------------------------------------------------------------------------------------

Rigidbody* Base::GetRigidbody() { return GetComponent<Rigidbody>(); }
// A missing rigid body is ignored here and in the collision detection setter.
void Base::SetRigidbodyKinematic(bool kinematic) {
    if (Rigidbody* r = GetRigidbody()) r->SetKinematic(kinematic);
}
void Base::SetRigidbodyCollisionDetection(CollisionDetectionMode mode) {
    if (Rigidbody* r = GetRigidbody()) r->SetCollisionDetectionMode(mode);
}

// --- Hierarchy -------------------------------------------------------------------------------------------

void Base::SetParent(Transform* parent) { GetTransform().SetParent(parent, true); }
// A null parent detaches the transform; the second argument is the same as in SetParent, so the
// world position is kept here too.
void Base::Unparent() { GetTransform().SetParent(nullptr, true); }
void Base::SetSiblingIndex(int index) { GetTransform().SetSiblingIndex(index); }

// --- Transform
// ----------------------------------------------------------------------------------------------

Vector3 Base::GetPosition() { return GetTransform().Position(); }
Vector3 Base::GetLocalPosition() { return GetTransform().LocalPosition(); }
Quaternion Base::GetRotation() { return GetTransform().Rotation(); }
Quaternion Base::GetLocalRotation() { return GetTransform().LocalRotation(); }
Vector3 Base::GetEulerRotation() { return GetTransform().EulerAngles(); }
Vector3 Base::GetLocalEulerRotation() { return GetTransform().LocalEulerAngles(); }
Vector3 Base::GetScale() { return GetTransform().LocalScale(); }

void Base::SetPosition(const Vector3& p) { GetTransform().SetPosition(p); }
// Goes through the virtual getter and the full setter, so an override of SetPosition(const
// Vector3&) also sees single-axis changes. Each call is a complete read and write; to change
// several axes, one SetPosition does it in a single write.
void Base::SetPositionX(float x) { SetPosition(WithAxis(GetPosition(), 0, x)); }
void Base::SetPositionY(float y) { SetPosition(WithAxis(GetPosition(), 1, y)); }
void Base::SetPositionZ(float z) { SetPosition(WithAxis(GetPosition(), 2, z)); }
void Base::SetLocalPosition(const Vector3& p) { GetTransform().SetLocalPosition(p); }
void Base::SetLocalPositionX(float x) { SetLocalPosition(WithAxis(GetLocalPosition(), 0, x)); }
void Base::SetLocalPositionY(float y) { SetLocalPosition(WithAxis(GetLocalPosition(), 1, y)); }
void Base::SetLocalPositionZ(float z) { SetLocalPosition(WithAxis(GetLocalPosition(), 2, z)); }
void Base::SetRotation(const Quaternion& q) { GetTransform().SetRotation(q); }
void Base::SetRotation(const Vector3& e) { GetTransform().SetEulerAngles(e); }
void Base::SetLocalRotation(const Quaternion& q) { GetTransform().SetLocalRotation(q); }
void Base::SetLocalRotation(const Vector3& e) { GetTransform().SetLocalEulerAngles(e); }
// The two untouched angles are written back as the transform reports them, in [0, 360): a y set
// earlier as -30 goes back as 330, the same orientation.
void Base::SetRotationX(float x) { SetRotation(WithAxis(GetEulerRotation(), 0, x)); }
void Base::SetRotationY(float y) { SetRotation(WithAxis(GetEulerRotation(), 1, y)); }
void Base::SetRotationZ(float z) { SetRotation(WithAxis(GetEulerRotation(), 2, z)); }
void Base::SetLocalRotationX(float x) { SetLocalRotation(WithAxis(GetLocalEulerRotation(), 0, x)); }
void Base::SetLocalRotationY(float y) { SetLocalRotation(WithAxis(GetLocalEulerRotation(), 1, y)); }
void Base::SetLocalRotationZ(float z) { SetLocalRotation(WithAxis(GetLocalEulerRotation(), 2, z)); }
void Base::SetScale(const Vector3& s) { GetTransform().SetLocalScale(s); }
// The uniform and three-number forms both end in the vector overload, so that is the one to
// override to catch them all.
void Base::SetScale(float s) { SetScale(Vector3{s, s, s}); }
void Base::SetScale(float x, float y, float z) { SetScale(Vector3{x, y, z}); }
void Base::SetScaleX(float x) { SetScale(WithAxis(GetScale(), 0, x)); }
void Base::SetScaleY(float y) { SetScale(WithAxis(GetScale(), 1, y)); }
void Base::SetScaleZ(float z) { SetScale(WithAxis(GetScale(), 2, z)); }

// --- Sequences
// --------------------------------------------------------------------------------------------------

// Room for a few running sequences from the start, so that a pooled element's first animation
// in play does not grow the list.
Base::Base() { sequences_.reserve(4); }

// Virtual calls in a base destructor resolve to Base, so a subclass override of KillSequences does
// not run from here; cleanup that depends on one has to happen earlier, in OnDisable or OnDestroy.
Base::~Base() {
    // A component destroyed without ever having been live (or after its disable already ran)
    // still owns what it started since: nothing of it may run once it is gone.
    KillSequences(false);
}

// Usually finds the list already emptied by OnDisable; killing an empty list does nothing, so the
// repeated calls do no harm.
void Base::OnDestroy() { KillSequences(false); }

void Base::Prune() {
    // Handles are generation-checked, so a dead sequence reads as dead even after its storage went
    // to another tween. Nothing is registered on the sequence itself: its kill callback stays the
    // caller's, and nothing the tween engine keeps points back at this component.
    std::erase_if(sequences_, [](const lh::Sequence& q) { return !q.IsAlive(); });
}

// The layer is read once, when the sequence is tracked, so moving the entity to or from the UI
// layer later does not change the clock of a running sequence. Pruning before the push reuses
// room: with four handles of which one is dead, the new one fits the reserved four and the vector
// does not grow.
void Base::Track(lh::Sequence& s) {
    if (GetEntity().Layer() == Layers::NameToLayer("UI")) s.SetUnscaled(true);
    Prune();
    sequences_.push_back(s);
}

// The list holds a copy of the returned handle and both name the same sequence, so an id the
// caller sets on the result afterwards is the one that KillSequence and the others find.
lh::Sequence Base::Sequence(std::initializer_list<Animation> steps) {
    lh::Sequence s = lh::Sequence::Create();
    for (const Animation& a : steps) s.Append(a);
    Track(s);
    return s;
}

// Same as above for steps gathered at run time, where an initializer list cannot be built.
lh::Sequence Base::Sequence(const std::vector<Animation>& steps) {
    lh::Sequence s = lh::Sequence::Create();
    for (const Animation& a : steps) s.Append(a);
    Track(s);
    return s;
}

// Ids need not be unique: every live sequence with this id is paused. A paused one stays tracked
// and still counts in ContainsSequence.
void Base::PauseSequence(std::string_view id) {
    if (id.empty()) return;  // sequences without an id never match
    Prune();
    for (size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].StringId() == id) sequences_[i].Pause();
}

void Base::PauseSequences() {
    Prune();
    for (size_t i = 0; i < sequences_.size(); ++i) sequences_[i].Pause();
}

void Base::ResumeSequence(std::string_view id) {
    if (id.empty()) return;
    Prune();
    for (size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].StringId() == id) sequences_[i].Play();
}

// Plays every live sequence, including those paused one by one through PauseSequence.
void Base::ResumeSequences() {
    Prune();
    for (size_t i = 0; i < sequences_.size(); ++i) sequences_[i].Play();
}

// Kills all matches, newest first. Going from the back means erasing entry i leaves the lower
// indices, still to be visited, in place.
void Base::KillSequence(std::string_view id, bool complete) {
    if (id.empty()) return;
    Prune();
    for (size_t i = sequences_.size(); i-- > 0;) {
        // A callback run by Kill may have shortened the list. Say three entries match and killing
        // index 2 makes its callback clear the list: the next index, 1, is past the size of 0 and
        // is skipped.
        if (i >= sequences_.size() || sequences_[i].StringId() != id) continue;
        // Copied out and erased before the kill: erasing destroys the slot, and a callback that
        // looks at the list no longer finds this entry. A sequence the callback adds lands at
        // index i or higher, so this walk does not kill it unless the callback also removed lower
        // entries.
        lh::Sequence s = sequences_[i];
        sequences_.erase(sequences_.begin() + static_cast<std::ptrdiff_t>(i));
        s.Kill(complete);
    }
}

void Base::KillSequences(bool complete) {
    // A completion or kill callback may start or kill sequences of this component meanwhile;
    // the walk copes with a list that shrinks, and what such a callback starts is not tracked.
    for (size_t i = sequences_.size(); i-- > 0;) {
        if (i >= sequences_.size()) continue;
        // A copy, because a callback that starts a sequence can make the vector reallocate, which
        // would leave a reference into it dangling.
        lh::Sequence s = sequences_[i];
        s.Kill(complete);
    }
    // Entries are not erased during the walk, so the handles of the killed sequences all go here
    // at once.
    sequences_.clear();
}

// Pruning first means that a finished or killed sequence no longer matches, even if its handle was
// still in the list.
bool Base::ContainsSequence(std::string_view id) {
    if (id.empty()) return false;
    Prune();
    for (const auto& s : sequences_)
        if (s.StringId() == id) return true;
    return false;
}

bool Base::IsAnySequenceRunning() {
    Prune();
    return !sequences_.empty();
}

// Not passed to Track, since the enclosing Sequence call registers the whole chain. Used on its
// own, a delay is out of reach of KillSequences and is not switched to unscaled time on the UI
// layer.
lh::Sequence Base::Delay(float delay) {
    lh::Sequence s = lh::Sequence::Create();
    s.AppendInterval(delay);
    return s;
}

lh::Sequence Base::OnFinish(std::function<void()> callback) {
    lh::Sequence s = lh::Sequence::Create();
    // The callback moves into the lambda, so the sequence owns it until it runs. The empty test
    // lets callers such as FadeAll pass no callback and still get a valid step.
    s.AppendCallback([cb = std::move(callback)] {
        if (cb) cb();
    });
    return s;
}

// The list is empty when the component is enabled again, so nothing resumes by itself; animations
// that should run then have to be started anew.
void Base::OnDisable() { KillSequences(false); }


// --- Tween factories
// ------------------------------------------------------------------------------------------------

Tween Base::Move(const Vector3& v, float d) { return Tween::MoveTo(GetTransform(), v, d); }
Tween Base::MoveX(float v, float d) { return Tween::MoveXTo(GetTransform(), v, d); }
Tween Base::MoveY(float v, float d) { return Tween::MoveYTo(GetTransform(), v, d); }
Tween Base::MoveZ(float v, float d) { return Tween::MoveZTo(GetTransform(), v, d); }
Tween Base::MoveLocal(const Vector3& v, float d) { return Tween::MoveLocalTo(GetTransform(), v, d); }
Tween Base::MoveLocalX(float v, float d) { return Tween::MoveLocalXTo(GetTransform(), v, d); }
Tween Base::MoveLocalY(float v, float d) { return Tween::MoveLocalYTo(GetTransform(), v, d); }
Tween Base::MoveLocalZ(float v, float d) { return Tween::MoveLocalZTo(GetTransform(), v, d); }
Tween Base::MoveAnchored(Vector2 v, float d) { return Tween::MoveAnchoredTo(Rect(), v, d); }
Tween Base::MoveAnchoredX(float v, float d) { return Tween::MoveAnchoredXTo(Rect(), v, d); }
Tween Base::MoveAnchoredY(float v, float d) { return Tween::MoveAnchoredYTo(Rect(), v, d); }
Tween Base::Rotate(const Quaternion& q, float d) { return Tween::RotateTo(GetTransform(), q, d); }
Tween Base::Rotate(const Vector3& e, float d) { return Tween::RotateTo(GetTransform(), e, d); }
// The other two angles are read when this is called, not when the tween starts, and become part of
// the target: from (10, 20, 0), RotateX(50, d) aims at (50, 20, 0). The other single-axis
// rotations work the same way, while the move and scale ones hand a single axis to the tween.
Tween Base::RotateX(float v, float d) { return Rotate(WithAxis(GetEulerRotation(), 0, v), d); }
Tween Base::RotateY(float v, float d) { return Rotate(WithAxis(GetEulerRotation(), 1, v), d); }
Tween Base::RotateZ(float v, float d) { return Rotate(WithAxis(GetEulerRotation(), 2, v), d); }
Tween Base::RotateLocal(const Quaternion& q, float d) { return Tween::RotateLocalTo(GetTransform(), q, d); }
Tween Base::RotateLocal(const Vector3& e, float d) { return Tween::RotateLocalTo(GetTransform(), e, d); }
Tween Base::RotateLocalX(float v, float d) { return RotateLocal(WithAxis(GetLocalEulerRotation(), 0, v), d); }
Tween Base::RotateLocalY(float v, float d) { return RotateLocal(WithAxis(GetLocalEulerRotation(), 1, v), d); }
Tween Base::RotateLocalZ(float v, float d) { return RotateLocal(WithAxis(GetLocalEulerRotation(), 2, v), d); }
Tween Base::Scale(const Vector3& v, float d) { return Tween::ScaleTo(GetTransform(), v, d); }
Tween Base::Scale(float v, float d) { return Scale(Vector3{v, v, v}, d); }
Tween Base::ScaleX(float v, float d) { return Tween::ScaleXTo(GetTransform(), v, d); }
Tween Base::ScaleY(float v, float d) { return Tween::ScaleYTo(GetTransform(), v, d); }
Tween Base::ScaleZ(float v, float d) { return Tween::ScaleZTo(GetTransform(), v, d); }

// The graphic wins when an entity has both. The renderer case continues in the overload with a
// property id, on the main colour property.
Tween Base::Fade(float v, float d) {
    if (Graphic* g = FindGraphic()) return Tween::FadeTo(*g, v, d);
    if (FindRenderer()) return Fade(v, d, TovrikMainColorPropertyID);
    NotSupported("Fade");
}

// A graphic is not considered here: only a renderer has a shared material, so a UI object without
// one throws.
Tween Base::FadeSharedMaterial(float v, float d) {
    RequireRenderer("FadeSharedMaterial");
    return FadeSharedMaterial(v, d, TovrikMainColorPropertyID);
}

Tween Base::Fade(float v, float d, int id) {
    return Tween::MaterialFadeTo(RequireRenderer("Fade"), id, v, d, MaterialSlot::Instance);
}

// Differs from the Fade overload above only in the slot: the tween drives the shared material
// instead of the renderer's instance.
Tween Base::FadeSharedMaterial(float v, float d, int id) {
    return Tween::MaterialFadeTo(RequireRenderer("FadeSharedMaterial"), id, v, d, MaterialSlot::Shared);
}

// Picks its target in the same order as Fade, but the end value is a whole colour, alpha included.
Tween Base::Color(const lh::Color& c, float d) {
    if (Graphic* g = FindGraphic()) return Tween::ColorTo(*g, c, d);
    if (FindRenderer()) return Color(c, d, TovrikMainColorPropertyID);
    NotSupported("Color");
}

Tween Base::Color(const lh::Color& c, float d, int id) {
    return Tween::MaterialColorTo(RequireRenderer("Color"), id, c, d, MaterialSlot::Instance);
}

Tween Base::DoRectHeight(float v, float d) { return Tween::HeightTo(Rect(), v, d); }
Tween Base::DoRectWidth(float v, float d) { return Tween::WidthTo(Rect(), v, d); }

Tween Base::ShakePosition(float d, const Vector3& strength, int vibrato, float randomness, bool snapping,
                          bool fadeOut) {
    return Tween::ShakePosition(GetTransform(), d, strength, vibrato, randomness, snapping, fadeOut);
}

Tween Base::ShakePosition(float d, float strength, int vibrato, float randomness, bool snapping,
                          bool fadeOut) {
    return Tween::ShakePosition(GetTransform(), d, strength, vibrato, randomness, snapping, fadeOut);
}

// --- Composite animations
// -----------------------------------------------------------------------------------------------

lh::Sequence Base::DelaySequence(float delay, std::function<void()> onFinish) {
    // Being tracked, it is killed without completion if the component is disabled during the wait.
    return Sequence({Delay(delay), OnFinish(std::move(onFinish))});
}

// Each graphic gets a sequence of its own, so the fades run side by side rather than in turn. Ten
// graphics make eleven tracked sequences with the final timer, and since none gets an id, only the
// calls that act on all sequences reach them.
void Base::FadeAll(float endValue, float duration, Ease ease, std::function<void()> onFinish) {
    std::vector<Graphic*> graphics;
    GetEntity().GetComponentsInChildren(graphics);
    for (Graphic* g : graphics) {
        float target = endValue;
        // The pinned value replaces the end value whatever that is: with a pin of 0.4, the graphic
        // goes to 0.4 both when the rest fades to 0 and when it fades to 1.
        if (auto* custom = g->GetComponent<CustomFadeAll>()) target = custom->GetCustomFade();
        Tween t = Tween::FadeTo(*g, target, duration);
        t.SetEase(ease);
        // Tracked by this component, not by the graphic's own, so disabling this one stops the
        // fades of all the descendants.
        Sequence({t});
    }
    // A separate timer of the same length, not tied to any fade, so the callback also comes when
    // there is no graphic at all.
    Sequence({Delay(duration), OnFinish(std::move(onFinish))});
}

// --- Colour and opacity
// ------------------------------------------------------------------------------------------------------

float Base::GetFade() {
    if (Graphic* g = FindGraphic()) return g->Alpha();
    if (Renderer* r = FindRenderer()) return r->GetMaterial().GetColor(TovrikMainColorPropertyID).a;
    NotSupported("GetFade");
}

float Base::GetFade(int id) { return RequireRenderer("GetFade").GetMaterial().GetColor(id).a; }

void Base::SetFade(float a) {
    if (Graphic* g = FindGraphic()) return g->SetAlpha(a);
    if (FindRenderer()) return SetFade(a, TovrikMainColorPropertyID);
    NotSupported("SetFade");
}

// Reads the current colour and writes it back with only the alpha replaced, so the property's red,
// green and blue survive.
void Base::SetFade(float a, int id) {
    Material& m = RequireRenderer("SetFade").GetMaterial();
    m.SetColor(id, m.GetColor(id).WithAlpha(a));
}

lh::Color Base::GetColor() {
    if (Graphic* g = FindGraphic()) return g->color;
    if (FindRenderer()) return GetColor(TovrikMainColorPropertyID);
    NotSupported("GetColor");
}

lh::Color Base::GetColor(int id) { return RequireRenderer("GetColor").GetMaterial().GetColor(id); }

// Replaces the alpha as well; SetColorRGB is the one that keeps the current opacity.
void Base::SetColor(const lh::Color& c) {
    if (Graphic* g = FindGraphic()) {
        g->color = c;
        return;
    }
    if (FindRenderer()) return SetColor(c, TovrikMainColorPropertyID);
    NotSupported("SetColor");
}

void Base::SetColor(const lh::Color& c, int id) { RequireRenderer("SetColor").GetMaterial().SetColor(id, c); }

// With a current alpha of 0.3, passing (1, 0, 0, 1) gives (1, 0, 0, 0.3): the alpha of the
// argument is ignored.
void Base::SetColorRGB(const lh::Color& c) {
    if (Graphic* g = FindGraphic()) {
        g->color = c.WithAlpha(g->color.a);
        return;
    }
    if (FindRenderer()) return SetColorRGB(c, TovrikMainColorPropertyID);
    NotSupported("SetColorRGB");
}

void Base::SetColorRGB(const lh::Color& c, int id) {
    Material& m = RequireRenderer("SetColorRGB").GetMaterial();
    m.SetColor(id, c.WithAlpha(m.GetColor(id).a));
}

// Reaches only texts and images, not other kinds of graphic, and does not consult CustomFadeAll,
// so pinned opacities are overwritten, unlike in FadeAll.
void Base::SetFadeAll(float value) {
    std::vector<Text*> texts;
    GetEntity().GetComponentsInChildren(texts);
    for (Text* t : texts) t->SetAlpha(value);
    std::vector<Image*> images;
    GetEntity().GetComponentsInChildren(images);
    for (Image* i : images) i->SetAlpha(value);
}

// Fill exists only on an image, so another graphic or a renderer does not help here and the call
// throws.
void Base::SetFillAmount(float amount) {
    Image* image = GetComponent<Image>();
    if (!image) NotSupported("SetFillAmount");
    image->SetFillAmount(amount);
}

float Base::GetFillAmount() {
    Image* image = GetComponent<Image>();
    if (!image) NotSupported("GetFillAmount");
    return image->FillAmount();
}

void Base::Activate() { GetEntity().SetActive(true); }
// Switches off the whole entity, so its other components are affected too, not just this one.
void Base::Deactivate() { GetEntity().SetActive(false); }

// --- Delays
// ----------------------------------------------------------------------------------------------------------------------

Routine Base::DelayCoroutine(float delay, std::function<void()> action, bool timeIndependent) {
    float time = delay;
    // The current frame's delta is taken off before the first wait. With 0.02 s frames, 0.05 goes
    // to 0.03, 0.01 and -0.01, so the action runs after three waits. Because 0 still enters the
    // loop, a zero delay waits one frame, while a negative one skips the loop.
    while (time >= 0.0f) {
        // The clock is chosen anew each frame. Scaled time stops counting down while its delta is
        // 0, as in a pause; unscaled time goes on.
        time -= timeIndependent ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        co_await NextFrame{};
    }
    // An empty action is allowed; the routine then only waits.
    if (action) action();
}

// The action is moved into a by-value coroutine parameter, which lives in the coroutine's frame
// across the waits. A reference parameter would dangle once this function has returned.
RoutineId Base::DelayAction(float delay, std::function<void()> action, bool timeIndependent) {
    return StartRoutine(DelayCoroutine(delay, std::move(action), timeIndependent));
}

}  // namespace lh
