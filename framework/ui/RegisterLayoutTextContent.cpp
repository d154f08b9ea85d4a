/*
 * Makes the framework's text and layout widgets known to content by registering their names and
 * settable fields. The alignment enum goes before the layout group, which has a field of that
 * type, and the group's interface goes before the horizontal group that inherits its fields.
 */
#include "framework/ui/RegisterLayoutTextContent.h"

#include "engine/content/TypeRegistry.h"
#include "framework/ui/BaseHorizontalLayoutGroup.h"
#include "framework/ui/BaseText.h"
#include "framework/ui/ResizableTextHolder.h"
#include "framework/ui/ResizableTextHolder2.h"
#include "framework/ui/TextWithImage.h"

namespace lh {

void RegisterLayoutTextContent(TypeRegistry& registry) {
    // Content spells the alignment with these strings, so a new enumerator needs an entry here
    // before content can name it.
    registry.Enum<IBaseLayoutGroup::Align>("IBaseLayoutGroup.Align", {{"Left", IBaseLayoutGroup::Align::Left},
                                                                      {"Center", IBaseLayoutGroup::Align::Center},
                                                                      {"Right", IBaseLayoutGroup::Align::Right}});
    registry.Component<BaseText>("BaseText");
    // The type is abstract and cannot be created itself; its entry carries the fields that
    // concrete groups inherit.
    registry.Component<IBaseLayoutGroup>("IBaseLayoutGroup")
        .Field("spacing", &IBaseLayoutGroup::spacing)
        .Field("align", &IBaseLayoutGroup::align)
        .Field("elements", &IBaseLayoutGroup::elements);
    registry.Component<BaseHorizontalLayoutGroup>("BaseHorizontalLayoutGroup").Inherit<IBaseLayoutGroup>();
    registry.Component<ResizableTextHolder>("ResizableTextHolder")
        .Field("additionalSize", &ResizableTextHolder::additionalSize)
        .Field("text", &ResizableTextHolder::text);
    registry.Component<ResizableTextHolder2>("ResizableTextHolder2")
        .Field("text", &ResizableTextHolder2::text)
        .Field("layoutGroup", &ResizableTextHolder2::layoutGroup);
    // The text may be on either side: TextWithImage finds out by itself which of the two
    // components it is.
    registry.Component<TextWithImage>("TextWithImage")
        .Field("leftComponent", &TextWithImage::leftComponent)
        .Field("rightComponent", &TextWithImage::rightComponent)
        .Field("distanceBetween", &TextWithImage::distanceBetween);
}

}  // namespace lh
