/*
 * Builds a small scene in code, with a rope pinned at a shoulder, loose props to shove and a few
 * sounds, and reports the outcome as text. The constructor builds everything before it registers
 * with the engine. From then on BeginFrame turns input into steering_ and lifting_, the solver's
 * begin-step hook turns those into particle velocities and moves a kinematic sphere to the tip,
 * Update plays sounds from the props' motion, and LateUpdate rebuilds the tube mesh. Push,
 * TipPosition and LateUpdate rely on the rope's order starting at the free tip.
 */
#include "app/Sandbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace lh::app {

namespace {

// The sandbox's colours; the screenshot test looks for the floor's and the rope's.
constexpr Color kFloor = Color::FromBytes(236, 204, 140);
constexpr Color kWall = Color::FromBytes(150, 160, 190);
constexpr Color kStep = Color::FromBytes(190, 170, 210);
constexpr Color kRope = Color::FromBytes(232, 86, 42);
constexpr Color kTip = Color::FromBytes(250, 210, 60);
constexpr Color kProps[] = {Color::FromBytes(64, 150, 220), Color::FromBytes(70, 190, 120),
                            Color::FromBytes(120, 90, 200), Color::FromBytes(250, 250, 245)};

constexpr int kHandLayer = 9;  // "Hand" in the project's layers
// These bounds both shape the floor and walls in Build and decide in PropsOnFloor what still
// counts as on the floor, so the two stay in step.
constexpr float kFloorHalfWidth = 6.0f;
constexpr float kFloorNear = -8.0f, kFloorFar = 12.0f;

// The main resource store takes ownership and the caller keeps a plain pointer, so a main store
// must be set before Build runs. The shadow colour is the main colour darkened least in blue,
// which makes shadows cooler: the wall's 150, 160, 190 becomes about 93, 93, 137.
Material* MakeMaterial(const char* name, Color color) {
    auto m = std::make_unique<Material>(name, "Toon");
    m->SetMainColor(color);
    m->SetColor(ShaderProperty::kShadowColor, Color(color.r * 0.62f, color.g * 0.58f, color.b * 0.72f, 1));
    Material* raw = m.get();
    ResourceStore::Main()->Add(std::move(m));
    return raw;
}

// Makes only the visible part; callers add the collider and body they need. A null parent makes a
// root entity, which must then be listed in roots_ to be destroyed with the sandbox.
Entity* Solid(const char* name, Transform* parent, PrimitiveType shape, Vector3 position, Vector3 scale,
              Material* material) {
    Entity* e = Entity::Create(name, Entity::Options{.parent = parent});
    e->GetTransform().SetPosition(position);
    e->GetTransform().SetLocalScale(scale);
    e->AddComponent<MeshFilter>()->SetPrimitive(shape);
    e->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return e;
}

}  // namespace

// Registration comes last, so the engine's frame calls find the scene complete.
Sandbox::Sandbox(Engine& engine, SandboxSettings settings) : engine_(engine), settings_(settings) {
    Build();
    engine_.AddSystem(this);
}

// Undoes the set-up from the outside in: first no more frame calls, then no more solver calls into
// this object, and only then the entities. The solver may already be gone, hence the check before
// unsubscribing.
Sandbox::~Sandbox() {
    engine_.RemoveSystem(this);
    if (RopeSolver* s = solver_.Get()) s->OnBeginStep().Remove(this, &Sandbox::OnBeginStep);
    for (Ref<Entity>& root : roots_)
        if (Entity* e = root.Get()) World::DestroyImmediate(e);
}

