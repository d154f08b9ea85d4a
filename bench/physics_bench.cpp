// Physics benchmarks, measured side by side in one run:
//   BM_RopeStep/N          our rope solver in the resting scene (through PhysicsWorld::Step)
//   BM_BulletSoftRope/N    Bullet's soft-body rope in the same scene
//   BM_RopeSwing/N, BM_RopeYank/N, BM_RopeSteered/N and BM_SoftRopeSwing/N, BM_SoftRopeYank/N,
//   BM_SoftRopeSteered/N   the two ropes in three scenes that load them (below)
//   BM_RigidWorld          50 dynamic and 40 kinematic boxes through our physics layer
//   BM_RigidWorldBullet    the same scene in plain Bullet
// The resting scene: a 6 m rope pinned at one end, lying over a static floor and three static
// boxes, its free tip given a steering velocity every step. Each iteration builds the scene,
// lets it settle (untimed), then times an episode of 300 steps of 1/60 s.
// The loaded scenes (each iteration one episode; the reported time is the time per step):
//   Swing    a 3 m rope released horizontally from its pinned shoulder, no damping, 600 steps
//   Yank     a 3.955 m rope draped over a 0.05 thick fence, shoulder pinned on one side, its tip
//            pulled away on the other at 20 m/s every step, 300 steps
//   Steered  the resting scene's floor and boxes, the rope steered every frame the way the hand
//            steers it: tip pushed along a sweeping stick, every touching particle pulled
//            towards its tip-side neighbour along the surface, the tip lifted when a box is
//            ahead, and the rest length growing from 3 to 4.5 m and back at 0.75 m/s, 600 steps
// Counters: worst_stretch (whole rope's length over its rest length, the worst step of the
// episode), worst_segment (1 + the largest stretch of one segment
// beyond its rest length, in full segments), energy_gain (the swing: the largest
// rise of kinetic plus potential energy over its start, in units of m g L), tunnelled (particles
// that passed through the fence below its top, or ended a step with their centre inside a box),
// allocs_per_step. After the table, the rope-versus-Bullet comparison is printed.
#include <benchmark/benchmark.h>

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCursor.h"
#include "engine/rope/RopeSolver.h"
#include "engine/scene/World.h"

namespace lh {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSettleSteps = 120;
constexpr int kEpisodeSteps = 300;
constexpr float kRopeLength = 6.0f;
constexpr float kRopeRadius = 0.03f;  // matches the soft rope's collision margin
constexpr float kParticleMass = 0.1f;

struct BoxSpec {
    Vector3 center, size;
};
// The floor's top is at y = 0; the rope starts 0.4 up and falls over the three boxes.
const BoxSpec kRopeScene[] = {
    {{3, -0.1f, 0}, {20, 0.2f, 20}},
    {{1.5f, 0.15f, 0.3f}, {0.4f, 0.3f, 0.4f}},
    {{3.0f, 0.15f, -0.3f}, {0.4f, 0.3f, 0.4f}},
    {{4.5f, 0.15f, 0.3f}, {0.4f, 0.3f, 0.4f}},
};
const Vector3 kShoulder{0, 0.4f, 0};

// The steering velocity of the tip at step i: 2 m/s turning at 1 rad/s.
Vector3 Steering(int step) {
    float a = static_cast<float>(step) * kDt;
    return {2.0f * std::cos(a), 0.0f, 2.0f * std::sin(a)};
}

struct Result {
    double usPerStep = 0;      // mean over the episodes
    double bestUsPerStep = 0;  // the fastest episode: steadier on a busy machine
    double stretch = 0;
};
std::map<long, Result> g_ours, g_bullet;
Result g_rigidOurs, g_rigidBullet;

using Clock = std::chrono::steady_clock;

// --- our rope ----------------------------------------------------------------------------------

struct OurRopeScene {
    World world;
    PhysicsWorld physics;
    Rope* rope = nullptr;
    RopeSolver* solver = nullptr;
    int tip = 0;
    int step = 0;

