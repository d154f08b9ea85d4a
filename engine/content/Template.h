#pragma once
// A template: the description of an entity tree, kept as content and copied on demand.
// A copy is built whole (every object, component and reference) before any of its
// callbacks run; the copy's root takes the template's name.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/Asset.h"
#include "engine/core/Quaternion.h"

namespace lh {

// The description is held behind a pointer so that this header, which settings assets and
// pools include, does not bring the JSON library with it.
using Json = nlohmann::json;
class Entity;
class LoadContext;
class Transform;
class ResourceStore;

class Template : public Asset {
public:
    Template(std::string name, Json description, std::string sourceFile);
    ~Template() override;

    /// A copy under `parent` (or at the scene root) at its described local pose.
    Entity* Instantiate(Transform* parent = nullptr) const;
    /// A copy at a world position and rotation, under `parent` (or at the scene root).
    Entity* Instantiate(const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr) const;
    /// Builds the copy inside the caller's build batch; on error returns nullptr and says why.
    Entity* Build(Transform* parent, LoadContext& ctx) const;

    const Json& Description() const { return *description_; }
    /// The registered type names of the root object's components, in order.
    std::vector<std::string> RootComponentTypes() const;

private:
    std::unique_ptr<const Json> description_;
};

}  // namespace lh