void Sandbox::Build() {
    Material* floorMat = MakeMaterial("Sandbox.Floor", kFloor);
    floorMat->SetFloat("_ShadeBands", 1);
    Material* wallMat = MakeMaterial("Sandbox.Wall", kWall);
    Material* stepMat = MakeMaterial("Sandbox.Step", kStep);
    Material* ropeMat = MakeMaterial("Sandbox.Rope", kRope);
    Material* tipMat = MakeMaterial("Sandbox.Tip", kTip);
    Material* propMats[4];
    const char* propNames[] = {"Sandbox.PropBlue", "Sandbox.PropGreen", "Sandbox.PropViolet",
                               "Sandbox.PropWhite"};
    for (int i = 0; i < 4; ++i) propMats[i] = MakeMaterial(propNames[i], kProps[i]);

    Entity* sun = Entity::Create("Sun");
    // From the upper left, a little behind the props: shadows fall to the right, on the floor
    // and on the steps, where the camera sees them.
    sun->GetTransform().SetEulerAngles({52, 75, 0});
    Light* sunLight = sun->AddComponent<Light>();
    sunLight->type = LightType::Directional;
    sunLight->shadows = LightShadows::Soft;
    // Sun and sky add up to one on faces that point up, so lit tops keep their colours exactly.
    sunLight->intensity = 0.88f;
    sunLight->shadowStrength = 0.85f;
    // Together with the sun's 0.88 this 0.12 makes the full 1.0 on upward faces; change one and
    // the other has to follow.
    sunLight->ambientSkyColor = Color(0.12f, 0.12f, 0.12f, 1);
    sunLight->ambientGroundColor = Color(0.05f, 0.04f, 0.03f, 1);

    Entity* cam = Entity::Create("Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 15.5f, -12.5f});
    cam->GetTransform().SetEulerAngles({56, 0, 0});
    Camera* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = Color::FromBytes(46, 58, 84);

    // The level: everything static, with a box collider the size of its mesh (a unit cube scaled).
    Entity* level = Entity::Create("Level", Entity::Options{.layer = 8});
    Transform* lt = &level->GetTransform();
    // Takes opposite corners and derives centre and size. The floor, from (-6, -1, -8) to (6, 0,
    // 12), gets centre (0, -0.5, 2) and scale (12, 1, 20), so its top lies at y = 0, the height
    // PropsOnFloor tests against.
    auto block = [&](const char* name, Vector3 min, Vector3 max, Material* m) {
        Entity* e = Solid(name, lt, PrimitiveType::Cube, (min + max) * 0.5f, max - min, m);
        // Solid passes no layer when it creates the entity, so each block is given the level's
        // layer here.
        e->SetLayer(8);
        e->AddComponent<BoxCollider>();
        return e;
    };
    block("Floor", {-kFloorHalfWidth, -1, kFloorNear}, {kFloorHalfWidth, 0, kFloorFar}, floorMat);
    block("WallLeft", {-kFloorHalfWidth - 0.5f, -1, kFloorNear}, {-kFloorHalfWidth, 1.2f, kFloorFar},
          wallMat);
    block("WallRight", {kFloorHalfWidth, -1, kFloorNear}, {kFloorHalfWidth + 0.5f, 1.2f, kFloorFar}, wallMat);
    block("WallFar", {-kFloorHalfWidth - 0.5f, -1, kFloorFar},
          {kFloorHalfWidth + 0.5f, 1.6f, kFloorFar + 0.5f}, wallMat);
    block("WallNear", {-kFloorHalfWidth - 0.5f, -1, kFloorNear - 0.4f},
          {kFloorHalfWidth + 0.5f, 0.5f, kFloorNear}, wallMat);
    block("StepLow", {-5.5f, 0, 3.0f}, {-1.5f, 0.3f, 5.0f}, stepMat);
    block("StepHigh", {-5.5f, 0, 5.0f}, {-1.5f, 0.6f, 7.0f}, stepMat);
    block("Ledge", {2.0f, 0, 6.5f}, {5.5f, 0.45f, 9.0f}, stepMat);

    // A dozen props that fall into place and roll: eight boxes and four cylinders (capsules to
    // the physics, which has no cylinder; they roll all the same).
    Entity* props = Entity::Create("Props");
    props_ = &props->GetTransform();
    const Vector3 boxSpots[] = {{-3.5f, 0.8f, 0.5f}, {-1.2f, 0.8f, 1.5f}, {1.5f, 0.8f, 2.5f},
                                {3.8f, 0.8f, 0.8f},  {-3.0f, 1.4f, 4.0f}, {0.8f, 0.8f, 5.5f},
                                {3.5f, 1.3f, 7.5f},  {-0.8f, 0.8f, 8.5f}};
    // Runs on through both loops, so it sets the colour and ends as the total. The first cylinder
    // has n = 8 and takes propMats[(8 + 1) % 4], the green one.
    int n = 0;
    for (const Vector3& p : boxSpots) {
        Entity* e = Solid("Box", props_.Get(), PrimitiveType::Cube, p, {0.8f, 0.8f, 0.8f}, propMats[n % 4]);
        e->GetTransform().SetEulerAngles({0, 17.0f * static_cast<float>(n), 0});
        e->AddComponent<BoxCollider>();
        Rigidbody* body = e->AddComponent<Rigidbody>();
        body->SetMass(0.6f);
        // The spot in the air is kept as the start, so the first drop is part of the distance
        // PropsMoved measures.
        propList_.push_back({body, p, false});
        ++n;
    }
    const Vector3 cylinderSpots[] = {
        {-2.2f, 1.2f, -1.5f}, {2.6f, 1.2f, -0.5f}, {2.0f, 1.2f, 4.2f}, {-4.3f, 1.9f, 6.0f}};
    for (const Vector3& p : cylinderSpots) {
        // The cylinder primitive is 1 wide and 2 tall: scaled to 0.7 wide, 1.1 tall.
        Entity* e = Solid("Cylinder", props_.Get(), PrimitiveType::Cylinder, p, {0.7f, 0.55f, 0.7f},
                          propMats[(n + 1) % 4]);
        CapsuleCollider* c = e->AddComponent<CapsuleCollider>();
        // Radius and height are in the mesh's own units, 1 wide and 2 tall, before the entity's
        // scale.
        c->SetRadius(0.5f);
        c->SetHeight(2.0f);
        Rigidbody* body = e->AddComponent<Rigidbody>();
        body->SetMass(0.5f);
        propList_.push_back({body, p, false});
        ++n;
    }
    propCount_ = n;

    // The rope: its far end pinned at the shoulder, lying straight ahead along +z.
    Entity* shoulder = Entity::Create("Shoulder");
    shoulder->GetTransform().SetPosition(settings_.shoulder);
    // Made inactive: the rope is built from its fields when it is first enabled.
    Entity* hand = Entity::Create("Hand", Entity::Options{.active = false, .layer = kHandLayer});
    hand->GetTransform().SetPosition(settings_.shoulder);
    RopeSolver* solver = hand->AddComponent<RopeSolver>();
    solver->substeps = 6;
    solver->particleCollisions = false;
    solver->collisionMask = kAllLayers & ~(1u << kHandLayer);  // the tip's own pusher is not in its way
    solver->damping = 0.4f;
    solver_ = solver;
    // The solver now holds a pointer to this object; the destructor has to remove the same pair of
    // object and function.
    solver->OnBeginStep().Add(this, &Sandbox::OnBeginStep);
    Rope* rope = hand->AddComponent<Rope>();
    rope->particleCount = settings_.ropeParticles;
    rope->maxParticles = settings_.ropeParticles;
    rope->length = settings_.ropeLength;
    rope->direction = {0, 0, 1};
    // Slightly thinner than the drawn tube: a tube radius of 0.2 would give the rope 0.18.
    rope->radius = settings_.tube.radius * 0.9f;
    rope->particleMass = 0.1f;
    rope->bendStiffness = 0.15f;
    rope->attachment = &shoulder->GetTransform();
    rope_ = rope;
    // The rope's fields and its attachment have to be set before this line, since enabling builds
    // the rope from them. The LateUpdate call at the end of Build needs the built rope too.
    hand->SetActive(true);

    Entity* tube = Entity::Create("RopeTube", Entity::Options{.layer = kHandLayer});
    // No collider goes on this entity: the mesh is only the rope's look, refilled by LateUpdate
    // from the particle positions.
    tubeMesh_ = &tube->AddComponent<MeshFilter>()->OwnMesh();
    tube->AddComponent<MeshRenderer>()->SetSharedMaterial(ropeMat);
    tube_ = tube;

    // The tip model, which also shoves the props: a kinematic sphere that follows the tip.
    Entity* tip =
        Solid("Tip", nullptr, PrimitiveType::Sphere, settings_.shoulder, {0.72f, 0.72f, 0.72f}, tipMat);
    // The same layer that the solver's collision mask leaves out; on another one the rope would
    // collide with the sphere that follows its own tip.
    tip->SetLayer(kHandLayer);
    tip->AddComponent<SphereCollider>();
    Rigidbody* body = tip->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    tip_ = &tip->GetTransform();

    // Top-level entities only: the blocks and props hang under level and props. LoadSounds appends
    // its own root afterwards.
    for (Entity* root : {sun, cam, level, props, shoulder, hand, tube, tip}) roots_.emplace_back(root);
    LoadSounds();
    tubePoints_.reserve(static_cast<size_t>(settings_.ropeParticles));
    // Fills the tube mesh and puts the tip model in place before the first frame. Both arguments
    // are unused there.
    LateUpdate(0, 0);
}

// Clips are found by name among the engine's loaded resources. A missing one costs a warning and
// leaves a null source, which PlayIfLoaded skips, so the sandbox also runs without sounds.
void Sandbox::LoadSounds() {
    const std::string folder = engine_.ContentPath("resources");
    Entity* sounds = Entity::Create("Sounds");
    roots_.emplace_back(sounds);
    auto source = [&](const char* clipName, float volume, bool loop) -> AudioSource* {
        auto* clip = dynamic_cast<AudioClip*>(engine_.Resources().FindAsset(clipName));
        if (!clip) {
            Log::Warning(std::string("Sandbox sounds: no clip \"") + clipName + "\" among the resources of " +
                         folder);
            return nullptr;
        }
        AudioSource* s = Entity::Create(clipName, Entity::Options{.parent = &sounds->GetTransform()})
                             ->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->volume = volume;
        s->loop = loop;
        return s;
    };
    click_ = source("Click", 1.0f, false);
    coinTick_ = source("CoinTick", 0.8f, false);
    success_ = source("SuccessJingle", 1.0f, false);
    ambient_ = source("AmbientLoop", 1.0f, true);
    PlayIfLoaded(ambient_);
}

void Sandbox::PlayIfLoaded(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.Get()) s->Play();
}

