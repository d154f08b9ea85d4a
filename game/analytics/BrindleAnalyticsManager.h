#pragma once
// BrindleAnalyticsManager: reports every level attempt to the analytics client as progression
// events: start on GameStarted, complete with score 100 on GameSucceed, fail with the level's
// progress percentage on GameLosed. The identifier is "level_" and the 1-based level number
// with at least three digits (level_007, level_1234), built when the event is sent.
//
// On its first start it initialises the client; on iOS only after asking for tracking
// authorisation (any of the four answers initialises it). Events sent before that wait in
// the client's outbox.
#include <string>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/analytics/TrackingAuthorization.h"
#include "engine/scene/Component.h"

namespace lh {

class BrindleAnalyticsManager : public Component, public ITrackingAuthorizationListener {
public:
    /// "level_" + the level number, zero-padded to three digits.
    static std::string ProgressionIdentifier(int level);

    void OnGameStarted();
    void OnGameSucceed();
    void OnGameLosed();
    void SendProgressionEvent(ProgressionStatus status);
    void SendProgressionEvent(ProgressionStatus status, int score);

    void OnTrackingAuthorization(TrackingAuthorization answer) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool waitingForAnswer_ = false;
};

}  // namespace lh
