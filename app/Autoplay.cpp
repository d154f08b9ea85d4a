#include "app/Autoplay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/Events.h"
#include "engine/ui/Canvas.h"
#include "framework/core/FixedJoystick.h"
#include "framework/core/FollowJoystick.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CrusherUpgradeManager.h"
#include "game/economy/HandLengthUpgradeManager.h"
#include "game/economy/TimeUpgradeManager.h"
#include "game/economy/Staff.h"
#include "game/flow/GameManager.h"
#include "game/flow/GenerationManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/PlayerManager.h"
#include "game/hand/Hand.h"
#include "game/screens/CrusherUpgradeButton.h"
#include "game/screens/HandLengthUpgradeButton.h"
#include "game/screens/TimeUpgradeButton.h"

namespace lh::app {

namespace {
constexpr int kDown = 0, kMove = 1, kUp = 2;
// Finger travel for a full stick, as a share of the screen width, when the control's own radius is
// not known.
constexpr float kStickShare = 0.13f;
// Frames a person waits on a screen before tapping on.
constexpr int kStartDelayFrames = 40;
constexpr int kOverDelayFrames = 90;
// How long a person looks for a control before doing without it.
constexpr int kScreenPatienceFrames = 180;

Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}
}  // namespace

Autoplay::Autoplay(Engine& engine, AutoplaySettings settings)
    : engine_(engine), settings_(settings), random_(settings.seed) {
    engine_.AddSystem(this);
    Events::GameStarted.Subscribe(this, &Autoplay::OnGameStarted);
    Events::GameSucceed.Subscribe(this, &Autoplay::OnGameSucceed);
    Events::GameLosed.Subscribe(this, &Autoplay::OnGameLosed);
    Events::StaffDestroyed.Subscribe(this, &Autoplay::OnStaffDestroyed);
    cooldown_.reserve(64);
    staff_.reserve(128);
    startDelayFrames_ = kStartDelayFrames + random_.Range(0, 24);
}

Autoplay::~Autoplay() {
    Events::GameStarted.Unsubscribe(this, &Autoplay::OnGameStarted);
    Events::GameSucceed.Unsubscribe(this, &Autoplay::OnGameSucceed);
    Events::GameLosed.Unsubscribe(this, &Autoplay::OnGameLosed);
    Events::StaffDestroyed.Unsubscribe(this, &Autoplay::OnStaffDestroyed);
    engine_.RemoveSystem(this);
}

bool Autoplay::Done() const {
    if (settings_.attempts <= 0) return false;
    int finished = 0;
    for (const AutoplayAttempt& a : attempts_) finished += a.result != "unfinished" ? 1 : 0;
    return finished >= settings_.attempts && phase_ != Phase::Playing;
}

int Autoplay::CompletedCount() const {
    return static_cast<int>(std::count_if(attempts_.begin(), attempts_.end(),
                                          [](const AutoplayAttempt& a) { return a.result == "complete"; }));
}

void Autoplay::OnGameStarted() {
    AutoplayAttempt a;
    a.level = LevelsManager::GetLevel();
    if (const CoinsManager* coins = CoinsManager::GetInstance()) a.coinsBefore = a.coinsAfter = coins->GetCoinsCount();
    const KeyValueStore& store = KeyValueStore::Main();
    a.handLengthLevel = store.GetInt("u.l", 1);
    a.timeLevel = store.GetInt("u.t", 1);
    a.crusherLevel = store.GetInt("u.c", 1);
    attempts_.push_back(a);
    attemptOpen_ = true;
    attemptStart_ = Time::SinceStart();
    phase_ = Phase::Playing;
    plan_ = {};
    cooldown_.clear();
    // This attempt's person: how far off their aim is and how long they push without headway
    // before trying another way.
    aimError_ = random_.Range(0.05f, 0.25f);
    stuckAfter_ = random_.Range(1.2f, 1.8f);
    planInterval_ = random_.Range(22, 39);
    planFrames_ = 0;
    escapeFrames_ = 0;
    headwayAt_ = attemptStart_;
    if (const PlayerManager* player = PlayerManager::GetInstance())
        if (const Hand* hand = player->GetPlayer()) headwayPos_ = hand->GetHandEndPosition();
    // The level's staff, looked up once per attempt: the search is not for every frame.
    staff_.clear();
    for (Staff* s : engine_.GetWorld().FindAll<Staff>()) staff_.emplace_back(s);
    // The on-screen control the finger goes to, and how far its stick travels.
    fixedJoystick_ = engine_.GetWorld().FindFirst<FixedJoystick>();
    followJoystick_ = engine_.GetWorld().FindFirst<FollowJoystick>();
}