// Two lookups lead to the tip: the order names the rope's own particle, and the solver indices say
// where the solver keeps it. If Order()[0] is 3 and SolverIndices()[3] is 7, solver particle 7 is
// read. Without a built rope the result is the zero vector.
Vector3 Sandbox::TipPosition() const {
    const Rope* rope = rope_.Get();
    if (!rope || !rope->IsBuilt() || rope->Order().empty()) return {};
    return rope->RenderablePosition(rope->SolverIndices()[static_cast<size_t>(rope->Order()[0])]);
}

// Meets the pointer's ray with the horizontal plane at the tip's height and returns the unit
// direction from the tip to that point, or zero for no steering. With the ray's origin at y =
// 15.5, direction y = -0.8 and the tip at y = 0.3, t is (0.3 - 15.5) / -0.8 = 19.
Vector3 Sandbox::PointerDirection() const {
    const Camera* camera = Camera::Main();
    if (!camera) return {};
    const Vector3 tip = TipPosition();
    const Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
    // A ray almost level with the plane would divide by nearly zero and put the point far away.
    if (std::fabs(ray.direction.y) < 1e-4f) return {};
    const float t = (tip.y - ray.origin.y) / ray.direction.y;
    // The plane lies behind the ray's origin, so the pointer aims at no point on it.
    if (t <= 0) return {};
    Vector3 toward = ray.GetPoint(t) - tip;
    toward.y = 0;
    // Within a hand's breadth of the tip the direction would flicker; hold still there.
    return toward.Magnitude() < 0.25f ? Vector3() : toward.Normalized();
}

