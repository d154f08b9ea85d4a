/*
 * Runs a row of levels unattended through a small state machine that SweepDriver steps once per
 * frame, while SweepPusher moves on physics steps. The two meet in the pass count: the driver
 * reads it to learn when pushing is over and waiting begins. Game events and pool sizes fill the
 * newest LevelResult, so the row for a level must exist before that level starts. StaffSweep owns
 * the driver's entity and turns the collected rows into a verdict and text.
 */
#include "app/StaffSweep.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/core/Time.h"
#include "engine/content/ResourceStore.h"
#include "engine/render/Material.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CrashParticle.h"
#include "game/economy/StaffRewardInfo.h"
#include "game/flow/GameManager.h"
#include "game/flow/GenerationManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsManager.h"

namespace lh::app {

namespace {

// A pass covers 16 units, from -7.5 to 8.5, which takes about 5.3 seconds at a speed of 3.
constexpr float kStartZ = -7.5f;
constexpr float kEndZ = 8.5f;
constexpr float kWinPause = 1.0f;
constexpr float kLow = 0.45f;   // the pusher's centre while it pushes
constexpr float kHigh = 5.0f;   // clear of every tower on the way back
constexpr int kPasses = 3;

// A type that has no pool counts as zero, so the caller can ask before the first object of that
// type was ever used.
size_t ActiveCount(std::type_index type) {
    Pool* pool = PoolsManager::FindPool(type);
    return pool ? pool->ActiveCount() : 0;
}

}  // namespace

/// Moves the pusher on every physics step round a loop: along the table at staff height, up,
/// back over the table, down, and along again, so that staff that jumped it get a second push.
/// Kinematic bodies push what is in their way.
class SweepPusher : public Component {
public:
    // Applies to the leg along the table; the other three legs run at three times this.
    float speed = 3.0f;
    /// Passes along the table finished so far.
    int passes = 0;

protected:
    void OnPhysicsStep() override {
        Rigidbody* body = GetComponent<Rigidbody>();
        if (!body) return;
        static constexpr Vector3 kLoop[] = {
            {0, kLow, kEndZ}, {0, kHigh, kEndZ}, {0, kHigh, kStartZ}, {0, kLow, kStartZ}};
        const Vector3 target = kLoop[next_];
        Vector3 p = GetTransform().Position();
        const Vector3 to = target - p;
        // With speed 3 and a fixed step of 0.02 s, for example, the pushing leg advances 0.06 per
        // step and the other legs 0.18.
        const float step = speed * (next_ == 0 ? 1.0f : 3.0f) * Time::FixedDeltaTime();
        // Landing exactly on the corner prevents overshoot and keeps a zero-length direction from
        // being normalised. A pass counts on reaching the far edge, before the trip back, so the
        // third pass ends there and not at the start.
        if (to.Magnitude() <= step) {
            p = target;
            if (next_ == 0) ++passes;
            next_ = (next_ + 1) % 4;
        } else {
            p = p + to.Normalized() * step;
        }
        body->MovePosition(p);
    }

private:
    // Index of the corner being headed for. Zero is the far low corner, which matches MakePusher
    // placing the body at the near low one.
    int next_ = 0;
};

// Phases go Waiting, Sweeping, then Won, with Settling in between when the passes run out before
// the win. Won leads back to Waiting until enough levels are recorded.
class SweepDriver : public Component {
public:
    struct LevelResult {
        int level = 0;
        int staff = 0;
        int destroyed = 0;
        int coinsPaid = 0;
        int balance = 0;
        int popUps = 0;
        int bursts = 0;
        // A count and not a flag, because Succeeded() demands exactly one announcement per level.
        int succeeded = 0;
        bool cleared = false;
    };

    StaffSweepSettings settings;
    std::vector<LevelResult> results;
    // Stops the per-frame work, pool counting included. The event handlers stay subscribed until
    // OnDestroy, so they can still change the last row.
    bool done = false;

