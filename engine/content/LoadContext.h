#pragma once
// What a content load carries while it decodes one file: the first error (with file and
// JSON path), the entities built so far by path, and the references still to resolve.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Entity.h"

namespace lh {

class ResourceStore;

class LoadContext {
public:
    explicit LoadContext(std::string file, const ResourceStore* resources = nullptr)
        : file_(std::move(file)), resources_(resources) {}

    const std::string& File() const { return file_; }
    const ResourceStore* Resources() const { return resources_; }

    /// Records the first error; later ones are dropped (the load stops at the first).
    void Fail(std::string_view jsonPath, std::string_view message);
    bool Failed() const { return !error_.empty(); }
    /// "file: at /json/path: message".
    const std::string& Error() const { return error_; }

    /// Entities of this file by slash path from a root ("Canvas/Panel/Button"). Two objects may
    /// share a path (siblings of one name); a reference to such a path is refused as ambiguous.
    void AddEntity(const std::string& path, Entity* e);
    /// The one entity at `path`; nullptr when there is none or more than one.
    Entity* FindEntity(std::string_view path) const;
    bool IsAmbiguous(std::string_view path) const;

    /// A reference resolved once every object of the file exists. Fix-ups run in the order they
    /// were deferred.
    void Defer(std::function<void(LoadContext&)> fixup) { fixups_.push_back(std::move(fixup)); }
    size_t DeferredCount() const { return fixups_.size(); }
    void ResolveDeferred();

private:
    std::string file_;
    const ResourceStore* resources_;
    std::string error_;
    std::unordered_map<std::string, Entity*> entities_;  // nullptr: more than one object
    std::vector<std::function<void(LoadContext&)>> fixups_;
};

}  // namespace lh