// Reads the input once a frame and keeps it for the solver steps that follow. A held pointer
// overrides the arrow keys even when it yields no direction. Opposite keys cancel out, and two
// keys together are normalised, (1, 0, 1) to about (0.71, 0, 0.71), so diagonals push no harder.
void Sandbox::BeginFrame() {
    Vector3 keys(static_cast<float>(Input::GetKey(Key::Right)) - static_cast<float>(Input::GetKey(Key::Left)),
                 0,
                 static_cast<float>(Input::GetKey(Key::Up)) - static_cast<float>(Input::GetKey(Key::Down)));
    if (Input::GetPointerButton())
        steering_ = PointerDirection();
    else
        steering_ = keys.SqrMagnitude() > 0 ? keys.Normalized() : Vector3();
    lifting_ = Input::GetKey(Key::Space);
    if (Input::GetPointerButtonDown() || Input::GetKeyDown(Key::Space)) PlayIfLoaded(click_);
}

// Uses the unscaled delta, so the limit on ticks holds in real time whatever the time scale. Only
// the change from slow to fast ticks, not the speed itself.
void Sandbox::Update(float, float unscaledDelta) {
    // A prop set moving fast (the tip struck it) ticks like a coin, at most ten times a second.
    tickCooldown_ = std::max(0.0f, tickCooldown_ - unscaledDelta);
    for (Prop& prop : propList_) {
        const Rigidbody* body = prop.body.Get();
        if (!body) continue;
        const bool moving = body->Velocity().Magnitude() > 2.0f;
        if (moving && !prop.moving && tickCooldown_ <= 0) {
            PlayIfLoaded(coinTick_);
            tickCooldown_ = 0.1f;
        }
        // Updated even when the cooldown kept the tick silent, so that prop has to slow down and
        // speed up again before it can tick.
        prop.moving = moving;
    }
    // Plays once per sandbox, because succeeded_ is never reset. The check for an empty list
    // matters: zero moved of zero props would otherwise count as success.
    if (!succeeded_ && !propList_.empty() && PropsMoved() == static_cast<int>(propList_.size())) {
        succeeded_ = true;
        PlayIfLoaded(success_);
    }
}

