/*
 * Filters messages by category, wraps them and hands them to the attached output. Attaching an
 * output, creation and destruction each re-evaluate whether this manager should be the event sink,
 * so a change to the enabled categories reaches the sink only at the next of these.
 */
#include "framework/core/TovrikLogManager.h"

#include "engine/content/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

namespace lh {

std::string TovrikLogManager::WrapMessage(TovrikLogType logType, std::string_view message) {
    std::string text = "Tovrik Log: ";
    text += TovrikLogTypeName(logType);
    text += '\n';
    text += message;
    return text;
}

bool TovrikLogManager::IsEnabled(TovrikLogType logType) const {
    const TovrikLogTypeScriptable* settings = settings_.Get();
    return settings && settings->IsEnabled(logType);
}

void TovrikLogManager::Log(TovrikLogType logType, std::string_view message, const Object* context) {
    if (!output_ || !IsEnabled(logType)) return;
    output_->Write(logType, WrapMessage(logType, message), context);
}

void TovrikLogManager::Log(TovrikLogType logType, std::string_view message, const Parameters& parameters) {
    // Tested before any text is built, so a dropped message costs no string work here.
    if (!output_ || !IsEnabled(logType)) return;
    std::string text(message);
    for (const auto& [name, value] : parameters) {
        // No leading line break when the message is empty: "Buy" with price 5 gives "Buy", then
        // "price: 5"; an empty message gives just "price: 5".
        if (!text.empty()) text += '\n';
        text += name;
        text += ": ";
        text += value;
    }
    output_->Write(logType, WrapMessage(logType, text), nullptr);
}

void TovrikLogManager::SetOutput(ITovrikLogOutput* output) {
    output_ = output;
    UpdateEventSink();
}

void TovrikLogManager::OnCreate() {
    ResourceStore* store = ResourceStore::Main();
    auto found = store ? store->LoadAll<TovrikLogTypeScriptable>() : std::vector<TovrikLogTypeScriptable*>{};
    if (found.empty()) {
        lh::Log::Error(
            "TovrikLogManager: the resource store holds no TovrikLogTypeScriptable asset; "
            "the log manager is not registered",
            this);
        return;
    }
    TovrikLogManager* previous = instance_.Get();
    // Must precede the previous manager's update, which gives up the sink because it is no longer
    // the instance.
    instance_ = this;
    settings_ = found.front();
    if (previous) previous->UpdateEventSink();  // a replaced manager no longer takes the lines
    GetEntity().MarkPersistent();
    UpdateEventSink();
}

void TovrikLogManager::OnDestroy() {
    // Cleared first so that the update below finds no output and removes the sink.
    output_ = nullptr;
    UpdateEventSink();
    // A replaced manager must not unregister its successor.
    if (instance_.Get() == this) instance_.Reset();
}

void TovrikLogManager::UpdateEventSink() {
    bool wanted = output_ != nullptr && instance_.Get() == this && IsEnabled(TovrikLogType::Events);
    if (wanted && !sinkInstalled_) {
        EventLog::SetSink(this);
        sinkInstalled_ = true;
    } else if (!wanted && sinkInstalled_) {
        // Clears the sink only if it is still this manager, leaving one installed by someone else
        // in place.
        if (EventLog::Sink() == this) EventLog::SetSink(nullptr);
        sinkInstalled_ = false;
    }
}

}  // namespace lh
