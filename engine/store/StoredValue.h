// The three kinds of value a save holds, and the words that name them in files and tools.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine::store {

/// One stored value: a 32-bit integer, a 32-bit float or a string.
using StoredValue = std::variant<std::int32_t, float, std::string>;
/// Values by key, sorted by key (byte order).
using StoredValues = std::map<std::string, StoredValue, std::less<>>;
/// A set of keys, sorted, searchable by string_view.
using KeySet = std::set<std::string, std::less<>>;

/// "int", "float" or "string".
inline std::string_view kindName(const StoredValue& value) {
    static constexpr std::string_view names[] = {"int", "float", "string"};
    return names[value.index()];
}

} // namespace engine::store
