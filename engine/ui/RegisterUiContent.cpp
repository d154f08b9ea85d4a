/*
 * Tells the type registry the names of the UI enums, records, assets and components, and how their
 * values are set. Plain members are bound by pointer with Field, while values that need a setter
 * go through Property lambdas. Graphic is registered before Image and Text, which both refer to it
 * through Inherit. The strings are the registry's names and need not match the C++ member.
 */
#include "engine/ui/RegisterUiContent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace lh {

void RegisterUiContent(TypeRegistry& r) {
    // The enumerators are paired with their names by hand, so one added to an enum has no name
    // here until its pair is added too.
    r.Enum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpace", CanvasRenderMode::ScreenSpace},
                                                  {"WorldSpace", CanvasRenderMode::WorldSpace}});
    r.Enum<CanvasScaleMode>("CanvasScaleMode",
                            {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                             {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    r.Enum<ImageType>(
        "ImageType",
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    r.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                      {"Vertical", FillMethod::Vertical},
                                      {"Radial90", FillMethod::Radial90},
                                      {"Radial180", FillMethod::Radial180},
                                      {"Radial360", FillMethod::Radial360}});
    r.Enum<TextAlignment>("TextAlignment", {{"UpperLeft", TextAlignment::UpperLeft},
                                            {"UpperCenter", TextAlignment::UpperCenter},
                                            {"UpperRight", TextAlignment::UpperRight},
                                            {"MiddleLeft", TextAlignment::MiddleLeft},
                                            {"MiddleCenter", TextAlignment::MiddleCenter},
                                            {"MiddleRight", TextAlignment::MiddleRight},
                                            {"LowerLeft", TextAlignment::LowerLeft},
                                            {"LowerCenter", TextAlignment::LowerCenter},
                                            {"LowerRight", TextAlignment::LowerRight}});
    // The Text property "fontStyle" takes this type, and its lambda turns the value into a
    // built-in font.
    r.Enum<FontStyle>("FontStyle", {{"Regular", FontStyle::Regular},
                                    {"Bold", FontStyle::Bold},
                                    {"Italic", FontStyle::Italic},
                                    {"BoldItalic", FontStyle::BoldItalic}});
    r.Enum<SpriteShapeType>("SpriteShapeType", {{"Rect", SpriteShapeType::Rect},
                                                {"Ellipse", SpriteShapeType::Ellipse},
                                                {"Ring", SpriteShapeType::Ring},
                                                {"Triangle", SpriteShapeType::Triangle},
                                                {"Segment", SpriteShapeType::Segment}});

    // One set of fields covers all the shape types, with "type" choosing among the names
    // registered just above.
    r.Record<SpriteShape>("SpriteShape")
        .Field("type", &SpriteShape::type)
        .Field("center", &SpriteShape::center)
        .Field("size", &SpriteShape::size)
        .Field("cornerRadius", &SpriteShape::cornerRadius)
        .Field("thickness", &SpriteShape::thickness)
        .Field("rotation", &SpriteShape::rotation)
        .Field("from", &SpriteShape::from)
        .Field("to", &SpriteShape::to)
        .Field("color", &SpriteShape::color)
        .Field("gradient", &SpriteShape::gradient)
        .Field("gradientColor", &SpriteShape::gradientColor)
        .Field("gradientAngle", &SpriteShape::gradientAngle)
        .Field("feather", &SpriteShape::feather);
    // Registered as an Asset, not a Record like SpriteShape: an Image holds its sprite by shared
    // reference, so several images can show the same one.
    r.Asset<Sprite>("Sprite")
        .Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("border", &Sprite::border)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Field("size", &Sprite::size)
        .Field("shapes", &Sprite::shapes);

    // renderMode and scaleMode use the two enums registered at the top of this function.
    r.Component<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("worldCamera", &Canvas::worldCamera);

    r.Component<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);

    r.Component<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("material", &Graphic::material);
    // The member `type` is registered as "imageType", the one name here that differs from its
    // member. fillOrigin stays a plain int because its meaning depends on fillMethod: 1 is right
    // for Horizontal but top for Vertical. fillAmount has to go through the setter, as the member
    // is private and must stay in range: 1.5 is stored as 1.
    r.Component<Image>("Image")
        .Inherit<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Property<float>("fillAmount", [](Image& i, float f) { i.SetFillAmount(f); });
    // Text's own values all go through setters, none through a member pointer. "fontStyle" and
    // "fontFile" both end in SetFont, so if both are given, the one applied last decides the font.
    r.Component<Text>("Text")
        .Inherit<Graphic>()
        .Property<std::string>("text", [](Text& t, std::string s) { t.SetText(s); })
        .Property<float>("fontSize", [](Text& t, float s) { t.SetFontSize(s); })
        .Property<TextAlignment>("alignment", [](Text& t, TextAlignment a) { t.SetAlignment(a); })
        .Property<bool>("wrap", [](Text& t, bool w) { t.SetWrap(w); })
        .Property<float>("lineSpacing", [](Text& t, float s) { t.SetLineSpacing(s); })
        .Property<bool>("richText", [](Text& t, bool rich) { t.SetRichText(rich); })
        .Property<FontStyle>(
            "fontStyle",
            [](Text& t, FontStyle style) {
                // On failure SetFont is not called: the text keeps the font it had, the error is
                // logged with the object's name, and the lambda returns normally.
                FontResult f = Font::Builtin(style);
                if (f.IsOk())
                    t.SetFont(f.Value());
                else
                    Log::Error("Text on \"" + t.Name() + "\": font style not available: " + f.Error(), &t);
            })
        .Property<std::string>("fontFile", [](Text& t, std::string path) {
            // Handled like a missing style: a path that fails to load leaves the current font in
            // place and logs the reason.
            FontResult f = Font::Load(path);
            if (f.IsOk())
                t.SetFont(f.Value());
            else
                Log::Error("Text on \"" + t.Name() + "\": " + f.Error(), &t);
        });
    // No fields to bind: the mask's area comes from the entity's rect transform.
    r.Component<RectMask>("RectMask");
    // A size that is not given keeps its default of -1, which LayoutUtility skips. With only a
    // preferredWidth of 200, the height still comes from the entity's other layout elements. The
    // default priority of 1 decides which element wins when several state a size.
    r.Component<LayoutElement>("LayoutElement")
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
}

}  // namespace lh