    explicit OurRopeScene(int particles) {
        world.MakeCurrent();
        physics.MakeCurrent();
        for (const BoxSpec& b : kRopeScene) {
            Entity* e = Entity::Create("Box");
            e->GetTransform().SetPosition(b.center);
            e->AddComponent<BoxCollider>()->SetSize(b.size);
        }
        Entity* s = Entity::Create("Solver");
        solver = s->AddComponent<RopeSolver>();
        Entity::Options o;
        o.parent = &s->GetTransform();
        o.active = false;
        Entity* r = Entity::Create("Rope", o);
        r->GetTransform().SetPosition(kShoulder);
        rope = r->AddComponent<Rope>();
        rope->particleCount = particles;
        rope->maxParticles = particles;
        rope->length = kRopeLength;
        rope->direction = {1, 0, 0};
        rope->radius = kRopeRadius;
        rope->particleMass = kParticleMass;
        r->SetActive(true);
        tip = rope->SolverIndices()[0];
    }
    void Step() {
        Vector4& v = solver->Velocities()[static_cast<size_t>(tip)];
        Vector3 s = Steering(step++);
        v.x = s.x;
        v.y = s.y;
        v.z = s.z;
        physics.Step(kDt);
    }
    double Stretch() const { return rope->CurrentLength() / rope->RestLength(); }
};

void BM_RopeStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double totalUs = 0, bestUs = 1e300, stretch = 0;
    uint64_t allocs = 0;
    int64_t episodes = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<OurRopeScene>(n);
        for (int i = 0; i < kSettleSteps; ++i) scene->Step();
        bench::AllocationScope scope;
        auto t0 = Clock::now();
        for (int i = 0; i < kEpisodeSteps; ++i) scene->Step();
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        allocs += scope.Count();
        state.SetIterationTime(seconds);
        totalUs += seconds * 1e6;
        bestUs = std::min(bestUs, seconds * 1e6);
        stretch = scene->Stretch();
        ++episodes;
        benchmark::DoNotOptimize(scene->solver->Positions().data());
    }
    double steps = static_cast<double>(episodes) * kEpisodeSteps;
    state.counters["us_per_step"] = totalUs / steps;
    state.counters["best_us_per_step"] = bestUs / kEpisodeSteps;
    state.counters["stretch"] = stretch;
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
    g_ours[n] = {totalUs / steps, bestUs / kEpisodeSteps, stretch};
}
BENCHMARK(BM_RopeStep)->Arg(32)->Arg(64)->Arg(128)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Bullet's soft-body rope ---------------------------------------------------------------------

struct BulletRopeScene {
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    btSoftBody* rope = nullptr;
    int step = 0;

    explicit BulletRopeScene(int particles) {
        world.setGravity(btVector3(0, -9.81f, 0));
        btSoftBodyWorldInfo& info = world.getWorldInfo();
        info.m_gravity = btVector3(0, -9.81f, 0);
        info.m_broadphase = &broadphase;
        info.m_dispatcher = &dispatcher;
        info.m_sparsesdf.Initialize();
        for (const BoxSpec& b : kRopeScene) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, shapes.back().get());
            ci.m_startWorldTransform.setOrigin(btVector3(b.center.x, b.center.y, b.center.z));
            statics.push_back(std::make_unique<btRigidBody>(ci));
            world.addRigidBody(statics.back().get());
        }
        // The "from" end is fixed (the shoulder); N - 2 nodes between the two ends make N.
        btVector3 from(kShoulder.x, kShoulder.y, kShoulder.z);
        btVector3 to = from + btVector3(kRopeLength, 0, 0);
        rope = btSoftBodyHelpers::CreateRope(info, from, to, particles - 2, 1);
        rope->m_cfg.piterations = 10;
        rope->getCollisionShape()->setMargin(kRopeRadius);
        rope->setTotalMass(kParticleMass * static_cast<float>(particles));
        world.addSoftBody(rope);
    }
    ~BulletRopeScene() {
        world.removeSoftBody(rope);
        delete rope;
        for (auto& b : statics) world.removeRigidBody(b.get());
    }
    void Step() {
        Vector3 s = Steering(step++);
        rope->m_nodes[rope->m_nodes.size() - 1].m_v = btVector3(s.x, s.y, s.z);
        world.stepSimulation(kDt, 0);
    }
    double Stretch() const {
        double length = 0, rest = 0;
        for (int i = 0; i < rope->m_links.size(); ++i) {
            const btSoftBody::Link& l = rope->m_links[i];
            length += (l.m_n[0]->m_x - l.m_n[1]->m_x).length();
            rest += l.m_rl;
        }
        return length / rest;
    }
};

void BM_BulletSoftRope(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double totalUs = 0, bestUs = 1e300, stretch = 0;
    uint64_t allocs = 0;
    int64_t episodes = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<BulletRopeScene>(n);
        for (int i = 0; i < kSettleSteps; ++i) scene->Step();
        bench::AllocationScope scope;
        auto t0 = Clock::now();
        for (int i = 0; i < kEpisodeSteps; ++i) scene->Step();
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        allocs += scope.Count();
        state.SetIterationTime(seconds);
        totalUs += seconds * 1e6;
        bestUs = std::min(bestUs, seconds * 1e6);
        stretch = scene->Stretch();
        ++episodes;
    }
    double steps = static_cast<double>(episodes) * kEpisodeSteps;
    state.counters["us_per_step"] = totalUs / steps;
    state.counters["best_us_per_step"] = bestUs / kEpisodeSteps;
    state.counters["stretch"] = stretch;
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
    g_bullet[n] = {totalUs / steps, bestUs / kEpisodeSteps, stretch};
}
BENCHMARK(BM_BulletSoftRope)->Arg(32)->Arg(64)->Arg(128)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- the loaded scenes ---------------------------------------------------------------------------

enum class Load { Swing, Yank, Steered };
const char* const kLoadNames[] = {"swing", "yank", "steered"};

constexpr int kSwingSteps = 600;
constexpr int kYankSteps = 300;
constexpr int kSteeredSteps = 600;
int EpisodeSteps(Load load) {
    return load == Load::Swing ? kSwingSteps : (load == Load::Yank ? kYankSteps : kSteeredSteps);
}

constexpr float kSwingLength = 3.0f;
const Vector3 kSwingShoulder{0, 4, 0};

