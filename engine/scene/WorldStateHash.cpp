/*
 * Folds a world into one 64-bit number by walking each root's tree depth first, parent before
 * children, and feeding what it meets to a running hash. The hash depends on order, so reordering
 * siblings or roots changes it too.
 */
#include "engine/scene/WorldStateHash.h"

#include <bit>
#include <string_view>

#include "engine/core/CharConv.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace lh {

namespace {

// 64-bit FNV-1a: small, stable across builds and platforms, enough to tell states apart.
class Fnv {
public:
    void Bytes(std::string_view bytes) {
        for (char c : bytes) {
            // Without the cast a signed char such as 0xe9 would sign-extend and flip the upper
            // bits as well.
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ull;
        }
    }
    void Word(uint32_t w) {
        // Low byte first by shifting, so the machine's byte order does not matter.
        for (int i = 0; i < 4; ++i) {
            hash_ ^= (w >> (8 * i)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    // -0 and 0 are the same place.
    void Float(float f) { Word(f == 0.0f ? 0u : BitCast<uint32_t>(f)); }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void Visit(const Entity& e, Fnv& h) {
    h.Bytes(e.Name());
    h.Word(e.ActiveSelf() ? 1u : 0u);
    const Transform& t = e.GetTransform();
    for (float f : {t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z, t.LocalRotation().x,
                    t.LocalRotation().y, t.LocalRotation().z, t.LocalRotation().w, t.LocalScale().x,
                    t.LocalScale().y, t.LocalScale().z})
        h.Float(f);
    const size_t children = e.ChildCount();
    // The count marks where a subtree ends: A holding B beside C differs from A holding B and C.
    h.Word(static_cast<uint32_t>(children));
    for (size_t i = 0; i < children; ++i) Visit(e.Child(i), h);
}

}  // namespace

uint64_t WorldStateHash(const World& world) {
    Fnv h;
    for (const auto& roots : {world.SceneRoots(), world.PersistentRoots()}) {
        h.Word(static_cast<uint32_t>(roots.size()));
        for (const Entity* e : roots) Visit(*e, h);
    }
    return h.Value();
}

}  // namespace lh
