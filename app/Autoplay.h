#pragma once
// The autoplay bot: plays the game scene as a person would. It raises what the screens'
// controls raise (start; next or replay once an attempt is over) and steers with a simulated
// finger on the on-screen joystick — finger down, drags, finger up through the raw input — never
// by writing the hand's or the game's fields. Each attempt it aims the tip at the staff that is
// cheapest to reach, comes at it from the far side and pushes it towards the nearest edge of the
// table (the triggers lie below), lifts over what it cannot push, and lets go and re-grabs when
// stuck: on a staff that will not move, or with the tip making no headway (lying below the table
// top against a face, say), when it backs off sideways with the tip lifted and comes again.
// The seed stands for the person: each attempt draws how long they wait before starting, how
// far off their aim is and how often they look again, from the bot's own generator, so a report
// over seeds measures how robust a level is, and a run is the same for the same seed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/loop/EngineSystem.h"
#include "engine/scene/Ref.h"
#include "framework/core/FixedJoystick.h"
#include "framework/core/FollowJoystick.h"

namespace lh {
class Engine;
class Entity;
class FixedJoystick;
class FollowJoystick;
class Staff;
}  // namespace lh

namespace lh::app {

struct AutoplaySettings {
    uint64_t seed = 1;
    /// Stop after this many attempts (0: never by count).
    int attempts = 0;
    /// Buy what the coins allow before each attempt.
    bool buys = false;
};

struct AutoplayAttempt {
    int level = 0;  ///< displayed, 1-based
    std::string result = "unfinished";
    int score = 0;  ///< coins paid during the attempt
    double seconds = 0.0;
    int staffDestroyed = 0;
    int staffStanding = 0;
    int coinsBefore = 0;
    int coinsAfter = 0;
    int handLengthLevel = 1, timeLevel = 1, crusherLevel = 1;
};

class Autoplay final : public EngineSystem {
public:
    Autoplay(Engine& engine, AutoplaySettings settings);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    /// The attempts asked for are over.
    bool Done() const;
    const std::vector<AutoplayAttempt>& Attempts() const { return attempts_; }
    int CompletedCount() const;
    /// A few lines for the terminal.
    std::string Summary() const;
    /// The report: one entry per attempt and the totals, as JSON text.
    std::string ReportJson() const;

    void Update(float scaledDelta, float unscaledDelta) override;

    // Event handlers.
    void OnGameStarted();
    void OnGameSucceed();
    void OnGameLosed();
    void OnStaffDestroyed();

private:
    enum class Phase { WaitLevel, Playing, Over };
    struct Plan {
        Ref<Staff> staff;
        Vector3 push;  // world direction the staff is pushed along (y 0)
        // How this person's aim misses: the approach point's offset across the push line and
        // its distance behind the staff.
        float aimSide = 0.0f;
        float aimBack = 1.1f;
    };

    void WaitForLevel();
    void Play(float dt);
    void Finish(const char* result);
    bool BuyUpgrade();
    bool TapIfShown(const char* name);
    bool Tap(Entity& target);
    bool ChooseTarget();
    Vector3 SteerTowards(const Vector3& tip, const Plan& plan) const;
    /// World units from `from` along `dir` to where the level surface ends (at most `limit`);
    /// `wallAt`, when given, gets the distance to the first rise (a rail), or -1.
    float EdgeDistance(const Vector3& from, const Vector3& dir, float limit, float* wallAt = nullptr) const;
    void FingerTo(Vector3 worldDirection);
    void LetGo();
    /// Starts backing off: the tip has made no headway for a while.
    void StartEscape(const Vector3& tip, const Vector3& centre, const Vector3& nearDir);
    void Key(bool down);
    void Queue(int type, Vector2 screen);

    Engine& engine_;
    AutoplaySettings settings_;
    Random random_;
    Phase phase_ = Phase::WaitLevel;
    std::vector<AutoplayAttempt> attempts_;
    bool attemptOpen_ = false;
    double attemptStart_ = 0.0;
    int waitFrames_ = 0;
    int overFrames_ = 0;

    Plan plan_;
    int planFrames_ = 0;
    int planInterval_ = 30;     // frames between looks at the table, drawn per look
    int startDelayFrames_ = 0;  // drawn per attempt
    float aimError_ = 0.15f;    // world units, drawn per attempt
    Vector3 headwayPos_;        // where the tip was when it last made headway
    double headwayAt_ = 0.0;
    double stuckAfter_ = 1.5;   // seconds without headway before backing off, drawn per attempt
    int escapeFrames_ = 0;      // backing off while above zero
    Vector3 escapeDir_;
    int escapeBelow_ = 0;  // frames of the current escape spent with the tip below the table top
    Vector3 lastSteer_{0, 0, 1};
    std::vector<std::pair<Ref<Staff>, double>> cooldown_;
    std::vector<Ref<Staff>> staff_;
    Ref<FixedJoystick> fixedJoystick_;
    Ref<FollowJoystick> followJoystick_;
    Vector3 lastStaffPos_, lastTipPos_;
    double lastProgress_ = 0.0;
    int slowFrames_ = 0;
    int liftFrames_ = 0;
    int releaseFrames_ = 0;
    bool fingerDown_ = false;
    int tapFrames_ = 0;
    Vector2 tapAt_;
    bool keyDown_ = false;
    Vector2 fingerOrigin_;
};

}  // namespace lh::app
