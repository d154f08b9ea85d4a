// The particle pairs a step solves, against every pair of particles whose straight paths
// through the step come within reach of each other (radii plus the margin), found by brute
// force. Gravity is off and nothing is pinned, so those paths are exactly the particles' own.
#include <functional>
#include <set>
#include <utility>

#include "tests/engine/rope/RopeFixture.h"

namespace lh::test {
namespace {

// The scenes' builders use it from outside: public.
class RopePairSearch : public RopeFixture {
public:
    RopeSolver& Solver() { return *solver_; }

    // The rope is configured while its entity is inactive and switched on last, so pinShoulder,
    // the particle budget, the points and the cursor are all in place before it goes live.
    Rope* Add(std::function<void(Rope&)> configure, const Vector3& at = Vector3::Zero()) {
        Entity::Options o;
        o.parent = &solverEntity_->GetTransform();
        Entity* e = Entity::Create("Rope", o);
        e->GetTransform().SetPosition(at);
        e->SetActive(false);
        Rope* r = e->AddComponent<Rope>();
        r->pinShoulder = false;
        r->maxParticles = 400;
        configure(*r);
        e->AddComponent<RopeCursor>();
        e->SetActive(true);
        made.emplace_back(r);
        return r;
    }
    // Maps an index within the rope to the solver's slot through SolverIndices and returns a
    // reference, so assigning to the result changes the state the next step starts from.
    Vector4& Velocity(const Rope& r, int ropeIndex) {
        return solver_->Velocities()[static_cast<size_t>(r.SolverIndices()[static_cast<size_t>(ropeIndex)])];
    }
    Vector4& At(const Rope& r, int ropeIndex) {
        return solver_->Positions()[static_cast<size_t>(r.SolverIndices()[static_cast<size_t>(ropeIndex)])];
    }

    // Pairs of solver indices whose closest approach through the next step is below `reach`
    // scaled by `scale` (the neighbours a rope never collides with left out).
    std::set<std::pair<int, int>> Within(float scale) const {
        struct P {
            int slot;
            const Rope* rope;
            int place, exclusion;
        };
        std::vector<P> all;
        for (const Rope* r : solver_->Ropes()) {
            // Neighbours this many places apart or closer along one rope are left out. With radius
            // 1e-4 and segments of 0.05 the ratio is 0.0048, which rounds up to 1 and gives 2.
            // With radius 0.5 and segments of 0.1 it is at least 13, more than a 12-particle rope
            // can span, so only pairs across ropes remain. The floor of 1e-4 keeps a zero segment
            // length from dividing by zero.
            const int exclusion =
                1 + static_cast<int>(std::ceil(2.4f * r->radius / std::max(r->SegmentLength(), 1e-4f)));
            auto order = r->Order();
            // The place k along Order() is kept apart from the rope index, because particles added
            // by a cursor need not be numbered by where they sit; the exclusion has to count
            // places.
            for (size_t k = 0; k < order.size(); ++k)
                all.push_back({r->SolverIndices()[static_cast<size_t>(order[k])], r, static_cast<int>(k), exclusion});
        }
        std::set<std::pair<int, int>> out;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const P& a = all[i];
                const P& b = all[j];
                if (a.rope == b.rope && std::abs(a.place - b.place) <= a.exclusion) continue;
                auto sa = static_cast<size_t>(a.slot), sb = static_cast<size_t>(b.slot);
                Vector3 gap = solver_->Positions()[sa].XYZ() - solver_->Positions()[sb].XYZ();
                // Relative displacement over one whole step, so the separation at fraction t of
                // the step is gap + closing * t.
                Vector3 closing = (solver_->Velocities()[sa].XYZ() - solver_->Velocities()[sb].XYZ()) * kDt;
                float c2 = closing.SqrMagnitude();
                // The t that minimises that separation, clamped to the step itself: a pair moving
                // apart gets 0, one still approaching at the end gets 1. Without relative motion
                // the quotient would be 0/0, so the starting gap counts.
                float t = c2 > 0.0f ? std::clamp(-Vector3::Dot(gap, closing) / c2, 0.0f, 1.0f) : 0.0f;
                float reach = (solver_->Radii()[sa] + solver_->Radii()[sb] + solver_->collisionMargin) * scale;
                // The smaller slot goes first, so a pair has one key here and in CheckedStep,
                // whichever way round a contact names its bodies.
                if ((gap + closing * t).Magnitude() < reach) out.insert(std::minmax(a.slot, b.slot));
            }
        return out;
    }