// The fence: 0.05 thick across x = 0, 0.5 high, on a floor whose top is y = 0.
constexpr float kFenceHalf = 0.025f;
constexpr float kFenceTop = 0.5f;
constexpr float kFenceHalfWidth = 2.0f;
const BoxSpec kYankScene[] = {
    {{0, -0.1f, 0}, {20, 0.2f, 20}},
    {{0, kFenceTop * 0.5f, 0}, {2 * kFenceHalf, kFenceTop, 2 * kFenceHalfWidth}},
};
// The drape, shoulder first: along the floor to the fence, up, over, down, then sideways along
// the floor on the far side (the tip's end lies slack, so the yank first straightens it).
std::vector<Vector3> YankDrape(int particles) {
    const float r = kRopeRadius, side = kFenceHalf + r, top = kFenceTop + r;
    const Vector3 corners[] = {{-1.5f, r, 0}, {-side, r, 0}, {-side, top, 0},
                               {side, top, 0}, {side, r, 0},  {side, r, 1.4f}};
    float total = 0;
    for (size_t k = 0; k + 1 < std::size(corners); ++k) total += Vector3::Distance(corners[k], corners[k + 1]);
    std::vector<Vector3> points;
    size_t leg = 0;
    float legStart = 0;
    for (int i = 0; i < particles; ++i) {
        float at = total * static_cast<float>(i) / static_cast<float>(particles - 1);
        for (;;) {
            float len = Vector3::Distance(corners[leg], corners[leg + 1]);
            if (at <= legStart + len || leg + 2 == std::size(corners)) {
                points.push_back(Vector3::Lerp(corners[leg], corners[leg + 1], (at - legStart) / len));
                break;
            }
            legStart += len;
            ++leg;
        }
    }
    return points;
}
const Vector3 kYankPull{20, 0, 0};

// The steered rope: 3 m at the start, up to half as many particles again as it grows.
constexpr float kSteeredLength = 3.0f;
constexpr float kGrowth = 1.5f;
constexpr float kGrowthSpeed = 0.75f;
// The hand's tuning (its defaults): tip push, lift, slither, probe.
constexpr float kHeadSpeed = 20.0f;
constexpr float kUpSpeed = 40.0f;
constexpr float kSlitherSpeed = 10.0f;
constexpr float kProbeDistance = 0.5f;
constexpr float kProbeRadius = 0.1f;

// The stick at frame i: full length, sweeping about +x.
Vector3 Stick(int frame) {
    float t = static_cast<float>(frame) * kDt;
    float a = 1.2f * std::sin(0.5f * t);
    return {std::cos(a), 0.0f, std::sin(a)};
}
// The rest length the hand asks for at frame i: a triangle wave between 3 and 4.5 m.
float SteeredLength(int frame) {
    float t = static_cast<float>(frame) * kDt;
    float period = 2.0f * kGrowth / kGrowthSpeed;
    float phase = std::fmod(t, period) * kGrowthSpeed;
    return kSteeredLength + (phase < kGrowth ? phase : 2.0f * kGrowth - phase);
}
// The probe ahead of the tip: a sphere swept along the heading against the boxes (not the floor).
bool ObstacleAhead(const Vector3& tip, const Vector3& heading) {
    Vector3 dir = Vector3(heading.x, 0, heading.z).Normalized();
    for (size_t b = 1; b < std::size(kRopeScene); ++b) {
        const BoxSpec& box = kRopeScene[b];
        for (int k = 0; k <= 4; ++k) {
            Vector3 p = tip + dir * (kProbeDistance * static_cast<float>(k) / 4.0f) - box.center;
            Vector3 h = box.size * 0.5f;
            Vector3 q{std::max(std::fabs(p.x) - h.x, 0.0f), std::max(std::fabs(p.y) - h.y, 0.0f),
                      std::max(std::fabs(p.z) - h.z, 0.0f)};
            if (q.SqrMagnitude() < kProbeRadius * kProbeRadius) return true;
        }
    }
    return false;
}

std::span<const BoxSpec> SceneBoxes(Load load) {
    if (load == Load::Swing) return {};
    if (load == Load::Yank) return kYankScene;
    return kRopeScene;
}

// What an episode measured, and the tunnelling check shared by both ropes.
struct LoadStats {
    double worstStretch = 1, worstSegment = 1, energyGain = -1e30;
    int tunnelled = 0;
    std::vector<Vector3> last;      // positions after the previous step
    std::vector<char> through;      // per particle: counted already
    double energyStart = 0;
    // The swing's energy after a step (first: at release), of moving particles of `mass` in all.
    void Energy(Load load, double energy, double mass, bool first) {
        if (load != Load::Swing) return;
        if (first) energyStart = energy;
        energyGain = std::max(energyGain, (energy - energyStart) / (mass * 9.81 * kSwingLength));
    }
    void Begin(size_t particles) {
        last.assign(particles, Vector3::Zero());
        through.assign(particles, 0);
    }
    // Particle i moved from last[i] to p during a step.
    void Track(Load load, size_t i, const Vector3& p, bool first) {
        if (!first && !through[i]) {
            bool bad = false;
            const Vector3& a = last[i];
            if (load == Load::Yank && (a.x < 0) != (p.x < 0)) {
                float f = a.x / (a.x - p.x);
                Vector3 at = Vector3::LerpUnclamped(a, p, f);
                bad = at.y < kFenceTop && std::fabs(at.z) < kFenceHalfWidth;
            }
            for (const BoxSpec& b : SceneBoxes(load)) {
                Vector3 d = p - b.center, h = b.size * 0.5f;
                if (std::fabs(d.x) < h.x && std::fabs(d.y) < h.y && std::fabs(d.z) < h.z) bad = true;
            }
            if (bad) {
                through[i] = 1;
                ++tunnelled;
            }
        }
        last[i] = p;
    }
};

