// The level list of the menu: each level's caption (title, stars, completed difficulties) and lock.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Ui.h"

#include <array>
#include <cstdint>
#include <string>

namespace menus {

/// On the level-list panel. Whenever shown it refreshes, from the store, the eight captions
/// Level1Text ... Level8Text ("Level N", the normal difficulty's stars, "k/4" difficulties with a
/// time, on three lines) and the lock pictures Lock2 ... Lock8: levels 2 to 5 lose theirs once
/// their easy difficulty is unlocked, 6 to 8 always keep theirs. Writes nothing to the store.
class LevelsMenuUpdateDesc final : public platform::Component {
public:
    static void describe(platform::FieldList<LevelsMenuUpdateDesc>& f);

    void onEnable() override;

    /// Per level (index 0 unused): best-time, star and score texts of the normal difficulty.
    std::array<std::string, 9> casStr;
    std::array<std::string, 9> starsStr;
    std::array<std::string, 9> scoreStr;
    platform::Ref<platform::Text> Level1Text, Level2Text, Level3Text, Level4Text, Level5Text, Level6Text, Level7Text,
        Level8Text;
    platform::Ref<platform::Image> Lock2, Lock3, Lock4, Lock5, Lock6, Lock7, Lock8;
    std::int32_t total1 = 0, total2 = 0, total3 = 0, total4 = 0, total5 = 0, total6 = 0, total7 = 0, total8 = 0;
    std::int32_t cas = 0;
    std::int32_t stars_temp = 0;

private:
    void readRecords(int level);
    void setLock(int level);
    std::int32_t& totalOf(int level);
    platform::Text* captionOf(int level) const;
};

} // namespace menus
