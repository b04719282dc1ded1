// A store in memory that records every write and save, to check when the game saves.
#pragma once

#include "platform/Store.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace tests {

/// Keeps values in memory and records "set KEY", "delete KEY" and "save" in call order.
class RecordingStore final : public platform::Store {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // Reads share one lookup, get, and writes share put, which changes the value and the event
    // list together. Reads leave no event, so the list shows just writes, deletions and saves in
    // the order they were made.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override { return get(key, fallback); }
    float getFloat(std::string_view key, float fallback = 0.0f) const override { return get(key, fallback); }
    std::string getString(std::string_view key, std::string_view fallback = {}) const override {
        // The copy makes T a std::string, one of the types Value can hold; a string_view is not.
        return get(key, std::string(fallback));
    }
    void setInt(std::string_view key, std::int32_t value) override { put(key, value); }
    void setFloat(std::string_view key, float value) override { put(key, value); }
    void setString(std::string_view key, std::string_view value) override { put(key, std::string(value)); }
    bool hasKey(std::string_view key) const override { return values.find(key) != values.end(); }
    // The deletion is recorded even if the key is absent, in which case erase does nothing.
    void deleteKey(std::string_view key) override {
        values.erase(std::string(key));
        events.push_back("delete " + std::string(key));
    }
    bool save() override {
        events.push_back("save");
        return true;
    }

    // The transparent comparison lets find take a string_view without building a string for each
    // lookup.
    std::map<std::string, Value, std::less<>> values;
    std::vector<std::string> events;

private:
    template <class T> T get(std::string_view key, T fallback) const {
        const auto it = values.find(key);
        // A value of another type counts as missing and is not converted: after setInt, getFloat
        // on the same key gives the fallback.
        if (it == values.end() || !std::holds_alternative<T>(it->second)) return fallback;
        return std::get<T>(it->second);
    }
    void put(std::string_view key, Value value) {
        // This replaces an earlier value together with its type.
        values[std::string(key)] = std::move(value);
        events.push_back("set " + std::string(key));
    }
};

} // namespace tests