struct LoadResult {
    double usPerStep = 0, bestUsPerStep = 0;
    LoadStats stats;
    double allocsPerStep = 0;
};
std::map<std::pair<int, long>, LoadResult> g_loadOurs, g_loadSoft;

// Our rope in a loaded scene; the steering (when steered) runs before each step, as the hand's
// frame update does, from the contacts the last step reported.
struct OurLoadScene {
    World world;
    PhysicsWorld physics;
    Load load;
    RopeSolver* solver = nullptr;
    Rope* rope = nullptr;
    RopeCursor* cursor = nullptr;
    int frame = 0;
    std::vector<float> traction;
    std::vector<Vector3> normals;

    OurLoadScene(Load l, int particles) : load(l) {
        world.MakeCurrent();
        physics.MakeCurrent();
        for (const BoxSpec& b : SceneBoxes(load)) {
            Entity* e = Entity::Create("Box");
            e->GetTransform().SetPosition(b.center);
            e->AddComponent<BoxCollider>()->SetSize(b.size);
        }
        Entity* s = Entity::Create("Solver");
        solver = s->AddComponent<RopeSolver>();
        if (load == Load::Swing) solver->damping = 0.0f;
        Entity::Options o;
        o.parent = &s->GetTransform();
        o.active = false;
        Entity* r = Entity::Create("Rope", o);
        rope = r->AddComponent<Rope>();
        rope->particleCount = particles;
        rope->maxParticles = particles;
        rope->radius = kRopeRadius;
        rope->particleMass = kParticleMass;
        if (load == Load::Swing) {
            r->GetTransform().SetPosition(kSwingShoulder);
            rope->length = kSwingLength;
            rope->direction = {1, 0, 0};
        } else if (load == Load::Yank) {
            std::vector<Vector3> drape = YankDrape(particles);
            rope->points.assign(drape.rbegin(), drape.rend());  // tip first
        } else {
            r->GetTransform().SetPosition(kShoulder);
            rope->length = kSteeredLength;
            rope->direction = {1, 0, 0};
            rope->maxParticles = particles + particles / 2;
            cursor = r->AddComponent<RopeCursor>();
        }
        r->SetActive(true);
        traction.assign(static_cast<size_t>(rope->Capacity()), 0.0f);
        normals.assign(static_cast<size_t>(rope->Capacity()), Vector3::Zero());
        solver->OnBeginStep().Add<&OurLoadScene::OnBeginStep>(this);
        solver->OnCollision().Add<&OurLoadScene::OnContacts>(this);
        solver->OnParticleCollision().Add<&OurLoadScene::OnContacts>(this);
    }
    void OnBeginStep(RopeSolver&, float) {
        std::fill(traction.begin(), traction.end(), 0.0f);
        std::fill(normals.begin(), normals.end(), Vector3::Zero());
    }
    void OnContacts(RopeSolver& s, std::span<const RopeContact> contacts) {
        for (const RopeContact& c : contacts) {
            if (c.distance >= 0.005f) continue;
            int particle = s.Simplices()[static_cast<size_t>(c.bodyA)];
            ParticleOwner owner = s.ParticleToActor()[static_cast<size_t>(particle)];
            if (owner.rope != rope) continue;
            traction[static_cast<size_t>(owner.indexInRope)] = 1.0f;
            normals[static_cast<size_t>(owner.indexInRope)] += c.normal.XYZ();
        }
    }
    Vector4& Velocity(int ropeIndex) {
        return solver->Velocities()[static_cast<size_t>(rope->SolverIndices()[static_cast<size_t>(ropeIndex)])];
    }
    Vector3 At(int ropeIndex) const {
        return solver->Positions()[static_cast<size_t>(rope->SolverIndices()[static_cast<size_t>(ropeIndex)])]
            .XYZ();
    }
    static void Add(Vector4& v, const Vector3& dv) {
        v.x += dv.x;
        v.y += dv.y;
        v.z += dv.z;
    }
    // The frame's steering, before the step.
    void Steer() {
        const int f = frame++;
        if (load == Load::Yank) {
            Vector4& v = Velocity(0);
            v.x = kYankPull.x;
            v.y = kYankPull.y;
            v.z = kYankPull.z;
            return;
        }
        if (load != Load::Steered) return;
        cursor->ChangeLength(SteeredLength(f));
        auto order = rope->Order();
        Vector3 heading = At(order[0]) - At(order[1]);
        if (ObstacleAhead(At(order[0]), heading)) Add(Velocity(0), Vector3::Up() * (kUpSpeed * kDt));
        Vector3 stick = Stick(f);
        for (size_t j = 1; j < order.size(); ++j) {
            auto c = static_cast<size_t>(order[j]);
            Vector3 v = At(order[j - 1]) - At(order[j]);
            Vector3 n = normals[c];
            if (n != Vector3::Zero()) {
                n = n.Normalized();
                v -= n * Vector3::Dot(v, n);
            }
            Add(Velocity(order[j]), v.Normalized() * (traction[c] * kSlitherSpeed * kDt));
        }
        Add(Velocity(0), stick * (kHeadSpeed * kDt));
    }
    void Step() {
        Steer();
        physics.Step(kDt);
    }
    size_t Particles() const { return static_cast<size_t>(rope->Capacity()); }
    void Measure(LoadStats& st, bool first) {
        st.worstStretch = std::max(st.worstStretch, static_cast<double>(rope->CurrentLength() / rope->RestLength()));
        auto order = rope->Order();
        double energy = 0;
        for (size_t k = 0; k < order.size(); ++k) {
            Vector3 p = At(order[k]);
            // Beyond its rest length, in full segments: the cursor's short segment counts the same.
            if (k + 1 < order.size())
                st.worstSegment = std::max(
                    st.worstSegment, 1.0 + (Vector3::Distance(p, At(order[k + 1])) -
                                            rope->SegmentRestLength(static_cast<int>(k))) / rope->SegmentLength());
            st.Track(load, static_cast<size_t>(order[k]), p, first);
            if (solver->InvMasses()[static_cast<size_t>(rope->SolverIndices()[static_cast<size_t>(order[k])])] > 0) {
                Vector3 v = Velocity(order[k]).XYZ();
                energy += kParticleMass * (0.5 * v.SqrMagnitude() + 9.81 * p.y);
            }
        }
        st.Energy(load, energy, kParticleMass * static_cast<double>(order.size() - 1), first);
    }
};

