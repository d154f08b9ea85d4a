/*
 * Keeps the state of one load: the first error sticks, entities are indexed by path, and postponed
 * fix-ups run against that index.
 */
#include "engine/content/LoadContext.h"

namespace lh {

void LoadContext::Fail(std::string_view jsonPath, std::string_view message) {
    if (!error_.empty()) return;
    error_ = file_ + ": at " + std::string(jsonPath.empty() ? "/" : jsonPath) + ": " + std::string(message);
}

void LoadContext::AddEntity(const std::string& path, Entity* e) {
    // A second entity at a path turns the entry into nullptr, and it stays so for later ones;
    // adding the same entity again changes nothing.
    auto [it, added] = entities_.emplace(path, e);
    if (!added && it->second != e) it->second = nullptr;
}

Entity* LoadContext::FindEntity(std::string_view path) const {
    auto it = entities_.find(std::string(path));
    return it == entities_.end() ? nullptr : it->second;
}

bool LoadContext::IsAmbiguous(std::string_view path) const {
    auto it = entities_.find(std::string(path));
    return it != entities_.end() && it->second == nullptr;
}

void LoadContext::ResolveDeferred() {
    // A fix-up may defer another (a setter waiting for its reference): index, not iterators.
    for (size_t i = 0; i < fixups_.size() && !Failed(); ++i) {
        // Moved out first, since a fix-up that defers another may reallocate the list while it
        // runs.
        auto f = std::move(fixups_[i]);
        f(*this);
    }
    fixups_.clear();
}

}  // namespace lh