// Counts props at least one unit from where they were created. Landing straight down stays below
// that: a box made at y = 0.8 comes to rest on the floor with its centre at 0.4, a distance of
// 0.4.
int Sandbox::PropsMoved() const {
    int n = 0;
    for (const Prop& prop : propList_)
        if (const Rigidbody* body = prop.body.Get())
            n += Vector3::Distance(body->GetTransform().Position(), prop.start) >= 1.0f ? 1 : 0;
    return n;
}

// A static function because the solver's event stores a plain function with an object pointer; it
// hands the call on to the instance.
void Sandbox::OnBeginStep(void* self, RopeSolver& solver, float dt) {
    static_cast<Sandbox*>(self)->Push(solver, dt);
}

// Changes the solver's velocities in place at the start of a step, so the step itself carries the
// push along the rope.
void Sandbox::Push(RopeSolver& solver, float dt) {
    const Rope* rope = rope_.Get();
    if (!rope || !rope->IsBuilt()) return;
    auto velocities = solver.Velocities();
    const auto order = rope->Order();
    const auto indices = rope->SolverIndices();
    // Leaves out at least the last particle, the end at the shoulder. An empty order gives -1 and
    // the loop does not run, so the division by pushed never sees zero.
    const int pushed = std::min(settings_.pushedParticles, static_cast<int>(order.size()) - 1);
    for (int k = 0; k < pushed; ++k) {
        // The push fades away from the tip: with four pushed particles the weights are 1, 0.75,
        // 0.5 and 0.25.
        const float weight = 1.0f - static_cast<float>(k) / static_cast<float>(pushed);
        Vector4& v =
            velocities[static_cast<size_t>(indices[static_cast<size_t>(order[static_cast<size_t>(k)])])];
        if (steering_.SqrMagnitude() > 0) {
            // Accelerate along the steering direction until the tip runs at the push speed.
            const float along = v.x * steering_.x + v.z * steering_.z;
            // Only speed along the steering direction is limited. A particle already faster is not
            // braked, and sideways motion is left alone. With a limit of 6 and a speed of 5.9, at
            // most 0.1 is added, so the push does not overshoot.
            if (along < settings_.maxPushSpeed) {
                const float dv =
                    std::min(settings_.pushAcceleration * dt * weight, settings_.maxPushSpeed - along);
                v.x += steering_.x * dv;
                v.z += steering_.z * dv;
            }
        }
        // Sets a lower bound on the upward speed and does not add to it, so holding the key does
        // not build up speed from step to step, and a particle already rising faster keeps its
        // pace.
        if (lifting_) v.y = std::max(v.y, settings_.liftSpeed * weight);
    }
    // The pusher sphere goes where the tip is at the start of the step; the rigid step after the
    // rope's carries the props out of its way.
    if (Transform* tip = tip_.Get())
        if (auto* body = tip->GetEntity().GetComponent<Rigidbody>()) body->MovePosition(TipPosition());
}