// Bullet's soft-body rope in the same scenes, steered the same way: node 0 is the pinned
// shoulder, the last node the tip; growth scales every link's rest length.
struct SoftLoadScene {
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    btSoftBody* rope = nullptr;
    Load load;
    int frame = 0;
    int count = 0;
    std::vector<float> traction;
    std::vector<btVector3> normals;

    static btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
    static Vector3 Lh(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

    SoftLoadScene(Load l, int particles) : load(l), count(particles) {
        world.setGravity(btVector3(0, -9.81f, 0));
        btSoftBodyWorldInfo& info = world.getWorldInfo();
        info.m_gravity = btVector3(0, -9.81f, 0);
        info.m_broadphase = &broadphase;
        info.m_dispatcher = &dispatcher;
        info.m_sparsesdf.Initialize();
        for (const BoxSpec& b : SceneBoxes(load)) {
            shapes.push_back(std::make_unique<btBoxShape>(Bt(b.size) * 0.5f));
            btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, shapes.back().get());
            ci.m_startWorldTransform.setOrigin(Bt(b.center));
            statics.push_back(std::make_unique<btRigidBody>(ci));
            world.addRigidBody(statics.back().get());
        }
        std::vector<Vector3> drape;
        Vector3 from = kShoulder, to = kShoulder + Vector3(kSteeredLength, 0, 0);
        if (load == Load::Swing) {
            from = kSwingShoulder;
            to = kSwingShoulder + Vector3(kSwingLength, 0, 0);
        } else if (load == Load::Yank) {
            drape = YankDrape(particles);
            from = drape.front();
            float total = 0;
            for (size_t k = 0; k + 1 < drape.size(); ++k) total += Vector3::Distance(drape[k], drape[k + 1]);
            to = from + Vector3(total, 0, 0);  // the links get the drape's spacing
        }
        rope = btSoftBodyHelpers::CreateRope(info, Bt(from), Bt(to), particles - 2, 1);
        rope->m_cfg.piterations = 10;
        rope->getCollisionShape()->setMargin(kRopeRadius);
        rope->setTotalMass(kParticleMass * static_cast<float>(particles));
        for (int i = 0; i < rope->m_nodes.size() && !drape.empty(); ++i) {
            btSoftBody::Node& n = rope->m_nodes[i];
            n.m_x = n.m_q = Bt(drape[static_cast<size_t>(i)]);
        }
        rope->updateBounds();
        world.addSoftBody(rope);
        traction.assign(static_cast<size_t>(particles), 0.0f);
        normals.assign(static_cast<size_t>(particles), btVector3(0, 0, 0));
    }
    ~SoftLoadScene() {
        world.removeSoftBody(rope);
        delete rope;
        for (auto& b : statics) world.removeRigidBody(b.get());
    }
    btSoftBody::Node& Tip() { return rope->m_nodes[rope->m_nodes.size() - 1]; }
    void Steer() {
        const int f = frame++;
        if (load == Load::Yank) {
            Tip().m_v = Bt(kYankPull);
            return;
        }
        if (load != Load::Steered) return;
        rope->setRestLengthScale(SteeredLength(f) / kSteeredLength);
        // The last step's contacts: traction and summed normals per node.
        std::fill(traction.begin(), traction.end(), 0.0f);
        std::fill(normals.begin(), normals.end(), btVector3(0, 0, 0));
        for (int c = 0; c < rope->m_rcontacts.size(); ++c) {
            const btSoftBody::RContact& rc = rope->m_rcontacts[c];
            auto i = static_cast<size_t>(rc.m_node - &rope->m_nodes[0]);
            traction[i] = 1.0f;
            normals[i] += rc.m_cti.m_normal;
        }
        const int tip = count - 1;
        Vector3 heading = Lh(rope->m_nodes[tip].m_x - rope->m_nodes[tip - 1].m_x);
        if (ObstacleAhead(Lh(Tip().m_x), heading)) Tip().m_v += btVector3(0, kUpSpeed * kDt, 0);
        for (int j = tip - 1; j >= 0; --j) {
            btSoftBody::Node& c = rope->m_nodes[j];
            btVector3 v = rope->m_nodes[j + 1].m_x - c.m_x;
            btVector3 n = normals[static_cast<size_t>(j)];
            if (!n.fuzzyZero()) {
                n.normalize();
                v -= n * v.dot(n);
            }
            if (!v.fuzzyZero()) v.normalize();
            if (c.m_im > 0) c.m_v += v * (traction[static_cast<size_t>(j)] * kSlitherSpeed * kDt);
        }
        Tip().m_v += Bt(Stick(f)) * (kHeadSpeed * kDt);
    }
    void Step() {
        Steer();
        world.stepSimulation(kDt, 0);
    }
    size_t Particles() const { return static_cast<size_t>(count); }
    void Measure(LoadStats& st, bool first) {
        double length = 0, rest = 0;
        for (int i = 0; i < rope->m_links.size(); ++i) {
            const btSoftBody::Link& l = rope->m_links[i];
            double d = (l.m_n[0]->m_x - l.m_n[1]->m_x).length();
            length += d;
            rest += l.m_rl;
            st.worstSegment = std::max(st.worstSegment, d / l.m_rl);
        }
        st.worstStretch = std::max(st.worstStretch, length / rest);
        double energy = 0, mass = 0;
        for (int i = 0; i < rope->m_nodes.size(); ++i) {
            const btSoftBody::Node& n = rope->m_nodes[i];
            st.Track(load, static_cast<size_t>(i), Lh(n.m_x), first);
            if (n.m_im <= 0) continue;
            double m = 1.0 / n.m_im;
            mass += m;
            energy += m * (0.5 * n.m_v.length2() + 9.81 * n.m_x.y());
        }
        st.Energy(load, energy, mass, first);
    }
};

