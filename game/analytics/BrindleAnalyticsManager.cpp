/*
 * Turns the game's start, success and loss events into progression reports for the analytics
 * client. Subscriptions are made at creation, while client initialisation waits for OnStart and,
 * on iPhone, for the answer to the tracking request. Reports go through the two send overloads,
 * which read the level number at that moment.
 */
#include "game/analytics/BrindleAnalyticsManager.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "framework/core/Events.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/ProgressManager.h"

namespace lh {

std::string BrindleAnalyticsManager::ProgressionIdentifier(int level) {
    char digits[16];
    // Three digits is a minimum width: 7 gives 007 and 1234 stays whole. The longest 32-bit int
    // takes 11 characters, so it fits the buffer with its terminator.
    std::snprintf(digits, sizeof digits, "%03d", level);
    return std::string("level_") + digits;
}

void BrindleAnalyticsManager::OnCreate() {
    Events::GameStarted.Subscribe(this, &BrindleAnalyticsManager::OnGameStarted);
    Events::GameSucceed.Subscribe(this, &BrindleAnalyticsManager::OnGameSucceed);
    Events::GameLosed.Subscribe(this, &BrindleAnalyticsManager::OnGameLosed);
}

void BrindleAnalyticsManager::OnStart() {
    AnalyticsClient& client = AnalyticsClient::Main();
    if (Application::Platform() == RuntimePlatform::IPhone) {
        // Set before the request, so an answer delivered during the call would clear the flag and
        // not be overwritten by it.
        waitingForAnswer_ = true;
        client.RequestTrackingAuthorization(*this);
    } else {
        client.Initialize();
    }
}

void BrindleAnalyticsManager::OnDestroy() {
    // The answer may come in a later frame, after this manager has gone with its scene.
    if (waitingForAnswer_) AnalyticsClient::Main().CancelTrackingAuthorizationRequest(*this);
    // Mirrors OnCreate; a subscription left behind would call into a destroyed manager.
    Events::GameStarted.Unsubscribe(this, &BrindleAnalyticsManager::OnGameStarted);
    Events::GameSucceed.Unsubscribe(this, &BrindleAnalyticsManager::OnGameSucceed);
    Events::GameLosed.Unsubscribe(this, &BrindleAnalyticsManager::OnGameLosed);
}

void BrindleAnalyticsManager::OnTrackingAuthorization(TrackingAuthorization /*answer*/) {
    // With the answer in, OnDestroy has no request left to cancel.
    waitingForAnswer_ = false;
    AnalyticsClient::Main().Initialize();
}

void BrindleAnalyticsManager::OnGameStarted() { SendProgressionEvent(ProgressionStatus::Start); }

void BrindleAnalyticsManager::OnGameSucceed() { SendProgressionEvent(ProgressionStatus::Complete, 100); }

void BrindleAnalyticsManager::OnGameLosed() {
    const ProgressManager* progress = ProgressManager::GetInstance();
    // Without a progress manager the loss is still reported, with score 0.
    SendProgressionEvent(ProgressionStatus::Fail, progress ? progress->GetProgress100() : 0);
}

// A start has no result yet, so this overload sends no score instead of a 0.
void BrindleAnalyticsManager::SendProgressionEvent(ProgressionStatus status) {
    AnalyticsClient::Main().SendProgressionEvent(status, ProgressionIdentifier(LevelsManager::GetLevel()));
}

void BrindleAnalyticsManager::SendProgressionEvent(ProgressionStatus status, int score) {
    AnalyticsClient::Main().SendProgressionEvent(status, ProgressionIdentifier(LevelsManager::GetLevel()), score);
}

}  // namespace lh
