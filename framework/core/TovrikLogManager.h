#pragma once
// TovrikLogManager: the framework's categorised log, one persistent component per process,
// made at start-up by TovrikLogManagerLoader (before the first scene, so before any event can
// be raised).
//
// Framework code hands it messages tagged with a TovrikLogType; every event raise hands it a
// line of the Events category ("GameStarted invoked."). The manager is silent: it writes a
// message only when an output is attached (SetOutput) and the message's category is listed
// in its settings asset. The game attaches no output, so it writes nothing, and it then asks
// raises for no lines at all, so that raising an event stays free of allocations.
//
// Main thread only.
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventLog.h"
#include "framework/core/ITovrikLogOutput.h"
#include "framework/core/TovrikLogType.h"
#include "framework/core/TovrikLogTypeScriptable.h"

namespace lh {

class TovrikLogManager : public Component, public IEventLogSink {
public:
    /// Named parameters of a message; written one "name: value" line each, in name order.
    using Parameters = std::map<std::string, std::string, std::less<>>;

    /// The registered manager: nullptr before start-up has made it, or once it is destroyed.
    static TovrikLogManager* GetInstance() { return instance_.Get(); }

    /// "Tovrik Log: " + the category's name + "\n" + message.
    static std::string WrapMessage(TovrikLogType logType, std::string_view message);

    void Log(TovrikLogType logType, std::string_view message) { Log(logType, message, nullptr); }
    /// `context` is the object the message is about (may be null).
    void Log(TovrikLogType logType, std::string_view message, const Object* context);
    void Log(TovrikLogType logType, const Parameters& parameters) { Log(logType, {}, parameters); }
    void Log(TovrikLogType logType, std::string_view message, const Parameters& parameters);

    /// The settings asset found when the manager was made; nullptr if the store had none (the
    /// manager then never registered) or once the resource store is gone.
    const TovrikLogTypeScriptable* Settings() const { return settings_.Get(); }
    bool IsEnabled(TovrikLogType logType) const;

    /// Attaches the output enabled messages go to; nullptr detaches it. The output must stay
    /// alive until it is detached or the manager is destroyed.
    void SetOutput(ITovrikLogOutput* output);
    ITovrikLogOutput* Output() const { return output_; }

    /// The raise-time hook (EventLog.h): the line as a message of the Events category.
    void WriteEventLine(std::string_view line) override { Log(TovrikLogType::Events, line); }

protected:
    /// Registers itself as the instance, takes the first settings asset of the resource store
    /// and becomes persistent. Without a settings asset it logs an error and stays
    /// unregistered (TovrikLogManagerLoader checks for the asset first).
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Raises build their log line only while a sink is installed: install this manager only
    // when an Events line could actually be written.
    void UpdateEventSink();

    static inline Ref<TovrikLogManager> instance_;
    static inline const EngineEndReset engineEndReset_{instance_};
    Ref<TovrikLogTypeScriptable> settings_;
    ITovrikLogOutput* output_ = nullptr;
    bool sinkInstalled_ = false;
};

}  // namespace lh