template <class Scene>
void RunLoad(benchmark::State& state, Load load, std::map<std::pair<int, long>, LoadResult>& out) {
    const int n = static_cast<int>(state.range(0));
    const int steps = EpisodeSteps(load);
    LoadResult result;
    double totalUs = 0, bestUs = 1e300;
    uint64_t allocs = 0;
    int64_t episodes = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>(load, n);
        LoadStats stats;
        stats.Begin(scene->Particles());
        scene->Measure(stats, true);
        double seconds = 0;
        uint64_t episodeAllocs = 0;
        for (int i = 0; i < steps; ++i) {
            bench::AllocationScope scope;
            auto t0 = Clock::now();
            scene->Step();
            seconds += std::chrono::duration<double>(Clock::now() - t0).count();
            episodeAllocs += scope.Count();
            scene->Measure(stats, false);
        }
        // The first steps of a rope size its scratch once; steady play is what counts.
        allocs += episodeAllocs;
        state.SetIterationTime(seconds / steps);
        totalUs += seconds * 1e6;
        bestUs = std::min(bestUs, seconds * 1e6);
        ++episodes;
        result.stats = stats;
    }
    double allSteps = static_cast<double>(episodes) * steps;
    result.usPerStep = totalUs / allSteps;
    result.bestUsPerStep = bestUs / steps;
    result.allocsPerStep = static_cast<double>(allocs) / allSteps;
    const LoadStats& st = result.stats;
    state.counters["worst_stretch"] = st.worstStretch;
    state.counters["worst_segment"] = st.worstSegment;
    state.counters["energy_gain"] = load == Load::Swing ? st.energyGain : 0.0;
    state.counters["tunnelled"] = st.tunnelled;
    state.counters["allocs_per_step"] = result.allocsPerStep;
    state.counters["best_us_per_step"] = result.bestUsPerStep;
    out[{static_cast<int>(load), n}] = result;
}

void BM_RopeSwing(benchmark::State& s) { RunLoad<OurLoadScene>(s, Load::Swing, g_loadOurs); }
void BM_RopeYank(benchmark::State& s) { RunLoad<OurLoadScene>(s, Load::Yank, g_loadOurs); }
void BM_RopeSteered(benchmark::State& s) { RunLoad<OurLoadScene>(s, Load::Steered, g_loadOurs); }
void BM_SoftRopeSwing(benchmark::State& s) { RunLoad<SoftLoadScene>(s, Load::Swing, g_loadSoft); }
void BM_SoftRopeYank(benchmark::State& s) { RunLoad<SoftLoadScene>(s, Load::Yank, g_loadSoft); }
void BM_SoftRopeSteered(benchmark::State& s) { RunLoad<SoftLoadScene>(s, Load::Steered, g_loadSoft); }
// Episodes per benchmark: the reported time is per step, so a minimum time would mean thousands.
constexpr int kLoadEpisodes = 5;
#define LH_ROPE_LOAD(fn) \
    BENCHMARK(fn)->Arg(32)->Arg(64)->Arg(128)->UseManualTime()->Iterations(kLoadEpisodes)->Unit(benchmark::kMicrosecond)