void Autoplay::OnStaffDestroyed() {
    if (attemptOpen_) ++attempts_.back().staffDestroyed;
}

void Autoplay::OnGameSucceed() { Finish("complete"); }
void Autoplay::OnGameLosed() { Finish("fail"); }

void Autoplay::Finish(const char* result) {
    if (!attemptOpen_) return;
    AutoplayAttempt& a = attempts_.back();
    a.result = result;
    a.seconds = Time::SinceStart() - attemptStart_;
    if (const CoinsManager* coins = CoinsManager::GetInstance()) {
        a.coinsAfter = coins->GetCoinsCount();
        a.score = coins->GetCoinsCountOnLevel();
    }
    if (const GenerationManager* g = GenerationManager::GetInstance())
        if (const Level* level = g->GetSpawnedLevel()) a.staffStanding = level->GetStaffCount();
    attemptOpen_ = false;
    phase_ = Phase::Over;
    overFrames_ = 0;
    LetGo();
    Key(false);
}

void Autoplay::Update(float scaledDelta, float) {
    if (tapFrames_ > 0 && --tapFrames_ == 6) Queue(kUp, tapAt_);  // a tap lasts a frame or two
    if (attemptOpen_) {
        AutoplayAttempt& a = attempts_.back();
        a.seconds = Time::SinceStart() - attemptStart_;
        if (const CoinsManager* coins = CoinsManager::GetInstance()) {
            a.coinsAfter = coins->GetCoinsCount();
            a.score = coins->GetCoinsCountOnLevel();
        }
        if (const GenerationManager* g = GenerationManager::GetInstance())
            if (const Level* level = g->GetSpawnedLevel()) a.staffStanding = level->GetStaffCount();
    }
    switch (phase_) {
        case Phase::WaitLevel:
            WaitForLevel();
            break;
        case Phase::Playing:
            Play(scaledDelta);
            break;
        case Phase::Over:
            // A person reads the result, then taps next (or replay).
            if (++overFrames_ >= kOverDelayFrames && !Done()) {
                // The result screen's next (or replay) control; without screens, what it raises.
                const bool tapped = TapIfShown("NextButton") || TapIfShown("LoseReplayButton");
                if (!tapped && overFrames_ < kOverDelayFrames + kScreenPatienceFrames) break;
                if (!tapped) {
                    Events::ResetAvailable.Call();
                    Events::RequestReset.Call();
                }
                phase_ = Phase::WaitLevel;
                waitFrames_ = 0;
                startDelayFrames_ = kStartDelayFrames + random_.Range(0, 24);
            }
            break;
    }
}

void Autoplay::WaitForLevel() {
    const GenerationManager* g = GenerationManager::GetInstance();
    const PlayerManager* player = PlayerManager::GetInstance();
    const bool ready = g && g->GetSpawnedLevel() && player && player->GetPlayer() && !GameManager::IsGameStarted();
    waitFrames_ = ready ? waitFrames_ + 1 : 0;
    if (waitFrames_ < startDelayFrames_ || tapFrames_ > 0) return;
    // One purchase at a time, as a person taps and watches the price change.
    if (settings_.buys && BuyUpgrade()) return;
    if (TapIfShown("PlayButton")) return;
    if (waitFrames_ >= kStartDelayFrames + kScreenPatienceFrames) {
        // No start screen to tap: what its play control raises.
        Events::RequestGameStart.Call();
        waitFrames_ = 0;
    }
}