    // One step, checked: every pair well within reach is solved, and nothing well out of it is.
    void CheckedStep(const std::string& when) {
        // Both sets must be taken before Step(), since they are predicted from the positions and
        // velocities the step starts with. The 0.1 % either side leaves borderline pairs to
        // rounding: with a reach of 0.1, pairs under 0.0999 have to be solved, those from 0.1001
        // up must not be, and those between may go either way.
        const auto must = Within(0.999f);
        const auto may = Within(1.001f);
        Step();
        std::set<std::pair<int, int>> found;
        // A contact's bodies index the simplices, not the particles; the lookup turns them into
        // the solver slots that Within uses.
        for (const RopeContact& c : solver_->ParticleContacts())
            found.insert(std::minmax(solver_->Simplices()[static_cast<size_t>(c.bodyA)],
                                     solver_->Simplices()[static_cast<size_t>(c.bodyB)]));
        int missed = 0, extra = 0;
        for (const auto& p : must) missed += found.count(p) == 0 ? 1 : 0;
        for (const auto& p : found) extra += may.count(p) == 0 ? 1 : 0;
        EXPECT_EQ(missed, 0) << when << ": pairs within reach not solved (of " << must.size() << ")";
        EXPECT_EQ(extra, 0) << when << ": pairs out of reach solved";
        ++checked_;
        // Only the pairs that had to be solved are counted, so the test can tell a scene that
        // exercised the search from one where nothing came near.
        pairsSeen_ += must.size();
    }

    // Two legs 0.16 apart closing on each other; `reversed`: the tip where the other starts.
    void Hairpin(bool reversed) {
        // The first 20 points run from x = 1 down to 0.05 at z = 0.16, the other 20 from 0 up to
        // 0.95 at z = 0. Reversing the list keeps the shape but swaps which leg has the low
        // indices.
        Rope* r = Add([reversed](Rope& rope) {
            for (int i = 0; i < 20; ++i) rope.points.push_back({1.0f - 0.05f * static_cast<float>(i), 0, 0.16f});
            for (int i = 0; i < 20; ++i) rope.points.push_back({0.05f * static_cast<float>(i), 0, 0});
            if (reversed) std::reverse(rope.points.begin(), rope.points.end());
        });
        // The leg at z = 0.16 must move towards -z and the one at z = 0 towards +z. Reversed, the
        // low indices belong to the z = 0 leg, so the sign flips with the flag. At 3 m/s together
        // the legs close 0.05 a step.
        for (int i = 0; i < 40; ++i) Velocity(*r, i).z = (i < 20) != reversed ? -1.5f : 1.5f;
    }