LH_ROPE_LOAD(BM_RopeSwing);
LH_ROPE_LOAD(BM_SoftRopeSwing);
LH_ROPE_LOAD(BM_RopeYank);
LH_ROPE_LOAD(BM_SoftRopeYank);
LH_ROPE_LOAD(BM_RopeSteered);
LH_ROPE_LOAD(BM_SoftRopeSteered);
#undef LH_ROPE_LOAD

void PrintLoadTable() {
    if (g_loadOurs.empty() || g_loadSoft.empty()) return;
    std::printf(
        "\nloaded scenes, rope vs Bullet soft rope: us per step of the best episode, ratio, worst stretch\n"
        "(whole rope / worst segment), energy gain (m g L), tunnelled particles, allocations per step\n"
        "goal: ratio <= 0.5, stretch <= 1.01, energy gain <= 0, tunnelled 0, allocations 0\n");
    std::printf("%-8s %4s %9s %9s %6s %15s %15s %9s %9s %5s %5s %6s\n", "scene", "N", "ours_us", "soft_us", "ratio",
                "ours_stretch", "soft_stretch", "ours_dE", "soft_dE", "o_tun", "s_tun", "allocs");
    for (const auto& [key, ours] : g_loadOurs) {
        auto it = g_loadSoft.find(key);
        if (it == g_loadSoft.end()) continue;
        const LoadResult& soft = it->second;
        bool swing = key.first == static_cast<int>(Load::Swing);
        std::printf("%-8s %4ld %9.2f %9.2f %6.3f %7.4f/%7.4f %7.4f/%7.4f %9.5f %9.5f %5d %5d %6.3f\n",
                    kLoadNames[key.first], key.second, ours.bestUsPerStep, soft.bestUsPerStep,
                    ours.bestUsPerStep / soft.bestUsPerStep, ours.stats.worstStretch, ours.stats.worstSegment,
                    soft.stats.worstStretch, soft.stats.worstSegment, swing ? ours.stats.energyGain : 0.0,
                    swing ? soft.stats.energyGain : 0.0, ours.stats.tunnelled, soft.stats.tunnelled,
                    ours.allocsPerStep);
    }
}

// --- rigid bodies --------------------------------------------------------------------------------
// 50 dynamic half-metre boxes in a 10 x 5 grid on a floor; 40 kinematic boxes circle through
// them every step, so that the dynamic ones keep being pushed and stay awake.

constexpr int kDynamic = 50;
constexpr int kKinematic = 40;

Vector3 DynamicStart(int i) {
    return {-3.6f + 0.8f * static_cast<float>(i % 10), 0.25f, -1.6f + 0.8f * static_cast<float>(i / 10)};
}

Vector3 KinematicAt(int i, int step) {
    float radius = 1.0f + 0.1f * static_cast<float>(i % 10);
    float phase = 6.2831853f * static_cast<float>(i) / kKinematic;
    float a = phase + 0.8f * static_cast<float>(step) * kDt;
    return {radius * 1.8f * std::cos(a), 0.25f, radius * std::sin(a)};
}

struct OurRigidScene {
    World world;
    PhysicsWorld physics;
    std::vector<Transform*> kinematic;
    int step = 0;
    OurRigidScene() {
        world.MakeCurrent();
        physics.MakeCurrent();
        Entity* floor = Entity::Create("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        for (int i = 0; i < kDynamic; ++i) {
            Entity* e = Entity::Create("Dynamic");
            e->GetTransform().SetPosition(DynamicStart(i));
            e->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            e->AddComponent<Rigidbody>();
        }
        for (int i = 0; i < kKinematic; ++i) {
            Entity* e = Entity::Create("Kinematic");
            e->GetTransform().SetPosition(KinematicAt(i, 0));
            e->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            e->AddComponent<Rigidbody>()->SetKinematic(true);
            kinematic.push_back(&e->GetTransform());
        }
    }
    void Step() {
        ++step;
        for (int i = 0; i < kKinematic; ++i)
            kinematic[static_cast<size_t>(i)]->SetPosition(KinematicAt(i, step));
        physics.Step(kDt);
    }
};

