// The display of the headless engine: fixed device values, and a record of what the game set.
#include "engine/headless/HeadlessDisplay.h"

namespace engine::headless {

void HeadlessDisplay::setQualityLevel(int level, bool applyExpensiveChanges) {
    qualityLevel_ = level;
    expensiveChangesApplied_ = applyExpensiveChanges;
    ++qualityChanges_;
}

void HeadlessDisplay::report(platform::RefreshRate refreshRate, int graphicsMemoryMB) {
    refreshRate_ = refreshRate;
    graphicsMemoryMB_ = graphicsMemoryMB;
}

} // namespace engine::headless
