// Fuzz target: arbitrary bytes as a scene file must load or be refused with an error, never crash.
#include "engine/core/StreamLog.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "platform/Fields.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// A component with a field of every kind, so that fuzzed scenes reach every value reader.
class EveryKind : public platform::Component {
public:
    // Ties each name to a member; a member added below needs an entry here too, or the field list
    // does not know of it.
    static void describe(platform::FieldList<EveryKind>& f) {
        f.field("flag", &EveryKind::flag).field("count", &EveryKind::count).field("speed", &EveryKind::speed);
        f.field("label", &EveryKind::label).field("offset", &EveryKind::offset).field("turn", &EveryKind::turn);
        f.field("tint", &EveryKind::tint).field("target", &EveryKind::target).field("body", &EveryKind::body);
        f.field("copy", &EveryKind::copy).field("picture", &EveryKind::picture).field("route", &EveryKind::route);
    }
    bool flag = false;
    std::int32_t count = 0;
    float speed = 0;
    std::string label;
    platform::Vec3 offset;
    platform::Quat turn;
    platform::Color tint;
    platform::ObjectRef target;
    platform::Ref<platform::RigidBody> body;
    platform::TemplateRef copy;
    platform::TextureRef picture;
    std::vector<platform::ObjectRef> route;
};

// Built once for the whole run. Members are destroyed in reverse order, so the game goes before
// the library, hooks, registry and log it was built with; keep it declared last.
struct Harness {
    // The log is built on the stream, so `quiet` has to be declared before `log`.
    Harness() : log(quiet) {
        // mkdtemp writes the final name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/orvball-fuzz-XXXXXX";
        dir = ::mkdtemp(pattern);
        std::filesystem::create_directories(dir / "scenes");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the library opens the folder. The listed scene has no file yet; each input writes it.
        std::ofstream(dir / "scenes" / "build.json")
            << R"({"scenes": ["fuzzed"], "resources": "resources.json"})";
        std::ofstream(dir / "resources.json") << R"({"textures": {"crate": "textures/crate.png"}})";
        // Set before registerComponents() gets the hooks.
        hooks.registerComponents = [](platform::ComponentRegistry& r) { r.add<EveryKind>("EveryKind"); };
        engine::runtime::registerComponents(registry, hooks);
        auto opened = engine::scene::SceneLibrary::open(dir, registry);
        if (!opened.library) std::abort();
        library = std::move(opened.library);
        game = std::make_unique<engine::headless::HeadlessGame>(log, dir / "save.db", registry, *library, hooks);
    }
    std::ostringstream quiet;
    engine::core::StreamLog log;
    std::filesystem::path dir;
    platform::ComponentRegistry registry;
    engine::runtime::GameHooks hooks;
    std::unique_ptr<engine::scene::SceneLibrary> library;
    std::unique_ptr<engine::headless::HeadlessGame> game;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The game and its save file carry over from one input to the next, so a result can depend on
    // earlier inputs.
    static Harness harness;
    {
        std::ofstream file(harness.dir / "scenes" / "fuzzed.json", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A refused scene is a valid outcome; one that loads also runs three frames, 0.05 s of game
    // time.
    if (harness.game->engine().loadSceneNow("fuzzed").ok()) {
        for (int i = 0; i < 3; ++i) harness.game->frame(1.0f / 60.0f);
    }
    // Empties the collected log text, which would otherwise grow with each input.
    harness.quiet.str("");
    return 0;
}