    std::vector<Ref<Rope>> made;  // every rope Add made, in order
    int checked_ = 0;
    size_t pairsSeen_ = 0;
};

// Each scene runs in a fresh solver, and every step of it is compared with the brute-force sets.
// The scene's `between` edits come before those sets are computed, so both sides see the same
// starting state.
TEST_F(RopePairSearch, FindsWhatBruteForceFinds) {
    struct Case {
        const char* name;
        std::function<void(RopePairSearch&)> build;
        std::function<void(RopePairSearch&, int step)> between;  // before each step
        int steps;
    };
    const Case cases[] = {
        {"two ropes crossing",
         [](RopePairSearch& t) {
             t.Add([](Rope& r) { r.particleCount = 30; r.length = 2.0f; r.direction = {1, 0, 0}; }, {-1, 0, 0});
             Rope* b = t.Add([](Rope& r) { r.particleCount = 30; r.length = 2.0f; r.direction = {0, 0, 1}; },
                             {0, 0.3f, -1});
             // 3 m/s is 0.05 a step, so the upper rope needs several of the 12 steps to cover the
             // 0.3 between them; the early steps check that nothing is reported too soon.
             for (int i = 0; i < 30; ++i) t.Velocity(*b, i).y = -3.0f;
         },
         nullptr, 12},
        {"a rope folded back on itself", [](RopePairSearch& t) { t.Hairpin(false); }, nullptr, 8},
        {"a rope folded back on itself, tip first", [](RopePairSearch& t) { t.Hairpin(true); }, nullptr, 8},
        {"a rope running one way and folding back at its end",
         [](RopePairSearch& t) {
             Rope* r = t.Add([](Rope& rope) {
                 for (int i = 0; i < 30; ++i) rope.points.push_back({0.05f * static_cast<float>(i), 0, 0});
                 for (int i = 0; i < 4; ++i) rope.points.push_back({1.4f - 0.05f * static_cast<float>(i), 0, 0.13f});
             });
             for (int i = 30; i < 34; ++i) t.Velocity(*r, i).z = -2.0f;
         },
         nullptr, 8},
        {"coincident particles",
         [](RopePairSearch& t) {
             // Both ropes get the same place and shape, so matching particles have zero gap and
             // zero relative motion, the case where Within falls back to t = 0.
             for (int k = 0; k < 2; ++k)
                 t.Add([](Rope& r) { r.particleCount = 12; r.length = 1.1f; r.direction = {1, 0, 0}; });
         },
         nullptr, 3},
        {"a particle teleported between steps",
         [](RopePairSearch& t) {
             t.Add([](Rope& r) { r.particleCount = 20; r.length = 2.0f; r.direction = {1, 0, 0}; });
             t.Add([](Rope& r) { r.particleCount = 20; r.length = 2.0f; r.direction = {1, 0, 0}; }, {0, 0, 1});
         },
         [](RopePairSearch& t, int step) {
             const auto& ropes = t.Solver().Ropes();
             // Only positions are overwritten, velocities stay, so the particle arrives by a jump
             // that no velocity accounts for.
             if (step == 2) t.At(*ropes[0], 5) = t.At(*ropes[1], 12);  // onto the other rope
             if (step == 4) t.At(*ropes[1], 0) = t.At(*ropes[1], 15) + Vector4(0, 0.02f, 0, 0);  // onto itself
             if (step == 6) t.At(*ropes[0], 19) = Vector4(-50, 3, 7, 0);  // far away
         },
         8},
        {"huge radii",
         [](RopePairSearch& t) {
             t.Add([](Rope& r) { r.particleCount = 12; r.length = 1.1f; r.radius = 0.5f; r.direction = {1, 0, 0}; });
             t.Add([](Rope& r) { r.particleCount = 12; r.length = 1.1f; r.radius = 0.5f; r.direction = {1, 0, 0}; },
                   {0.3f, 0.9f, 0});
         },
         nullptr, 6},
        {"tiny radii, fast",
         [](RopePairSearch& t) {
             // Particle 10 of one passes right through particle 10 of the other within a step.
             t.Add([](Rope& r) { r.particleCount = 20; r.length = 0.95f; r.radius = 1e-4f; r.direction = {1, 0, 0}; });
             Rope* b = t.Add([](Rope& r) { r.particleCount = 20; r.length = 0.95f; r.radius = 1e-4f; r.direction = {0, 0, 1}; },
                             {0.45f, 0.2f, -0.45f});
             // 20 m/s covers 0.333 in a step, more than the 0.2 between the ropes. The crossing
             // pair is 0.2 apart at the start and 0.133 at the end, far beyond these radii, yet
             // meets at t = 0.6; testing the end positions alone would miss it.
             for (int i = 0; i < 20; ++i) t.Velocity(*b, i).y = -20.0f;
         },
         nullptr, 2},
        {"ropes of two particles",
         [](RopePairSearch& t) {
             t.Add([](Rope& r) { r.particleCount = 2; r.length = 0.1f; r.direction = {1, 0, 0}; });
             // With two particles the places differ by 1 at most and the exclusion is at least 2,
             // so the pairs can only be between the two ropes.
             Rope* b = t.Add([](Rope& r) { r.particleCount = 2; r.length = 0.1f; r.direction = {1, 0, 0}; }, {0, 0.2f, 0});
             for (int i = 0; i < 2; ++i) t.Velocity(*b, i).y = -2.0f;
         },
         nullptr, 8},
        {"300 particles in a heap",
         [](RopePairSearch& t) {
             Rope* r = t.Add([](Rope& rope) {
                 // A coil: each turn a little above the last, closer than two radii.
                 for (int i = 0; i < 300; ++i) {
                     // At 0.3 radians a particle, a turn takes about 21 particles and climbs about
                     // 0.084, so 300 particles make some 14 stacked turns.
                     float a = 0.3f * static_cast<float>(i);
                     rope.points.push_back({0.4f * std::cos(a), 0.004f * static_cast<float>(i), 0.4f * std::sin(a)});
                 }
             });
             uint32_t seed = 12345;
             for (int i = 0; i < 300; ++i) {
                 // Wrapping unsigned arithmetic from a fixed seed gives the same velocities on
                 // every run. The top byte, 0 to 255, becomes a vertical speed from -2 to just
                 // under 2.
                 seed = seed * 1664525u + 1013904223u;
                 t.Velocity(*r, i) = Vector4(0, static_cast<float>(seed >> 24) / 64.0f - 2.0f, 0, 0);
             }
         },
         nullptr, 4},
        {"ropes growing, shrinking, added and removed",
         [](RopePairSearch& t) {
             t.Add([](Rope& r) { r.particleCount = 10; r.length = 0.9f; r.direction = {1, 0, 0}; });
             t.Add([](Rope& r) { r.particleCount = 10; r.length = 0.9f; r.direction = {-1, 0, 0}; }, {0.9f, 0.09f, 0.0f});
         },
         [](RopePairSearch& t, int step) {
             // The first rope is destroyed at step 14, so from step 15 on this is null and its
             // length change is skipped. Its entry stays in `made`, which keeps the rope added at
             // step 12 at index 2.
             Rope* first = t.made[0].Get();
             Rope* second = t.made[1].Get();
             // The first grows and shrinks every frame, the second every other frame the other way.
             if (first) first->GetComponent<RopeCursor>()->ChangeLength(0.9f + 0.35f * static_cast<float>(step % 7));
             // On even steps the length runs from 2.0 down to 0.4 at step 8, then starts again
             // from 1.8 at step 10.
             if (step % 2 == 0)
                 second->GetComponent<RopeCursor>()->ChangeLength(2.0f - 0.2f * static_cast<float>(step % 9));
             if (step == 8) first->GetEntity().SetActive(false);
             if (step == 10) first->GetEntity().SetActive(true);
             if (step == 12)
                 t.Add([](Rope& r) { r.particleCount = 15; r.length = 1.4f; r.direction = {0, 0, 1}; }, {0.4f, 0.05f, -0.7f});
             if (step == 14) World::DestroyImmediate(&first->GetEntity());
             if (step == 16) t.made[2]->SetEnabled(false);
         },
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This clears the previous scene along with its solver, so solverEntity_ and solver_ have
        // to be set again before build, as Add parents its ropes to that entity.
        world_.UnloadScene();
        solverEntity_ = Entity::Create("Solver");
        solver_ = solverEntity_->AddComponent<RopeSolver>();
        solver_->gravity = Vector3::Zero();
        // Within extrapolates with the starting velocities unchanged; damping would shorten the
        // real paths and the two sides would disagree.
        solver_->damping = 0.0f;
        // The growing and shrinking scene looks its ropes up by position in this list, so entries
        // from earlier scenes must go.
        made.clear();
        c.build(*this);
        checked_ = 0;
        pairsSeen_ = 0;
        for (int s = 0; s < c.steps; ++s) {
            if (c.between) c.between(*this, s);
            CheckedStep("step " + std::to_string(s));
        }
        // With no pair in reach, the check for missed pairs would pass without testing anything.
        EXPECT_GT(pairsSeen_, 0u) << "the scene brings particles within reach";
    }
}

}  // namespace
}  // namespace lh::test
