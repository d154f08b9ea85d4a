#pragma once
// PlayerPrefsX: typed values on top of the persistent key-value store (KeyValueStore::Main()),
// which itself keeps only integers, floats and strings:
//   booleans        the integer 1 (true) or 0 (false)
//   counters        the integer itself
//   arrays, lists   one JSON text per key: {"array": [...]} or {"list": [...]}
// Elements are encoded as nlohmann::json encodes a T (numbers, strings, and any type with
// to_json/from_json). The array and list forms do not read each other's text.
//
// Every operation acts on the store at once and leaves saving to the engine. Main thread only.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lh {

class PlayerPrefsX {
public:
    /// True exactly when the integer at `key` is 1; a missing key (or one holding another
    /// type) gives `defaultValue`. Any other integer (2, -1) reads as false.
    static bool GetBool(std::string_view key, bool defaultValue);
    /// Stores 1 for true, 0 for false.
    static void SetBool(std::string_view key, bool value);

    /// Adds 1 to the integer at `key` (`defaultValue` when missing). At the largest 32-bit
    /// integer the key is left unchanged, with an error logged, rather than wrapping round.
    static void Increment(std::string_view key, int32_t defaultValue);
    /// Stores (the integer at `key`, or `defaultValue`, plus 1) % `modulo`, the remainder
    /// taking the sign of the sum: a stored -5 with modulo 3 becomes -1. A zero modulo is
    /// refused with an error logged and the key left unchanged.
    static void IncrementModulo(std::string_view key, int32_t defaultValue, int32_t modulo);

    /// The array stored at `key` by SetArray; a missing key gives a new copy of
    /// `defaultValues` (made through the same encoding). Throws std::invalid_argument,
    /// naming the key, when the stored text is not an array record of T.
    template <class T>
    static std::vector<T> GetArray(std::string_view key, const std::vector<T>& defaultValues) {
        return Get<T>("GetArray", kArrayMember, key, defaultValues);
    }
    /// Stores `values` as {"array": [...]}. Values without a JSON form (NaN, infinities,
    /// text that is not UTF-8) are refused with an error logged and the key left unchanged.
    template <class T>
    static void SetArray(std::string_view key, const std::vector<T>& values) {
        Set<T>("SetArray", kArrayMember, key, values);
    }
    /// As GetArray, for text stored by SetList ({"list": [...]}).
    template <class T>
    static std::vector<T> GetList(std::string_view key, const std::vector<T>& defaultValues) {
        return Get<T>("GetList", kListMember, key, defaultValues);
    }
    /// As SetArray, stored as {"list": [...]}.
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& values) {
        Set<T>("SetList", kListMember, key, values);
    }

private:
    static constexpr const char* kArrayMember = "array";
    static constexpr const char* kListMember = "list";

    template <class T>
    static std::vector<T> Get(const char* operation, const char* member, std::string_view key,
                              const std::vector<T>& defaultValues) {
        nlohmann::json wrapper = ReadWrapper(operation, member, key, Wrap(member, defaultValues).dump());
        try {
            return wrapper.at(member).template get<std::vector<T>>();
        } catch (const nlohmann::json::exception& e) {
            throw std::invalid_argument(Describe(operation, key) +
                                        ": the stored elements do not read as the " + "requested type (" +
                                        e.what() + ")");
        }
    }

    template <class T>
    static void Set(const char* operation, const char* member, std::string_view key,
                    const std::vector<T>& values) {
        nlohmann::json wrapper = Wrap(member, values);
        WriteWrapper(operation, key, wrapper);
    }

    template <class T>
    static nlohmann::json Wrap(const char* member, const std::vector<T>& values) {
        nlohmann::json wrapper = nlohmann::json::object();
        wrapper[member] = values;
        return wrapper;
    }

    static std::string Describe(const char* operation, std::string_view key);
    /// The parsed record at `key` (or of `defaultText`), checked to be an object whose
    /// `member` is an array; throws std::invalid_argument otherwise.
    static nlohmann::json ReadWrapper(const char* operation, const char* member, std::string_view key,
                                      const std::string& defaultText);
    static void WriteWrapper(const char* operation, std::string_view key, const nlohmann::json& wrapper);
};

}  // namespace lh
