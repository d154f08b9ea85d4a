#pragma once
// The operating system's answer to "may this app track the player across other companies' apps
// and sites", and the two sides of asking for it. Only iOS asks; see AnalyticsClient.
#include <functional>
#include <string_view>

namespace lh {

enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

/// "not determined", "restricted", "denied", "authorized"; "unknown" outside the enum.
std::string_view TrackingAuthorizationName(TrackingAuthorization answer);

/// Receives the answer to AnalyticsClient::RequestTrackingAuthorization, on the main thread.
class ITrackingAuthorizationListener {
public:
    virtual ~ITrackingAuthorizationListener() = default;
    virtual void OnTrackingAuthorization(TrackingAuthorization answer) = 0;
};

/// The platform's way of asking the operating system (the iOS backend implements it).
class ITrackingAuthorizationPrompt {
public:
    virtual ~ITrackingAuthorizationPrompt() = default;
    /// Shows the system's question if it has not been answered yet. Must call `answer` exactly
    /// once, on the main thread, either during this call or later (a later frame, once the player
    /// has chosen). `answer` stays safe to call after the client that asked is gone.
    virtual void Request(std::function<void(TrackingAuthorization)> answer) = 0;
};

}  // namespace lh
