#pragma once
// A world, a physics world and a rope solver, stepped by hand at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCursor.h"
#include "engine/rope/RopeSolver.h"
#include "engine/scene/World.h"

namespace lh::test {

class RopeFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        world_.MakeCurrent();
        physics_.MakeCurrent();
        solverEntity_ = Entity::Create("Solver");
        solver_ = solverEntity_->AddComponent<RopeSolver>();
    }

    /// A rope of `count` particles and `length`, shoulder at `shoulder`, tip towards `direction`;
    /// the shoulder end is pinned where it starts unless `pinned` is false.
    Rope* MakeRope(int count, float length, const Vector3& shoulder, const Vector3& direction,
                   int maxParticles = 200, int layer = 0, bool pinned = true) {
        Entity::Options o;
        o.parent = &solverEntity_->GetTransform();
        o.layer = layer;
        Entity* e = Entity::Create("Rope", o);
        e->GetTransform().SetPosition(shoulder);
        // Built on AddComponent: set the fields on a rope that is not yet in the hierarchy.
        e->SetActive(false);
        Rope* r = e->AddComponent<Rope>();
        r->particleCount = count;
        r->length = length;
        r->direction = direction;
        r->maxParticles = maxParticles;
        r->pinShoulder = pinned;
        e->AddComponent<RopeCursor>();
        e->SetActive(true);
        return r;
    }

    Entity* StaticBox(const Vector3& position, const Vector3& size, int layer = 0) {
        Entity::Options o;
        o.layer = layer;
        Entity* e = Entity::Create("Box", o);
        e->GetTransform().SetPosition(position);
        e->AddComponent<BoxCollider>()->SetSize(size);
        return e;
    }
    /// A floor 0.1 thick whose top is at y = 0.
    Entity* Floor() { return StaticBox({0, -0.05f, 0}, {40, 0.1f, 40}); }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world_.RunPhysicsStep();
            physics_.Step(kDt);
            world_.EndFrame();
        }
    }

    Vector3 Position(const Rope& r, int ropeIndex) const {
        const Vector4& p =
            solver_->Positions()[static_cast<size_t>(r.SolverIndices()[static_cast<size_t>(ropeIndex)])];
        return {p.x, p.y, p.z};
    }
    std::vector<int> Order(const Rope& r) const { return {r.Order().begin(), r.Order().end()}; }
    /// Largest current segment length over its rest length.
    float WorstSegmentStretch(const Rope& r) const {
        float worst = 0.0f;
        auto order = r.Order();
        for (size_t k = 0; k + 1 < order.size(); ++k) {
            float len = Vector3::Distance(Position(r, order[k]), Position(r, order[k + 1]));
            worst = std::max(worst, len / r.SegmentRestLength(static_cast<int>(k)));
        }
        return worst;
    }
    bool AllFinite(const Rope& r) const {
        for (int idx : r.Order()) {
            Vector3 p = Position(r, idx);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        }
        return true;
    }

    World world_;
    PhysicsWorld physics_;
    Entity* solverEntity_ = nullptr;
    RopeSolver* solver_ = nullptr;
};

}  // namespace lh::test
