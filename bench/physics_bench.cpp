// Physics benchmarks, measured side by side in one run:
//   BM_RopeStep/N        our rope solver in the rope scene (through PhysicsWorld::Step)
//   BM_BulletSoftRope/N  Bullet's soft-body rope in the same scene
//   BM_RigidWorld        50 dynamic and 40 kinematic boxes through our physics layer
//   BM_RigidWorldBullet  the same scene in plain Bullet
// The rope scene: a 6 m rope pinned at one end, lying over a static floor and three static
// boxes, its free tip given a steering velocity every step. Each iteration builds the scene,
// lets it settle (untimed), then times an episode of 300 steps of 1/60 s. After the table, the
// rope-versus-Bullet ratio is printed for each N.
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
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/Rope.h"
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
    const lh::Result& ro = lh::g_rigidOurs;
    const lh::Result& rb = lh::g_rigidBullet;
    if (ro.bestUsPerStep > 0 && rb.bestUsPerStep > 0)
        std::printf(
            "\nrigid world, best of interleaved episodes: ours %.1f us, plain Bullet %.1f us per step: "
            "overhead %+.1f %% (goal: within 10 %%)\n",
            ro.bestUsPerStep, rb.bestUsPerStep, (ro.bestUsPerStep / rb.bestUsPerStep - 1.0) * 100.0);
    return 0;
}