    void OnStaffDestroyed() { ++Current().destroyed; }
    void OnCoinsChanged() {
        // Overwrites instead of adding, since the manager already keeps the running total for the
        // level.
        if (CoinsManager* coins = CoinsManager::GetInstance()) Current().coinsPaid = coins->GetCoinsCountOnLevel();
    }
    void OnGameSucceed() { ++Current().succeeded; }

protected:
    void OnCreate() override {
        Events::StaffDestroyed.Subscribe(this, &SweepDriver::OnStaffDestroyed);
        Events::CoinsCountChanged.Subscribe(this, &SweepDriver::OnCoinsChanged);
        Events::GameSucceed.Subscribe(this, &SweepDriver::OnGameSucceed);
    }
    void OnDestroy() override {
        Events::StaffDestroyed.Unsubscribe(this, &SweepDriver::OnStaffDestroyed);
        Events::CoinsCountChanged.Unsubscribe(this, &SweepDriver::OnCoinsChanged);
        Events::GameSucceed.Unsubscribe(this, &SweepDriver::OnGameSucceed);
        // The pusher is a separate entity with no parent, so destroying the driver's entity would
        // leave it behind.
        if (Entity* p = pusher_.Get()) World::Destroy(p);
    }

    void OnFrame() override {
        if (done) return;
        // Runs ahead of the phase switch so that a rise seen in the frame a new level begins is
        // credited to the row before it.
        CountPooled();
        switch (phase_) {
            case Phase::Waiting: return Begin();
            case Phase::Sweeping:
                // The win is tested before the pass count, so a level won in the frame the last
                // pass ends goes straight to Won.
                if (GameManager::IsGameSucceed()) return Won();
                if (PusherPasses() >= kPasses) {
                    // The pusher is not stopped here; it keeps circling while the level settles.
                    phase_ = Phase::Settling;
                    clock_ = 0.0f;
                }
                return;
            case Phase::Settling:
                if (GameManager::IsGameSucceed()) return Won();
                clock_ += Time::DeltaTime();
                if (clock_ > settings.settleSeconds) Finish();
                return;
            case Phase::Won:
                clock_ += Time::DeltaTime();
                if (clock_ < kWinPause) return;
                // With levels = 3, the third win leaves three rows and ends the run; after the
                // first two the next level is requested.
                if (static_cast<int>(results.size()) >= settings.levels) return Finish();
                // The next-level path, as the success screen's next control takes it.
                Events::ResetAvailable.Call();
                Events::RequestReset.Call();
                phase_ = Phase::Waiting;
                return;
        }
    }

private:
    enum class Phase { Waiting, Sweeping, Settling, Won };

    LevelResult& Current() {
        // Calling back() on an empty vector is undefined, so an event raised before the first
        // level gets a blank row.
        if (results.empty()) results.emplace_back();
        return results.back();
    }

    void Begin() {
        GenerationManager* generation = GenerationManager::GetInstance();
        Level* level = generation ? generation->GetSpawnedLevel() : nullptr;
        // Until the reset has built a fresh level: the first one after the scene loads, the next
        // one after the splash has covered the view.
        if (!level || level == lastLevel_.Get() || GameManager::IsGameStarted()) return;
        lastLevel_ = level;
        LevelResult r;
        r.level = LevelsManager::GetLevel();
        r.staff = level->GetStartStaffCount();
        // Must come before the start request, so that anything announced during the start lands in
        // this level's row.
        results.push_back(r);
        Events::RequestGameStart.Call();
        MakePusher();
        phase_ = Phase::Sweeping;
    }

    void Won() {
        LevelResult& r = Current();
        r.cleared = true;
        if (CoinsManager* coins = CoinsManager::GetInstance()) r.balance = coins->GetCoinsCount();
        phase_ = Phase::Won;
        clock_ = 0.0f;
    }

    // Reached after the last win or when settling times out. In the second case cleared stays
    // false, which is what marks the level as failed.
    void Finish() {
        if (CoinsManager* coins = CoinsManager::GetInstance()) Current().balance = coins->GetCoinsCount();
        done = true;
    }

