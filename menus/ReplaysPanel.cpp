// The menu's Replays panel: the kept level plays, newest first, to watch or delete.
#include "menus/ReplaysPanel.h"

#include "controller/LevelIdentity.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <cmath>
#include <cstdio>

namespace menus {

namespace {

// Fills a fixed set of row objects with one page of the replay list and acts on the row the player
// presses. show() is the centre: it reads the list afresh, settles the page, writes the captions
// and records in shown_ which replay id sits on each row. Watch and Delete go through shown_
// rather than the list, so they act on what the player saw even if the list has changed since.
// Child objects are looked up by name, and a missing one is skipped.
void setText(platform::Object* object, const std::string& text) {
    if (platform::Text* t = object ? object->getComponent<platform::Text>() : nullptr) t->setText(text);
}

platform::Object* childNamed(const platform::Object& parent, const std::string& name) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        if (parent.child(i)->name() == name) return parent.child(i);
    }
    return nullptr;
}

} // namespace

std::string ReplaysPanel::caption(const std::string& scene, const std::string& date, double seconds, bool finished) {
    std::string level = scene;
    // A scene name that doesn't parse as a level is shown as it stands.
    if (const auto id = controller::parseLevelName(scene)) {
        level = "Level " + std::to_string(id->number) + " " + std::string(controller::difficultyWord(id->difficulty));
    }
    // Rounding comes before the split into minutes and seconds, so 59.6 becomes 60 and reads
    // "1:00", not "0:60".
    const long whole = std::lround(seconds);
    char time[32];
    std::snprintf(time, sizeof time, "%ld:%02ld", whole / 60, whole % 60);
    return level + "   " + date + "   " + time + "   " + (finished ? "finished" : "unfinished");
}

platform::Object* ReplaysPanel::part(const std::string& name) const { return childNamed(object(), name); }

void ReplaysPanel::show() {
    platform::Replays* replays = world().replays();
    const std::vector<platform::ReplayEntry> entries = replays ? replays->list() : std::vector<platform::ReplayEntry>{};
    // Rounds up: 17 entries give (17 + 7) / 8 = 3 pages. An empty list still counts as one page,
    // which keeps the clamp's upper bound at 0 or more.
    pages_ = std::max(1, static_cast<int>((entries.size() + rowsPerPage - 1) / rowsPerPage));
    // Deleting the only entry on the last page leaves page_ past the end; this brings it back.
    page_ = std::clamp(page_, 0, pages_ - 1);
    // Id 0 marks a row with no replay, which Watch and Delete turn away.
    shown_.assign(rowsPerPage, 0);
    for (int row = 0; row < rowsPerPage; ++row) {
        platform::Object* line = part("Row" + std::to_string(row));
        if (!line) continue;
        // On page_ 2, row 3 is entry 2 * 8 + 3 = 19.
        const std::size_t index = static_cast<std::size_t>(page_ * rowsPerPage + row);
        line->setActive(index < entries.size());
        if (index >= entries.size()) continue;
        const platform::ReplayEntry& e = entries[index];
        shown_[static_cast<std::size_t>(row)] = e.id;
        setText(childNamed(*line, "Caption"), caption(e.scene, e.date, e.gameSeconds, e.finished));
    }
    if (platform::Object* empty = part("Empty")) empty->setActive(entries.empty());
    setText(part("Page"), entries.empty() ? "" : "Page " + std::to_string(page_ + 1) + " of " + std::to_string(pages_));
}

// Kept apart from show(), so turning the page or deleting leaves a refusal standing.
void ReplaysPanel::showRefusal(bool shown) {
    if (platform::Object* hint = part("Hint")) hint->setActive(!shown);
    if (platform::Object* refusal = part("Refusal")) refusal->setActive(shown);
}

void ReplaysPanel::Watch(std::int32_t row) {
    // shown_ is empty until the first show(), so that test must come before the indexing.
    if (row < 0 || row >= rowsPerPage || shown_.empty() || shown_[static_cast<std::size_t>(row)] == 0) return;
    platform::Replays* replays = world().replays();
    std::string refusal;
    if (replays && replays->watch(shown_[static_cast<std::size_t>(row)], refusal)) return;
    if (refusal.empty()) {
        world().log().info("replays: this device cannot play a replay here");
        return;
    }
    // Said where the hint was, so the reason stands beside the rows it is about.
    setText(part("Refusal"), refusal);
    showRefusal(true);
}

void ReplaysPanel::Delete(std::int32_t row) {
    if (row < 0 || row >= rowsPerPage || shown_.empty() || shown_[static_cast<std::size_t>(row)] == 0) return;
    if (platform::Replays* replays = world().replays()) replays->remove(shown_[static_cast<std::size_t>(row)]);
    // Listing again moves later replays up and renews shown_, so the deleted id can't be used
    // twice.
    show();
}

void ReplaysPanel::Older() {
    if (page_ + 1 < pages_) ++page_;
    show();
}

void ReplaysPanel::Newer() {
    if (page_ > 0) --page_;
    show();
}

} // namespace menus