namespace {
template <class Manager>
bool Cheaper(const Manager* manager, int& bestPrice) {
    if (!manager || !manager->IsUpgradeAvailable() || manager->GetPrice() >= bestPrice) return false;
    bestPrice = manager->GetPrice();
    return true;
}
}  // namespace

bool Autoplay::BuyUpgrade() {
    // The cheapest upgrade the coins allow: through its button on the start screen when there is
    // one, else through its manager as the button would.
    int best = 1 << 30;
    int which = -1;
    if (Cheaper(HandLengthUpgradeManager::GetInstance(), best)) which = 0;
    if (Cheaper(TimeUpgradeManager::GetInstance(), best)) which = 1;
    if (Cheaper(CrusherUpgradeManager::GetInstance(), best)) which = 2;
    if (which < 0) return false;
    World& world = engine_.GetWorld();
    Component* button = which == 0 ? static_cast<Component*>(world.FindFirst<HandLengthUpgradeButton>())
                        : which == 1 ? static_cast<Component*>(world.FindFirst<TimeUpgradeButton>())
                                     : static_cast<Component*>(world.FindFirst<CrusherUpgradeButton>());
    if (button && Tap(button->GetEntity())) return true;
    // A button that is there but not showing yet is waited for, a while.
    if (button && waitFrames_ < kStartDelayFrames + kScreenPatienceFrames) return true;
    if (which == 0) HandLengthUpgradeManager::GetInstance()->TryUpgrade();
    if (which == 1) TimeUpgradeManager::GetInstance()->TryUpgrade();
    if (which == 2) CrusherUpgradeManager::GetInstance()->TryUpgrade();
    tapFrames_ = 6;
    return true;
}

bool Autoplay::TapIfShown(const char* name) {
    Entity* e = engine_.GetWorld().FindEntity(name);
    return e && Tap(*e);
}