struct BulletRigidScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btBoxShape boxShape{btVector3(0.25f, 0.25f, 0.25f)};
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> kinematic;
    int step = 0;
    btRigidBody* Add(float mass, btCollisionShape* shape, const Vector3& p) {
        btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        states.push_back(std::make_unique<btDefaultMotionState>(t));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, states.back().get(), shape, inertia);
        // The settings our layer gives a body by default, so that both simulate the same scene.
        ci.m_friction = 0.6f;
        ci.m_angularDamping = 1.0f - std::exp(-0.05f);
        bodies.push_back(std::make_unique<btRigidBody>(ci));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    BulletRigidScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        Add(0, &floorShape, {0, -0.5f, 0});
        for (int i = 0; i < kDynamic; ++i) Add(1.0f, &boxShape, DynamicStart(i));
        for (int i = 0; i < kKinematic; ++i) {
            btRigidBody* b = Add(0, &boxShape, KinematicAt(i, 0));
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
            kinematic.push_back(b);
        }
    }
    ~BulletRigidScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void Step() {
        ++step;
        for (int i = 0; i < kKinematic; ++i) {
            Vector3 p = KinematicAt(i, step);
            kinematic[static_cast<size_t>(i)]->getMotionState()->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        world.stepSimulation(kDt, 1, kDt);
    }
};

template <class Scene>
double RigidEpisode(uint64_t& allocs) {
    auto scene = std::make_unique<Scene>();
    for (int i = 0; i < kSettleSteps; ++i) scene->Step();
    bench::AllocationScope scope;
    auto t0 = Clock::now();
    for (int i = 0; i < kEpisodeSteps; ++i) scene->Step();
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    allocs += scope.Count();
    return seconds;
}

// Our layer; each iteration also runs the plain-Bullet episode, alternating which goes first,
// so that the overhead compares episodes run under the same load.
void BM_RigidWorld(benchmark::State& state) {
    double totalUs = 0, bestUs = 1e300, bestPlainUs = 1e300;
    uint64_t allocs = 0, plainAllocs = 0;
    int64_t episodes = 0;
    for (auto _ : state) {
        double plain = 0, ours = 0;
        if (episodes % 2 == 0) plain = RigidEpisode<BulletRigidScene>(plainAllocs);
        ours = RigidEpisode<OurRigidScene>(allocs);
        if (episodes % 2 == 1) plain = RigidEpisode<BulletRigidScene>(plainAllocs);
        state.SetIterationTime(ours);
        totalUs += ours * 1e6;
        bestUs = std::min(bestUs, ours * 1e6);
        bestPlainUs = std::min(bestPlainUs, plain * 1e6);
        ++episodes;
    }
    double steps = static_cast<double>(episodes) * kEpisodeSteps;
    state.counters["us_per_step"] = totalUs / steps;
    state.counters["best_us_per_step"] = bestUs / kEpisodeSteps;
    state.counters["bullet_best_us_per_step"] = bestPlainUs / kEpisodeSteps;
    state.counters["overhead_pct"] = (bestUs / bestPlainUs - 1.0) * 100.0;
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
    g_rigidOurs = {totalUs / steps, bestUs / kEpisodeSteps, 0};
    g_rigidBullet = {0, bestPlainUs / kEpisodeSteps, 0};
}

// The same scene in plain Bullet alone.
void BM_RigidWorldBullet(benchmark::State& state) {
    double totalUs = 0, bestUs = 1e300;
    uint64_t allocs = 0;
    int64_t episodes = 0;
    for (auto _ : state) {
        double seconds = RigidEpisode<BulletRigidScene>(allocs);
        state.SetIterationTime(seconds);
        totalUs += seconds * 1e6;
        bestUs = std::min(bestUs, seconds * 1e6);
        ++episodes;
    }
    double steps = static_cast<double>(episodes) * kEpisodeSteps;
    state.counters["us_per_step"] = totalUs / steps;
    state.counters["best_us_per_step"] = bestUs / kEpisodeSteps;
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
}
BENCHMARK(BM_RigidWorld)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RigidWorldBullet)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lh

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    using lh::g_bullet;
    using lh::g_ours;
    if (!g_ours.empty() || !g_bullet.empty()) {
        std::printf(
            "\nrope vs Bullet soft rope, us per step of the best episode (mean in brackets);\n"
            "goal: ratio <= 0.5 and stretch <= 1.01\n");
        std::printf("%6s %18s %18s %8s %10s %10s\n", "N", "ours_us", "bullet_us", "ratio", "ours_str",
                    "bullet_str");
        for (const auto& [n, ours] : g_ours) {
            auto it = g_bullet.find(n);
            if (it == g_bullet.end()) continue;
            const lh::Result& b = it->second;
            std::printf("%6ld %8.2f (%7.2f) %8.2f (%7.2f) %8.3f %10.4f %10.4f\n", n, ours.bestUsPerStep,
                        ours.usPerStep, b.bestUsPerStep, b.usPerStep, ours.bestUsPerStep / b.bestUsPerStep,
                        ours.stretch, b.stretch);
        }
    }
    lh::PrintLoadTable();
    const lh::Result& ro = lh::g_rigidOurs;
    const lh::Result& rb = lh::g_rigidBullet;
    if (ro.bestUsPerStep > 0 && rb.bestUsPerStep > 0)
        std::printf(
            "\nrigid world, best of interleaved episodes: ours %.1f us, plain Bullet %.1f us per step: "
            "overhead %+.1f %% (goal: within 10 %%)\n",
            ro.bestUsPerStep, rb.bestUsPerStep, (ro.bestUsPerStep / rb.bestUsPerStep - 1.0) * 100.0);
    return 0;
}
