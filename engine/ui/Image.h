#pragma once
// A graphic that shows a sprite (or a plain rectangle of its colour without one): stretched to the
// rectangle, nine-sliced by the sprite's border, or partly filled for progress bars and timers.
//
// Fill origins by method:
//   Horizontal  0 left, 1 right              Vertical   0 bottom, 1 top
//   Radial90    0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about)
//   Radial180   0 bottom, 1 left, 2 top, 3 right (the edge whose middle it turns about)
//   Radial360   0 bottom, 1 right, 2 top, 3 left (where the sweep starts, turning about the centre)
// Radial fills measure their angle in the rectangle's own proportions (the unit square stretched
// onto it), so a Radial360 fill of 0.25 covers one quarter of any rectangle. Clockwise, a Radial90
// fill about the bottom-left corner starts along the left edge; a Radial180 fill about the bottom
// edge starts along its left half.
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Sprite.h"

namespace lh {

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic, public ILayoutElement {
public:
    /// The picture (shared, not owned); empty draws the plain colour.
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    /// Radial fills sweep clockwise (else counter-clockwise) from the origin.
    bool fillClockwise = true;
    /// Simple and Filled: keep the sprite's aspect ratio, centred in the rectangle.
    bool preserveAspect = false;

    /// The filled fraction, in [0, 1] (Filled only).
    float FillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1]; not a number counts as 0.
    void SetFillAmount(float amount);

    Sprite* GetSprite() const { return sprite.Get(); }
    void SetSprite(Sprite* s) { sprite = s; }

    void PopulateMesh(UiMesh& mesh) override;
    /// The sprite's native size in canvas units; no preference without a sprite.
    float PreferredWidth() override;
    float PreferredHeight() override;

private:
    Rect DrawRect(const Rect& r) const;
    void AddSliced(UiMesh& mesh, const Rect& r, const Rect& uv);
    void AddFilled(UiMesh& mesh, const Rect& r, const Rect& uv);

    float fillAmount_ = 1;
};

}  // namespace lh
