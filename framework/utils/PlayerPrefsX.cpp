/*
 * Maps booleans, counters and JSON records onto the integers and strings of the main store. Reads
 * of records throw when the text has the wrong shape, while refused writes log an error and return
 * before the store is touched. The array and list templates pass through ReadWrapper and
 * WriteWrapper, which know nothing of the element type.
 */
#include "framework/utils/PlayerPrefsX.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace lh {

namespace {

// The JSON library writes NaN and infinities as null without an error, so they have to be found
// before the dump. The search descends through nested arrays and objects.
bool HasOnlyFiniteNumbers(const nlohmann::json& j) {
    if (j.is_number_float()) return std::isfinite(j.get<double>());
    if (j.is_structured())
        for (const auto& child : j)
            if (!HasOnlyFiniteNumbers(child)) return false;
    return true;
}

}  // namespace

bool PlayerPrefsX::GetBool(std::string_view key, bool defaultValue) {
    return KeyValueStore::Main().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PlayerPrefsX::SetBool(std::string_view key, bool value) {
    KeyValueStore::Main().SetInt(key, value ? 1 : 0);
}

void PlayerPrefsX::Increment(std::string_view key, int32_t defaultValue) {
    KeyValueStore& store = KeyValueStore::Main();
    int32_t value = store.GetInt(key, defaultValue);
    // Tested before adding, because signed overflow is undefined in C++.
    if (value == std::numeric_limits<int32_t>::max()) {
        Log::Error("PlayerPrefsX.Increment: \"" + std::string(key) +
                   "\" already holds the largest integer; left unchanged");
        return;
    }
    store.SetInt(key, value + 1);
}

void PlayerPrefsX::IncrementModulo(std::string_view key, int32_t defaultValue, int32_t modulo) {
    if (modulo == 0) {
        Log::Error("PlayerPrefsX.IncrementModulo: \"" + std::string(key) +
                   "\" needs a non-zero modulo; left unchanged");
        return;
    }
    KeyValueStore& store = KeyValueStore::Main();
    // In 64 bits the sum cannot overflow, and the remainder always fits back in 32.
    int64_t sum = static_cast<int64_t>(store.GetInt(key, defaultValue)) + 1;
    // A stored 4 with modulo 5 gives 5 % 5 = 0, so the counter cycles through 0 to 4.
    store.SetInt(key, static_cast<int32_t>(sum % static_cast<int64_t>(modulo)));
}

std::string PlayerPrefsX::Describe(const char* operation, std::string_view key) {
    return std::string("PlayerPrefsX.") + operation + " \"" + std::string(key) + "\"";
}

nlohmann::json PlayerPrefsX::ReadWrapper(const char* operation, const char* member, std::string_view key,
                                         const std::string& defaultText) {
    std::string_view text = KeyValueStore::Main().GetStringView(key, defaultText);
    // With exceptions off, bad text yields a discarded value, which is turned into an error naming
    // the key.
    nlohmann::json wrapper = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (wrapper.is_discarded())
        throw std::invalid_argument(Describe(operation, key) + ": the stored text is not JSON");
    // Checked before the member lookup, since find on a non-object just reports nothing found and
    // would give the misleading message below.
    if (!wrapper.is_object())
        throw std::invalid_argument(Describe(operation, key) + ": the stored text is not a record");
    auto it = wrapper.find(member);
    if (it == wrapper.end())
        throw std::invalid_argument(Describe(operation, key) + ": the stored record has no \"" + member +
                                    "\" (was it stored by the other of SetArray and SetList?)");
    if (!it->is_array())
        throw std::invalid_argument(Describe(operation, key) + ": \"" + member +
                                    "\" in the stored record is not an array");
    return wrapper;
}

void PlayerPrefsX::WriteWrapper(const char* operation, std::string_view key, const nlohmann::json& wrapper) {
    if (!HasOnlyFiniteNumbers(wrapper)) {
        Log::Error(Describe(operation, key) + ": NaN and infinities have no JSON form; left unchanged");
        return;
    }
    std::string text;
    // dump throws on strings that are not valid UTF-8; catching it here keeps the refusal a logged
    // error.
    try {
        text = wrapper.dump();
    } catch (const nlohmann::json::exception& e) {
        Log::Error(Describe(operation, key) + ": the values have no JSON form (" + e.what() +
                   "); left unchanged");
        return;
    }
    KeyValueStore::Main().SetString(key, text);
}

}  // namespace lh
