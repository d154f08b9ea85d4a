// What a rope's step callbacks may do to the rope, its solver and the world around them while
// the solver is stepping. Run under the sanitizers, a read of freed memory fails these.
#include <functional>
#include <stdexcept>
#include <utility>

#include "tests/engine/rope/RopeFixture.h"

namespace lh::test {
namespace {

// MakeRope is made public here because a struct local to a test calls it through a RopeHook
// pointer, which protected access does not allow from the derived test class.
class RopeHook : public RopeFixture {
public:
    using RopeFixture::MakeRope;

protected:
    // A callback that runs `action` once, the first time it is called.
    struct Once {
        std::function<void()> action;
        int calls = 0;
        void Run() {
            // The count goes up before the action runs, so neither a nested call during the action
            // nor an exception from it can make the action run again.
            if (calls++ == 0 && action) action();
        }
        void OnStep(RopeSolver&, float) { Run(); }
        void OnContacts(RopeSolver&, std::span<const RopeContact>) { Run(); }
    };
};

// Runs each action from each of the three hooks, in a fresh scene every time, then steps on to see
// that the solver copes with what is left.
TEST_F(RopeHook, CallbacksMayTearDownWhatTheStepUses) {
    enum class Hook { BeginStep, Collision, ParticleCollision };
    struct Scene {
        Rope& rope;
        Entity& floor;
        RopeSolver& solver;
        World& world;
    };
    struct Case {
        const char* name;
        std::function<void(const Scene&)> action;
    };
    const Case cases[] = {
        {"destroy the rope", [](const Scene& s) { World::DestroyImmediate(&s.rope); }},
        {"destroy the rope's entity", [](const Scene& s) { World::DestroyImmediate(&s.rope.GetEntity()); }},
        {"destroy the solver", [](const Scene& s) { World::DestroyImmediate(&s.solver); }},
        {"destroy the solver's entity", [](const Scene& s) { World::DestroyImmediate(&s.solver.GetEntity()); }},
        {"destroy the floor it lies on", [](const Scene& s) { World::DestroyImmediate(&s.floor); }},
        {"disable the solver", [](const Scene& s) { s.solver.SetEnabled(false); }},
        {"grow the rope", [](const Scene& s) { s.rope.GetComponent<RopeCursor>()->ChangeLength(s.rope.RestLength() + 0.35f); }},
        {"shrink the rope", [](const Scene& s) { s.rope.GetComponent<RopeCursor>()->ChangeLength(0.0f); }},
        {"unload the scene", [](const Scene& s) { s.world.UnloadScene(); }},
        {"throw", [](const Scene&) { throw std::runtime_error("from a rope callback"); }},
    };
    for (Hook hook : {Hook::BeginStep, Hook::Collision, Hook::ParticleCollision})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " from hook " + std::to_string(static_cast<int>(hook)));
            world_.UnloadScene();
            solverEntity_ = Entity::Create("Solver");
            solver_ = solverEntity_->AddComponent<RopeSolver>();
            Entity* floor = Floor();
            Rope* rope = MakeRope(12, 1.1f, {0, 0.05f, 0}, {1, 0, 0}, 40, 0, false);
            // Folded over itself, so that its particles touch each other too.
            MakeRope(12, 1.1f, {0.5f, 0.15f, -0.5f}, {0, 0, 1}, 40, 0, false);
            // The ropes settle into contact before a callback is added, so the action strikes a
            // step that already has contacts to work on.
            Step(2);
            Once once;
            const Scene scene{*rope, *floor, *solver_, world_};
            // Captures the case and the scene by reference; both last until the end of this pass,
            // longer than the steps that call it.
            once.action = [&] { c.action(scene); };
            if (hook == Hook::BeginStep) solver_->OnBeginStep().Add<&Once::OnStep>(&once);
            if (hook == Hook::Collision) solver_->OnCollision().Add<&Once::OnContacts>(&once);
            if (hook == Hook::ParticleCollision) solver_->OnParticleCollision().Add<&Once::OnContacts>(&once);
            // The action may destroy the solver and leave solver_ dangling. The Ref gives null in
            // that case, so the checks below go through it.
            Ref<RopeSolver> alive(solver_);
            // There is no try around this: an exception that got out of Step would fail the test,
            // so the throwing case also checks that it is contained.
            Step(3);
            EXPECT_GT(once.calls, 0) << "the callback ran";
            if (RopeSolver* s = alive.Get()) {
                // The solver holds a pointer to once, which ends with this pass, so the callbacks
                // are removed while it still exists.
                s->OnBeginStep().Clear();
                s->OnCollision().Clear();
                s->OnParticleCollision().Clear();
                for (Rope* r : s->Ropes()) EXPECT_TRUE(AllFinite(*r));
            }
        }
}

// Contacts reach a callback as a span, which does not own its memory. A callback that adds a rope
// or steps the solver could move or refill that memory under the callbacks after it.
TEST_F(RopeHook, LaterContactCallbacksStillReadTheContactsAfterAnEarlierOneAddedRopesOrStepped) {
    Floor();
    MakeRope(12, 1.1f, {0, 0.05f, 0}, {1, 0, 0}, 12);
    Step(2);
    struct Reader {
        size_t count = 0;
        float sum = 0.0f;
        void Read(RopeSolver&, std::span<const RopeContact> contacts) {
            // The count is that of the latest call, while the sum adds up over calls.
            count = contacts.size();
            for (const RopeContact& c : contacts) sum += c.distance + c.normal.y;
        }
    } before, after;
    struct Grower {
        RopeHook* test;
        bool done = false;
        void Grow(RopeSolver& s, std::span<const RopeContact>) {
            // Marks itself done before doing the work, so that if its own step raises the event
            // again, the nested call returns instead of recursing without end.
            if (std::exchange(done, true)) return;
            // A long rope (the solver makes room for it) and a step of its own.
            test->MakeRope(50, 2.0f, {0, 0.3f, 0.5f}, {1, 0, 0}, 2000);
            s.Step(kDt);
        }
    } grower{this};
    // The order of adding matters: one reader sees the contacts before the Grower disturbs the
    // solver, the other after it.
    solver_->OnCollision().Add<&Reader::Read>(&before);
    solver_->OnCollision().Add<&Grower::Grow>(&grower);
    solver_->OnCollision().Add<&Reader::Read>(&after);
    Step();
    EXPECT_GT(before.count, 0u);
    EXPECT_EQ(after.count, before.count) << "the same step's contacts";
    // An equal count alone could hide replaced contents; the sum of distances and normals shows
    // that the values are the same too.
    EXPECT_FLOAT_EQ(after.sum, before.sum);
}

}  // namespace
}  // namespace lh::test
