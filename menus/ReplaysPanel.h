// The menu's Replays panel: the kept level plays, newest first, to watch or delete.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace menus {

/// On the panel that holds the rows "Row0" ... "Row7" (each a Button with a Text child
/// "Caption" and a Button child "Delete"), a Text "Empty" shown when there is nothing to list, a
/// Text "Page", and the Texts "Hint" and "Refusal" in one place: a replay that cannot be watched
/// says why in "Refusal" in place of the hint, until the panel shows again. Whenever it is shown it lists the newest replays; Watch(row) and Delete(row),
/// bound to a row's buttons, watch or delete the replay on that row, Older and Newer turn the page.
class ReplaysPanel final : public platform::Component {
public:
    static constexpr int rowsPerPage = 8;

    static void describe(platform::FieldList<ReplaysPanel>& f) {
        f.operation("Watch", &ReplaysPanel::Watch)
            .operation("Delete", &ReplaysPanel::Delete)
            .operation("Older", &ReplaysPanel::Older)
            .operation("Newer", &ReplaysPanel::Newer);
    }

    void onEnable() override {
        page_ = 0;
        showRefusal(false);
        show();
    }

    void Watch(std::int32_t row);
    void Delete(std::int32_t row);
    void Older();
    void Newer();

    /// A row's caption: "Level 3 (Hard)   2026-12-25 03:14   4:52   finished".
    static std::string caption(const std::string& scene, const std::string& date, double seconds, bool finished);

private:
    void show();
    void showRefusal(bool shown);
    platform::Object* part(const std::string& name) const;

    int page_ = 0;
    int pages_ = 1;
    std::vector<std::int64_t> shown_;  ///< the replay on each row on show
};

} // namespace menus