    void CountPooled() {
        const size_t popUps = ActiveCount(typeid(StaffRewardInfo));
        const size_t bursts = ActiveCount(typeid(CrashParticle));
        if (!results.empty()) {
            // Adds up rises between frames: active counts of 2, 5, 4, 6 add 3, 0 and 2. Comparing
            // first also keeps the unsigned subtraction from wrapping.
            if (popUps > lastPopUps_) Current().popUps += static_cast<int>(popUps - lastPopUps_);
            if (bursts > lastBursts_) Current().bursts += static_cast<int>(bursts - lastBursts_);
        }
        // Updated even without a row, so objects already active before the first level are not
        // credited to it.
        lastPopUps_ = popUps;
        lastBursts_ = bursts;
    }

    int PusherPasses() const {
        const Entity* p = pusher_.Get();
        const SweepPusher* pusher = p ? p->GetComponent<SweepPusher>() : nullptr;
        // A missing pusher reports all passes done, which moves the sweep on to Settling instead
        // of leaving it stuck.
        return pusher ? pusher->passes : kPasses;
    }

    void MakePusher() {
        if (Entity* old = pusher_.Get()) World::Destroy(old);
        Entity* p = Entity::Create("SweepPusher");
        p->GetTransform().SetPosition({0.0f, kLow, kStartZ});
        p->GetTransform().SetLocalScale({9.0f, 0.8f, 0.5f});
        p->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
        MeshRenderer* renderer = p->AddComponent<MeshRenderer>();
        // The cast yields null for an asset of another type, and the pusher then goes without this
        // material; the sweep itself does not depend on it.
        if (auto* material = dynamic_cast<Material*>(ResourceStore::Main()->FindAsset("M.Pusher")))
            renderer->SetSharedMaterial(material);
        p->AddComponent<BoxCollider>();
        Rigidbody* body = p->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        p->AddComponent<SweepPusher>()->speed = settings.speed;
        pusher_ = p;
    }

    Phase phase_ = Phase::Waiting;
    // Shared by Settling and Won, and set to zero on entry to each.
    float clock_ = 0.0f;
    size_t lastPopUps_ = 0;
    size_t lastBursts_ = 0;
    Ref<Entity> pusher_;
    Ref<Level> lastLevel_;
};

StaffSweep::StaffSweep(Engine& /*engine*/, StaffSweepSettings settings) {
    Entity* e = Entity::Create("StaffSweep");
    driver_ = e->AddComponent<SweepDriver>();
    driver_->settings = settings;
    object_ = e;
}

StaffSweep::~StaffSweep() {
    if (Entity* e = object_.Get()) World::Destroy(e);
}

// The object is tested first because driver_ is a plain pointer that dangles once the entity is
// gone. A vanished object counts as done, so a caller waiting on this can stop.
bool StaffSweep::Done() const { return object_.Get() == nullptr || driver_->done; }

bool StaffSweep::Succeeded() const {
    if (!object_.Get() || driver_->results.empty()) return false;
    // Stopping early fails the run even if the rows so far were cleared: two good rows out of
    // three levels are not enough.
    if (static_cast<int>(driver_->results.size()) < driver_->settings.levels) return false;
    for (const SweepDriver::LevelResult& r : driver_->results)
        if (!r.cleared || r.succeeded != 1) return false;
    return true;
}

std::string StaffSweep::Summary() const {
    if (!object_.Get()) return "sweep: the sweep object is gone\n";
    std::string out;
    char line[256];
    for (const SweepDriver::LevelResult& r : driver_->results) {
        std::snprintf(line, sizeof line,
                      "sweep: level %d %s: %d of %d staff destroyed, %d coins paid (balance %d), %d pop-ups, "
                      "%d particle bursts, GameSucceed raised %d time(s)\n",
                      r.level, r.cleared ? "cleared" : "NOT cleared", r.destroyed, r.staff, r.coinsPaid, r.balance,
                      r.popUps, r.bursts, r.succeeded);
        out += line;
    }
    out += Succeeded() ? "sweep: ok\n" : "sweep: FAILED\n";
    return out;
}

}  // namespace lh::app
