// The replays beside the save, as the game's menu lists, deletes and asks to watch them.
#pragma once

#include "engine/replay/ReplayBook.h"
#include "platform/Log.h"
#include "platform/Replays.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace engine::runtime {

/// platform::Replays on the replays file. Watching is the device layer's to do: it says how
/// (watchWith) and, once the session has ended, plays the replay asked for (watchAsked).
class LocalReplays final : public platform::Replays {
public:
    /// `log` outlives this object.
    LocalReplays(std::filesystem::path file, platform::Log& log) : file_(std::move(file)), log_(log) {}

    std::vector<platform::ReplayEntry> list() override;
    bool remove(std::int64_t id) override;
    bool watch(std::int64_t id, std::string& refusal) override;
    std::vector<platform::Vec3> bestRunPath(std::string_view scene) override;

    /// How the device ends the session to play a replay; without it nothing can be watched.
    void watchWith(std::function<void()> endSession) { endSession_ = std::move(endSession); }
    /// This session plays a replay back: it shows no best run.
    void setWatching() { watching_ = true; }
    /// The replay the game asked to watch, if any.
    std::optional<std::int64_t> watchAsked() const { return asked_; }

private:
    replay::ReplayBook* book();

    std::filesystem::path file_;
    platform::Log& log_;
    std::unique_ptr<replay::ReplayBook> book_;
    std::function<void()> endSession_;
    std::optional<std::int64_t> asked_;
    bool watching_ = false;
};

} // namespace engine::runtime