// Gathers the particle positions from tip to shoulder, so front() is the tip for the tube, the
// debug ray and the tip model alike. Clearing the list keeps its reserved memory from frame to
// frame.
void Sandbox::LateUpdate(float, float) {
    const Rope* rope = rope_.Get();
    if (!rope || !rope->IsBuilt() || !tubeMesh_) return;
    tubePoints_.clear();
    for (int ropeIndex : rope->Order())
        tubePoints_.push_back(
            rope->RenderablePosition(rope->SolverIndices()[static_cast<size_t>(ropeIndex)]));
    tubeBuilder_.Build(tubePoints_, settings_.tube, *tubeMesh_);
    // The debug view (F3) shows the particle chain, and the push at the tip.
    for (size_t i = 1; i < tubePoints_.size(); ++i)
        DebugLines::DrawLine(tubePoints_[i - 1], tubePoints_[i], Color::White(), 0, false);
    if (!tubePoints_.empty() && steering_.SqrMagnitude() > 0)
        DebugLines::DrawRay(tubePoints_.front(), steering_ * 2.0f, Color::Green(), 0, false);
    if (Transform* tip = tip_.Get()) {
        // The tip model sits at the end of the tube; the kinematic body follows it in the steps.
        if (tip->GetEntity().GetComponent<Rigidbody>() && !tubePoints_.empty())
            tip->SetPosition(tubePoints_.front());
    }
}

// Tests each prop's centre against the floor's rectangle and y = 0, so props resting on the steps
// or the ledge count too, while one that fell below or went over a wall does not.
int Sandbox::PropsOnFloor() const {
    const Transform* props = props_.Get();
    if (!props) return 0;
    int n = 0;
    for (const Transform* t : props->Children()) {
        const Vector3 p = t->Position();
        n += (p.y > 0.0f && std::fabs(p.x) < kFloorHalfWidth && p.z > kFloorNear && p.z < kFloorFar) ? 1 : 0;
    }
    return n;
}

// Works without a rope as well, with zeros for its figures. The total is the number of props
// built, not of those still present. Text beyond the buffer's 255 characters would be cut off.
std::string Sandbox::Summary() const {
    const Vector3 tip = TipPosition();
    const Rope* rope = rope_.Get();
    char line[256];
    std::snprintf(
        line, sizeof line,
        "sandbox: tip ended at (%.3f, %.3f, %.3f); rope %.2f of %.2f m over %d particles; %d of %d props on "
        "the floor, %d moved\n",
        tip.x, tip.y, tip.z, rope ? rope->CurrentLength() : 0.0f, rope ? rope->RestLength() : 0.0f,
        rope ? rope->ActiveParticleCount() : 0, PropsOnFloor(), propCount_, PropsMoved());
    return line;
}

}  // namespace lh::app