bool Autoplay::Tap(Entity& target) {
    if (!target.ActiveInHierarchy() || fingerDown_) return false;
    const RectTransform* rect = target.GetRectTransform();
    if (!rect) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Vector2 at((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    // Only what shows there takes the tap: a button still fading in behind another does not.
    const Graphic* top = engine_.UiEvents().RaycastTop(at);
    bool hit = false;
    for (const Transform* t = top ? &top->GetTransform() : nullptr; t && !hit; t = t->Parent())
        hit = &t->GetEntity() == &target;
    if (!hit) return false;
    Queue(kDown, at);
    tapAt_ = at;
    tapFrames_ = 8;
    return true;
}

float Autoplay::EdgeDistance(const Vector3& from, const Vector3& dir, float limit, float* wallAt) const {
    // Walk outwards from the staff until no level surface is under the walk: the table's edge. A
    // surface well above the one the walk started on is a rail or a wall the staff has to go over.
    const LayerMask level = 1u << Layers::NameToLayer("Level");
    RaycastHit hit;
    float floor = 1e9f;
    if (wallAt) *wallAt = -1.0f;
    for (float d = 0.25f; d < limit; d += 0.25f) {
        const Vector3 p = from + dir * d + Vector3(0, 1.0f, 0);
        if (!PhysicsWorld::Current().Raycast(p, Vector3::Down(), hit, 2.0f, level, QueryTriggerInteraction::Ignore))
            return d;
        floor = std::min(floor, hit.point.y);
        if (wallAt && *wallAt < 0.0f && hit.point.y > floor + 0.15f) *wallAt = d;
    }
    return limit;
}

bool Autoplay::ChooseTarget() {
    const PlayerManager* player = PlayerManager::GetInstance();
    const Hand* hand = player ? player->GetPlayer() : nullptr;
    if (!hand) return false;
    const Vector3 tip = hand->GetHandEndPosition();
    const Vector3 shoulder = hand->startHandPoint.Get() ? hand->startHandPoint.Get()->Position() : tip;
    const double now = Time::SinceStart();
    float best = 1e9f;
    float current = 1e9f;
    Plan chosen;
    // Along the table's axes only: diagonal pushes measured worse on most levels (they aim staff
    // into corners, where the tip cannot follow).
    const Vector3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Ref<Staff>& candidate : staff_) {
        Staff* s = candidate.Get();
        if (!s) continue;  // destroyed
        const Vector3 p = s->GetTransform().Position();
        if (p.y < -0.3f) continue;  // already falling
        bool cooling = false;
        for (const auto& [ref, until] : cooldown_) cooling |= ref.Get() == s && until > now;
        for (const Vector3& d : dirs) {
            const float edge = EdgeDistance(Flat(p), d, 14.0f);
            const Vector3 approach = p - d * 1.1f;
            // Pushing towards the shoulder drags the whole hand back along itself: avoid it.
            // and towards the near edge the hand itself slides off the table after the staff.
            const float towardsShoulder =
                (Vector3::Dot(d, Flat(shoulder - p).Normalized()) > 0.7f || Vector3::Dot(d, Flat(p - shoulder)) < -1.0f)
                    ? 8.0f
                    : 0.0f;
            const float fromShoulder = Vector3::Distance(Flat(approach), Flat(shoulder));
            const float reach = fromShoulder > hand->maxLength - 0.4f ? 40.0f : 0.0f;
            // Closer in than the rope's shortest the slack bunches up and throws the tip about,
            // over the near edge at worst: such staff wait until the far ones are done.
            const float close = fromShoulder < hand->GetHandMinLength() - 1.5f ? 6.0f : 0.0f;
            // The level's clearing rule lets small and huge staff stand but at most one large and two
            // medium ones: those come first.
            const float rule = s->reward >= 20 && s->reward < 30 ? -4.0f : (s->reward >= 10 && s->reward < 20 ? -2.0f : 0.0f);
            const float cost = Vector3::Distance(Flat(tip), Flat(approach)) + 1.6f * edge + towardsShoulder + reach + close + rule +
                               (cooling ? 30.0f : 0.0f) + random_.Range(0.0f, 0.2f);
            if (s == plan_.staff.Get() && d == plan_.push) current = cost;
            if (cost < best) {
                best = cost;
                chosen.staff = s;
                chosen.push = d;
            }
        }
    }
    if (!chosen.staff.Get()) return false;
    // A person keeps at the staff they are after unless another is clearly easier.
    if (plan_.staff.Get() && current < 1e8f && best > current * 0.7f) return true;
    if (plan_.staff.Get() != chosen.staff.Get()) {
        lastStaffPos_ = chosen.staff.Get()->GetTransform().Position();
        lastProgress_ = now;
    }
    if (plan_.staff.Get() == chosen.staff.Get() && plan_.push == chosen.push) {
        chosen.aimSide = plan_.aimSide;
        chosen.aimBack = plan_.aimBack;
    } else {
        chosen.aimSide = random_.Range(-aimError_, aimError_);
        chosen.aimBack = 1.1f + random_.Range(-aimError_, aimError_);
    }
    plan_ = chosen;
    return true;
}

Vector3 Autoplay::SteerTowards(const Vector3& tip, const Plan& plan) const {
    const Vector3 s = Flat(plan.staff.Get()->GetTransform().Position());
    const Vector3 t = Flat(tip);
    const Vector3 d = plan.push;
    const Vector3 side(-d.z, 0, d.x);
    const float behind = Vector3::Dot(t - s, d);    // negative: on the side we push from
    const float lateral = Vector3::Dot(t - s, side) - plan.aimSide;
    if (behind < -0.3f && std::fabs(lateral) < 0.45f) {
        // Lined up: push through, correcting towards the line.
        return (d - side * (lateral * 1.5f)).Normalized();
    }
    const Vector3 approach = s - d * plan.aimBack + side * plan.aimSide;
    if (behind > -0.6f) {
        // On the wrong side or level with it: go round, keeping clear of the staff.
        const float sign = lateral >= 0.0f ? 1.0f : -1.0f;
        const Vector3 around = s + side * (sign * 1.3f) - d * 0.8f;
        return (around - t).Normalized();
    }
    return (approach - t).Normalized();
}

void Autoplay::Play(float dt) {
    const PlayerManager* player = PlayerManager::GetInstance();
    const Hand* hand = player ? player->GetPlayer() : nullptr;
    if (!hand || dt <= 0.0f) return;
    if (releaseFrames_ > 0) {
        --releaseFrames_;
        return;
    }
    const Vector3 tip = hand->GetHandEndPosition();
    const double now = Time::SinceStart();
    Vector3 centre;
    if (const GenerationManager* g = GenerationManager::GetInstance())
        if (const Level* level = g->GetSpawnedLevel()) centre = Flat(level->GetTransform().Position());
    const Transform* shoulderPoint = hand->startHandPoint.Get();
    const Vector3 shoulder = shoulderPoint ? Flat(shoulderPoint->Position()) : centre;
    // A tip that has dropped off the table hangs below its top, or swings under it; steering at
    // the staff only presses it into the table. A person pulls it back in and lifts it first.
    if (escapeFrames_ == 0 && releaseFrames_ == 0 && tip.y < -0.6f) StartEscape(tip, centre, Flat(shoulder - centre).Normalized());
    if (escapeFrames_ > 0) {
        // Backing off, sideways, with the tip lifted so that it comes up over what held it.
        --escapeFrames_;
        Key(true);
        if (tip.y < -0.15f) {
            // Below the top: towards the shoulder, which reels the rope in, and out past the near
            // edge, until the tip is up again.
            const Vector3 in = Flat(shoulder - tip);
            const Vector3 out = Flat(shoulder - centre).Normalized();
            escapeDir_ = (in.Magnitude() > 0.3f ? in.Normalized() + out * 0.5f : out).Normalized();
            escapeFrames_ = std::max(escapeFrames_, 2);
            if (++escapeBelow_ > 240) escapeFrames_ = 0;  // still down after four seconds: try the table again
        }
        FingerTo(escapeDir_);
        if (escapeFrames_ == 0) {
            Key(false);
            plan_ = {};
            headwayPos_ = tip;
            headwayAt_ = now;
        }
        return;
    }
    if (Vector3::Distance(tip, headwayPos_) > 0.5f) {
        headwayPos_ = tip;
        headwayAt_ = now;
    } else if (now - headwayAt_ > stuckAfter_) {
        StartEscape(tip, centre, Flat(shoulder - centre).Normalized());
        return;
    }
    if (!plan_.staff.Get() || ++planFrames_ >= planInterval_) {
        planFrames_ = 0;
        planInterval_ = random_.Range(22, 39);
        if (!ChooseTarget()) {
            LetGo();
            return;
        }
    }
    const Vector3 staffPos = plan_.staff.Get()->GetTransform().Position();
    if (Vector3::Distance(staffPos, lastStaffPos_) > 0.15f) {
        lastStaffPos_ = staffPos;
        lastProgress_ = now;
    }
    // Stuck on this staff: let go, leave it for a while, grab again.
    if (now - lastProgress_ > 4.0) {
        cooldown_.emplace_back(plan_.staff, now + 6.0);
        LetGo();
        Key(false);
        releaseFrames_ = 20;
        lastProgress_ = now;
        plan_ = {};
        return;
    }
    // A tip that hardly moves while pushed is against something it cannot push: lift it over.
    const float speed = Vector3::Distance(Flat(tip), Flat(lastTipPos_)) / dt;
    lastTipPos_ = tip;
    slowFrames_ = speed < 0.4f ? slowFrames_ + 1 : 0;
    if (slowFrames_ > 25 && liftFrames_ == 0 && tip.y < 0.5f) {
        liftFrames_ = 8;
        slowFrames_ = 0;
    }
    if (liftFrames_ > 0) --liftFrames_;
    Vector3 steer = SteerTowards(tip, plan_);
    // A taut rope only swings: lean outwards as well so that it grows towards where it is sent.
    if (const Transform* sh = hand->startHandPoint.Get()) {
        const Vector3 outward = Flat(tip - sh->Position()).Normalized();
        const float slack = hand->GetHandRestLength() - hand->GetDistanceToHandEnd();
        if (slack < 0.6f && Vector3::Dot(steer, outward) < 0.6f && Vector3::Dot(steer, outward) > -0.5f)
            steer = (steer + outward * 0.9f).Normalized();
    }
    // The near edge runs just past the shoulder: a tip that goes over it hangs from the shoulder
    // and cannot be lifted back, so near it a person steers along it or away, never towards it.
    const Vector3 nearDir = Flat(shoulder - centre).Normalized();
    const float towardsNear = Vector3::Dot(steer, nearDir);
    if (towardsNear > 0.0f && tip.y > -0.15f && EdgeDistance(Flat(tip), nearDir, 1.6f) < 1.5f) {
        steer = steer - nearDir * (towardsNear * 1.3f);
        steer = steer.SqrMagnitude() > 1e-4f ? steer.Normalized() : -nearDir;
    }
    const bool offTable = tip.y < -0.15f;
    float wallAhead = -1.0f;
    const float edgeAhead = EdgeDistance(Flat(tip), steer, 0.9f, &wallAhead);
    // At a rail with the staff against it a person lifts and keeps pushing, to tip it over the top.
    const bool overRail = wallAhead >= 0.0f && !offTable && tip.y < 0.9f;
    if (overRail) liftFrames_ = std::max(liftFrames_, 2);
    if (offTable || (!overRail && edgeAhead < 0.7f)) {
        // Never over the edge after the staff: back to the middle, lifting the tip onto the table.
        steer = (centre - Flat(tip)).Normalized();
        if (offTable) liftFrames_ = std::max(liftFrames_, 2);
        // Right at the edge a person lets go first, so that the hand stops where it is.
        if (!offTable && EdgeDistance(Flat(tip), Flat(tip - centre).Normalized(), 0.8f) < 0.6f && releaseFrames_ == 0 &&
            fingerDown_) {
            LetGo();
            releaseFrames_ = 6;
            return;
        }
    }
    Key(liftFrames_ > 0);
    lastSteer_ = steer;
    FingerTo(steer);
}

void Autoplay::StartEscape(const Vector3& tip, const Vector3& centre, const Vector3& nearDir) {
    // Away from where the finger was pushing without headway, turned to one side: straight back
    // would only lay the rope down where it lay. Below the table top that is away from its face.
    Vector3 back = -lastSteer_;
    if (tip.y < -0.15f) back = Flat(tip - centre);
    if (back.SqrMagnitude() < 1e-6f) back = Vector3(0, 0, -1);
    back = back.Normalized();
    const float angle = random_.Range(0.6f, 1.2f) * (random_.Value() < 0.5f ? -1.0f : 1.0f);
    const float c = std::cos(angle), sn = std::sin(angle);
    escapeDir_ = Vector3(back.x * c - back.z * sn, 0.0f, back.x * sn + back.z * c);
    // On the table, never back off over the near edge: it runs just past the shoulder.
    const float towardsNear = Vector3::Dot(escapeDir_, nearDir);
    if (tip.y >= -0.15f && towardsNear > 0.0f) escapeDir_ = (escapeDir_ - nearDir * (2.0f * towardsNear)).Normalized();
    escapeFrames_ = random_.Range(30, 50);
    escapeBelow_ = 0;
    // Let go first, as a person does, so that the hand stops pressing.
    LetGo();
    Key(false);
    releaseFrames_ = random_.Range(6, 12);
    liftFrames_ = 0;
    slowFrames_ = 0;
}

void Autoplay::FingerTo(Vector3 dir) {
    // The thumb rests low in the middle of a portrait screen.
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    fingerOrigin_ = {0.5f * w, 0.3f * h};
    // A person pushes the stick to the rim of the ring they see, and no further.
    float reach = kStickShare * w;
    if (const FixedJoystick* fixed = fixedJoystick_.Get()) {
        if (const Canvas* canvas = fixed->GetComponentInParent<Canvas>()) reach = fixed->maxValueInRect * canvas->ScaleFactor();
    } else if (const FollowJoystick* follow = followJoystick_.Get()) {
        reach = follow->maxValueInPixels;
    }
    const Vector2 offset = Vector2(dir.x, dir.z) * (reach * 0.999f);
    if (!fingerDown_) {
        // Down alone in its frame: a move in the same frame would count as where the finger landed.
        Queue(kDown, fingerOrigin_);
        fingerDown_ = true;
        return;
    }
    Queue(kMove, fingerOrigin_ + offset);
}

void Autoplay::LetGo() {
    if (!fingerDown_) return;
    Queue(kUp, fingerOrigin_);
    fingerDown_ = false;
}

void Autoplay::Key(bool down) {
    if (down == keyDown_) return;
    keyDown_ = down;
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = lh::Key::Space;
    engine_.GetInputPump().Queue(e);
}

void Autoplay::Queue(int type, Vector2 screen) {
    InputEvent e;
    e.type = type == kDown ? InputEventType::Down : (type == kMove ? InputEventType::Move : InputEventType::Up);
    e.position = Input::ScreenToWindow(screen);
    engine_.GetInputPump().Queue(e);
}

std::string Autoplay::Summary() const {
    std::string out;
    char line[256];
    for (size_t i = 0; i < attempts_.size(); ++i) {
        const AutoplayAttempt& a = attempts_[i];
        std::snprintf(line, sizeof line,
                      "autoplay: attempt %zu, level %d: %s in %.1f s, %d staff destroyed, %d standing, coins %d -> %d\n",
                      i + 1, a.level, a.result.c_str(), a.seconds, a.staffDestroyed, a.staffStanding, a.coinsBefore,
                      a.coinsAfter);
        out += line;
    }
    std::snprintf(line, sizeof line, "autoplay: %d of %zu attempts complete\n", CompletedCount(), attempts_.size());
    return out + line;
}

std::string Autoplay::ReportJson() const {
    nlohmann::json attempts = nlohmann::json::array();
    int complete = 0, fail = 0, unfinished = 0, destroyed = 0, score = 0;
    double seconds = 0;
    for (const AutoplayAttempt& a : attempts_) {
        attempts.push_back({{"level", a.level},
                            {"result", a.result},
                            {"score", a.score},
                            {"seconds", a.seconds},
                            {"staffDestroyed", a.staffDestroyed},
                            {"staffStanding", a.staffStanding},
                            {"coinsBefore", a.coinsBefore},
                            {"coinsAfter", a.coinsAfter},
                            {"upgrades", {{"handLength", a.handLengthLevel}, {"time", a.timeLevel}, {"crusher", a.crusherLevel}}}});
        complete += a.result == "complete";
        fail += a.result == "fail";
        unfinished += a.result == "unfinished";
        destroyed += a.staffDestroyed;
        score += a.score;
        seconds += a.seconds;
    }
    nlohmann::json report = {{"seed", settings_.seed},
                             {"attempts", attempts},
                             {"totals",
                              {{"attempts", attempts_.size()},
                               {"complete", complete},
                               {"fail", fail},
                               {"unfinished", unfinished},
                               {"score", score},
                               {"staffDestroyed", destroyed},
                               {"seconds", seconds}}}};
    return report.dump(1) + "\n";
}

}  // namespace lh::app
