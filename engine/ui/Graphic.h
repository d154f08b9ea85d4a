#pragma once
// The base of everything a canvas draws: a colour, a "catches pointer input" flag and geometry in
// the entity's rectangle. A graphic needs a RectTransform (an entity made with
// Entity::Options{.rect = true}) under a Canvas; without either it draws nothing and is never hit.
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/RegisterUiContent.h"

namespace lh {

class Camera;
class Canvas;

class Graphic : public Component {
public:
    /// Tint of the whole graphic (multiplies its sprite or glyphs); alpha 0 hides it but it still
    /// catches input when raycastTarget is set.
    Color color = Color::White();
    /// Whether the pointer event system may pick this graphic as the target under the pointer.
    bool raycastTarget = true;
    /// Drawn with this material instead of the UI default (shared, not owned).
    Ref<Material> material;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    /// The entity's rect transform, or nullptr when the entity was not made with one.
    RectTransform* GetRectTransform() const {
        // An entity keeps its transform for life, so the lookup is done once.
        if (!rectKnown_) {
            rect_ = GetEntity().GetRectTransform();
            rectKnown_ = true;
        }
        return rect_;
    }
    /// The nearest canvas on this entity or its ancestors, or nullptr.
    Canvas* GetCanvas() const;

    /// Whether the screen point (pixels, bottom-left origin) falls inside this graphic's rectangle
    /// as seen by `eventCamera` (nullptr for screen-space canvases: the screen point is the world
    /// x-y, looking along +z).
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    /// Appends this graphic's geometry, in its rectangle's local space, to `mesh`.
    virtual void PopulateMesh(UiMesh& mesh) = 0;

protected:
    void OnCreate() override;

private:
    mutable RectTransform* rect_ = nullptr;
    mutable bool rectKnown_ = false;
};

}  // namespace lh
