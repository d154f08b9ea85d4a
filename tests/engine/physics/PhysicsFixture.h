#pragma once
// A world and a physics world stepped by hand with a fixed 1/60 s, and builders for the usual
// bodies: static boxes, dynamic boxes, kinematic boxes, triggers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace lh::test {

/// Counts the trigger notifications its entity receives, and whom they named.
class TriggerCounter : public Component {
public:
    int entered = 0;
    int exited = 0;
    std::vector<Collider*> others;

protected:
    void OnTriggerEntered(Collider& other) override {
        ++entered;
        others.push_back(&other);
    }
    void OnTriggerExited(Collider&) override { ++exited; }
};

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        world_.MakeCurrent();
        physics_.MakeCurrent();
    }

    /// One fixed step as the engine runs it: components' physics step, then the physics world.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world_.RunPhysicsStep();
            physics_.Step(kDt);
            world_.EndFrame();
        }
    }

    Entity* StaticBox(const char* name, const Vector3& position, const Vector3& size, int layer = 0) {
        Entity::Options o;
        o.layer = layer;
        Entity* e = Entity::Create(name, o);
        e->GetTransform().SetPosition(position);
        e->AddComponent<BoxCollider>()->SetSize(size);
        return e;
    }
    Entity* DynamicBox(const char* name, const Vector3& position, const Vector3& size = {1, 1, 1},
                       int layer = 0) {
        Entity* e = StaticBox(name, position, size, layer);
        e->AddComponent<Rigidbody>();
        return e;
    }
    Entity* KinematicBox(const char* name, const Vector3& position, const Vector3& size = {1, 1, 1},
                         int layer = 0) {
        Entity* e = StaticBox(name, position, size, layer);
        e->AddComponent<Rigidbody>()->SetKinematic(true);
        return e;
    }
    Entity* Floor() { return StaticBox("Floor", {0, -0.05f, 0}, {40, 0.1f, 40}); }

    World world_;
    PhysicsWorld physics_;
};

}  // namespace lh::test
