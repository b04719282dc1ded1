// The `orvball store` command: reading and editing a save, for players and support.
#include "engine/store/StoreTool.h"

#include "engine/core/StreamLog.h"
#include "engine/store/DefaultSavePath.h"
#include "engine/store/MoveAside.h"
#include "engine/store/SaveLock.h"
#include "engine/store/SaveSchema.h"
#include "engine/store/SqliteStore.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

namespace engine::store {

namespace {

constexpr const char* usage =
    "usage: orvball store dump | get KEY | set KEY int|float|string VALUE | delete KEY [--save PATH]";
constexpr int exitDone = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

struct Command {
    std::vector<std::string> words;
    std::filesystem::path save;
};

bool wellFormed(const std::vector<std::string>& words) {
    if (words.empty()) {
        return false;
    }
    const std::string& verb = words.front();
    const std::size_t count = words.size();
    return (verb == "dump" && count == 1) || (verb == "get" && count == 2) ||
           (verb == "delete" && count == 2) || (verb == "set" && count == 4);
}

std::optional<Command> parse(const std::vector<std::string>& args) {
    Command command;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--save") {
            command.words.push_back(args[i]);
        } else if (!command.save.empty() || i + 1 == args.size() || args[i + 1].empty()) {
            return std::nullopt;
        } else {
            command.save = args[++i];
        }
    }
    if (!wellFormed(command.words)) {
        return std::nullopt;
    }
    if (command.save.empty()) {
        command.save = defaultSavePath();
    }
    return command;
}

// An argument as a message quotes it: what is not printable ASCII shows as '?', so that a stray
// byte cannot garble the terminal.
std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text) out += static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f ? '?' : c;
    return out;
}

template <class Number>
std::optional<Number> parseExact(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() ? std::optional(value) : std::nullopt;
}

// Full-string parse, locale-independent; the error names the argument and what it should be.
std::optional<StoredValue> parseValue(const std::string& kind, const std::string& text,
                                      std::ostream& err) {
    if (kind == "string") {
        return text;
    }
    if (kind == "int") {
        if (const auto value = parseExact<std::int32_t>(text)) {
            return *value;
        }
        err << "orvball store: set: VALUE '" << shown(text)
            << "' is not an int: expected a whole number from -2147483648 to 2147483647\n";
        return std::nullopt;
    }
    if (kind == "float") {
        const auto value = parseExact<float>(text);
        if (value && std::isfinite(*value)) {
            return *value;
        }
        err << "orvball store: set: VALUE '" << shown(text)
            << "' is not a float: expected a finite decimal number such as 0.25 or -1.5e3\n";
        return std::nullopt;
    }
    err << "orvball store: set: kind '" << shown(kind) << "' is not one of int, float, string\n";
    return std::nullopt;
}

int dump(const StoredValues& values, std::ostream& out) {
    for (const auto& [key, value] : values) {
        out << escapedText(key) << '\t' << kindName(value) << '\t' << escapedText(valueText(value)) << '\n';
    }
    return exitDone;
}

int get(const StoredValues& values, const Command& command, std::ostream& out, std::ostream& err) {
    const std::string& key = command.words[1];
    const auto found = values.find(key);
    if (found == values.end()) {
        err << "orvball store: no key '" << shown(key) << "' in '" << command.save.string() << "'\n";
        return exitFailed;
    }
    out << valueText(found->second) << '\n';
    return exitDone;
}

void set(SqliteStore& store, const std::string& key, const StoredValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        store.setInt(key, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        store.setFloat(key, *real);
    } else {
        store.setString(key, std::get<std::string>(value));
    }
}

// A read-only connection to a save in write-ahead mode makes its -wal and -shm companions when
// they are missing. With the lock held no game has the save open, so the ones this read made are
// nobody's and go again.
SaveContents readLeavingNoTrace(const std::filesystem::path& save) {
    std::string inUse;
    const auto lock = SaveLock::acquire(save, inUse);
    const std::filesystem::path companions[] = {companionFile(save, "-wal"), companionFile(save, "-shm")};
    std::error_code ignored;
    bool present[] = {std::filesystem::exists(companions[0], ignored), std::filesystem::exists(companions[1], ignored)};
    SaveContents contents = readSaveFile(save);
    for (int i = 0; lock && i < 2; ++i) {
        if (!present[i]) std::filesystem::remove(companions[i], ignored);
    }
    return contents;
}

// Reading goes through a read-only connection, so that it works beside a running game and
// leaves the save as it found it, a damaged or newer one included.
int read(const Command& command, std::ostream& out, std::ostream& err) {
    const SaveContents contents = readLeavingNoTrace(command.save);
    using State = SaveContents::State;
    if (contents.state != State::Ours && contents.state != State::Blank) {
        err << "orvball store: cannot read '" << command.save.string() << "': "
            << (contents.state == State::Damaged ? "it is damaged (" + contents.problem + ")" : contents.problem)
            << "; it is left as it is\n";
        return exitFailed;
    }
    return command.words.front() == "dump" ? dump(contents.values, out) : get(contents.values, command, out, err);
}

// Writing takes the save's lock first: a running game holds it and would overwrite the change.
int write(const Command& command, const std::optional<StoredValue>& value, std::ostream& err) {
    std::error_code ignored;
    if (command.save.has_parent_path()) std::filesystem::create_directories(command.save.parent_path(), ignored);
    auto log = core::StreamLog::forTool(err, "orvball store");
    std::string problem;
    const auto lock = SaveLock::acquire(command.save, problem);
    if (!lock) {
        log.error(problem);
        return exitFailed;
    }
    SqliteStore store(command.save, log);
    if (!store.connected()) {
        log.error(store.problem());
        return exitFailed;
    }
    if (value) {
        set(store, command.words[1], *value);
    } else {
        store.deleteKey(command.words[1]);
    }
    return store.save() ? exitDone : exitFailed;
}

int run(const Command& command, std::ostream& out, std::ostream& err) {
    const std::string& verb = command.words.front();
    std::optional<StoredValue> value;
    if (verb == "set") {
        value = parseValue(command.words[2], command.words[3], err);
        if (!value) {
            return exitUsage;
        }
    }
    std::error_code ignored;
    // Only `set` may bring a save into being; a mistyped path must not leave an empty one behind.
    if (verb != "set" && !std::filesystem::exists(command.save, ignored)) {
        err << "orvball store: no save file at '" << command.save.string() << "'\n";
        return exitFailed;
    }
    return verb == "dump" || verb == "get" ? read(command, out, err) : write(command, value, err);
}

} // namespace

int runStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto command = parse(args);
    if (!command) {
        err << usage << '\n';
        return exitUsage;
    }
    return run(*command, out, err);
}

} // namespace engine::store
