#pragma once
// An engine stepped at 1/60 s with a rope hand built in code: a solver, a rope with its cursor and
// a Hand on the rope's object, the shoulder at the rope's start. Gravity is off unless a test turns
// it on, so that the rope keeps the shape it was given.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCursor.h"
#include "engine/rope/RopeSolver.h"
#include "engine/scene/Entity.h"
#include "game/hand/Hand.h"
#include "tests/support/EngineFixture.h"

namespace lh::test {

class HandFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        BeforeStart();
        const LoadResult started = GetEngine().Start();
        ASSERT_TRUE(started.IsOk()) << started.Error();
        Entity* s = Entity::Create("Solver");
        solver = s->AddComponent<RopeSolver>();
        solver->gravity = {0, 0, 0};
        solver->particleCollisions = false;
        shoulder = &Entity::Create("Shoulder")->GetTransform();
    }

    /// Content and types to install before the engine starts.
    virtual void BeforeStart() {}

    /// A hand whose rope has `count` particles over `length` from the shoulder at `at` along
    /// `direction`, or along `points` (tip first, local to the shoulder) when given. Built
    /// and started (one frame stepped).
    Hand* MakeHand(int count, float length, Vector3 at = {0, 1, 0}, Vector3 direction = {0, 0, 1},
                   std::vector<Vector3> points = {}, int maxParticles = 40) {
        shoulder->SetPosition(at);
        Entity::Options o;
        o.parent = &solver->GetTransform();
        o.active = false;
        Entity* e = Entity::Create("Hand", o);
        e->GetTransform().SetPosition(at);
        rope = e->AddComponent<Rope>();
        rope->particleCount = count;
        rope->length = length;
        rope->direction = direction;
        rope->points = std::move(points);
        rope->maxParticles = maxParticles;
        e->AddComponent<RopeCursor>();
        hand = e->AddComponent<Hand>();
        hand->rope = rope;
        hand->startHandPoint = shoulder;
        hand->minLength = 0.0f;
        hand->maxLength = 100.0f;
        e->SetActive(true);
        StepFrames(1);
        return hand;
    }

    Entity* StaticBox(const Vector3& position, const Vector3& size, int layer = 0) {
        Entity::Options o;
        o.layer = layer;
        Entity* e = Entity::Create("Box", o);
        e->GetTransform().SetPosition(position);
        e->AddComponent<BoxCollider>()->SetSize(size);
        return e;
    }

    RopeSolver* solver = nullptr;
    Rope* rope = nullptr;
    Hand* hand = nullptr;
    Transform* shoulder = nullptr;
};

}  // namespace lh::test
