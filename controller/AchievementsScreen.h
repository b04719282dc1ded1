// The achievements screen of the local games service: every achievement and each best time.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/GamesService.h"
#include "platform/Ui.h"

#include <vector>

namespace controller {

/// On the screen's panel (the shared template "AchievementsScreen", which the local games service
/// copies when the game asks for its screen). Field "rows": one text per level and difficulty of
/// levels 1 to 5, level 1 easy first, then normal, hard, insane, then level 2 and so on. Each time
/// it is shown it asks the service for the player's records and writes each row: the level, its
/// achievement locked or unlocked (with the moment), and the best time of its leaderboard. The
/// Back key or the operation "Close" removes the screen.
class AchievementsScreen final : public platform::Component {
public:
    static void describe(platform::FieldList<AchievementsScreen>& f);

    void onEnable() override;
    void update() override;
    /// Removes the screen.
    void Close();

    std::vector<platform::Ref<platform::Text>> rows;

private:
    void fill(const platform::GamesRecords& records);
};

} // namespace controller
