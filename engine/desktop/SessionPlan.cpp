// Opening the save a session plays on, or a replay's own.
#include "engine/desktop/SessionPlan.h"

#include "engine/headless/HeadlessRun.h"

namespace engine::desktop {

// Builds the plan for one session: without `watch` it opens the player's own save, otherwise it
// loads the replay and plays on a scratch save made from the replay's starting store.
std::unique_ptr<SessionPlan> planSession(const runtime::SessionOptions& options, std::optional<std::int64_t> watch,
                                         platform::Log& log, std::string& error) {
    auto plan = std::make_unique<SessionPlan>();
    plan->playing = options;
    if (!watch) {
        plan->save = store::openSessionSave(options.save, log, error);
        return plan;
    }
    plan->watched = replay::loadReplay(options.save, *watch, log, error);
    // Each step needs the one before, so a replay that fails to load leaves `scratch` and `save`
    // as they were constructed, and the caller still gets a plan.
    if (plan->watched) plan->scratch = std::make_unique<replay::ScratchSave>(plan->watched->start.store, log, error);
    if (plan->scratch) plan->save = plan->scratch->take();
    plan->playing = headless::watchingOptions(options, plan->watched ? plan->watched->start.scene : std::string{});
    return plan;
}

} // namespace engine::desktop
