#pragma once
// Builds entities from their JSON descriptions. Every call must run inside an open
// World::BuildBatch so that no callback runs before the whole tree (and its references)
// exists.
//
// An object:  {"name": "Coin", "active": true, "layer": "UI" | 5, "tag": "",
//              "transform": {"position": [x,y,z], "rotation": [ex,ey,ez] | [x,y,z,w], "scale": [x,y,z]},
//              "rect": {"anchorMin": [..], "anchorMax": [..], "pivot": [..],
//                       "anchoredPosition": [..], "sizeDelta": [..]},      (makes it a UI object)
//              "components": [{"type": "BoxCollider", "enabled": true, "size": [1,1,1]}],
//              "children": [ ...objects... ],
//              "template": "Staff"}   (copy of a template; name, transform and active override it)
#include <string>

#include "engine/content/FieldCodec.h"

namespace lh {

class Transform;

namespace ObjectBuilder {
/// The deepest nesting of objects (children and template copies together) content may have;
/// deeper content is refused with an error naming where.
constexpr int kMaxDepth = 1000;

/// Builds one object and its children under `parent`. `entityPath` is the slash path
/// references use ("Root/Child"); `jsonPath` locates the description in its file.
Entity* Build(const Json& description, Transform* parent, LoadContext& ctx, const std::string& jsonPath,
              const std::string& entityPath);
}  // namespace ObjectBuilder

}  // namespace lh
