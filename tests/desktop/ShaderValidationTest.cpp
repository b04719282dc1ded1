// Every shader of the scene, each surface and sky variant included, compiled as GLSL ES 3.00 (phones and
// the browser) and GLSL 3.30 core (desktops) by Khronos' reference compiler, glslangValidator.
// Drivers differ in what they let through; the reference compiler holds the sources to the
// language itself. Skipped with one line where the validator is not installed.
#include "engine/desktop/SceneShaders.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine::desktop {
namespace {

namespace fs = std::filesystem;

struct Stage {
    const char* program;
    const char* stage;  // glslangValidator takes the stage from the file's extension
    const char* source;
    std::string defines;
};

std::vector<Stage> allStages() {
    std::vector<Stage> stages;
    for (bool shadowMap : {false, true}) {
        for (bool pixelLights : {false, true}) {
            // One light slot leaves the per-vertex loop empty; the most fills it.
            for (int lights : {1, 4, shaders::maxPointLights}) {
                const std::string d = shaders::defines({shadowMap, pixelLights, lights});
                stages.push_back({"surface", "vert", shaders::surfaceVertex, d});
                stages.push_back({"surface", "frag", shaders::surfaceFragment, d});
            }
        }
    }
    stages.push_back({"gloss", "vert", shaders::glossVertex, ""});
    stages.push_back({"gloss", "frag", shaders::glossFragment, ""});
    stages.push_back({"depth", "vert", shaders::depthVertex, ""});
    stages.push_back({"depth", "frag", shaders::depthFragment, ""});
    for (bool stars : {false, true}) {
        for (bool clouds : {false, true}) {
            const std::string d = shaders::skyDefines({stars, clouds});
            stages.push_back({"sky", "vert", shaders::skyVertex, d});
            stages.push_back({"sky", "frag", shaders::skyFragment, d});
        }
    }
    stages.push_back({"glow", "vert", shaders::glowVertex, ""});
    stages.push_back({"glow", "frag", shaders::glowFragment, ""});
    stages.push_back({"smoothing", "vert", shaders::smoothVertex, ""});
    stages.push_back({"smoothing", "frag", shaders::smoothFragment, ""});
    stages.push_back({"stretch", "frag", shaders::stretchFragment, ""});
    stages.push_back({"particle", "vert", shaders::particleVertex, ""});
    stages.push_back({"particle", "frag", shaders::particleFragment, ""});
    stages.push_back({"ui", "vert", shaders::uiVertex, ""});
    stages.push_back({"ui", "frag", shaders::uiFragment, ""});
    return stages;
}

std::string findValidator() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / "glslangValidator";
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

TEST(ShaderValidation, EveryStageCompilesAsGlslEs300AndGlsl330) {
    const std::string validator = findValidator();
    if (validator.empty()) GTEST_SKIP() << "glslangValidator is not installed (Debian: glslang-tools)";
    const tests::TempDir dir;
    // The same version lines the window puts first (DesktopWindow::shaderHeader).
    const std::pair<const char*, const char*> headers[] = {
        {"es300", "#version 300 es\nprecision highp float;\n"},
        {"core330", "#version 330 core\n"},
    };
    int n = 0;
    for (const auto& [language, header] : headers) {
        for (const Stage& s : allStages()) {
            const fs::path file = dir.path() / (std::to_string(n++) + "." + s.stage);
            std::ofstream(file) << header << s.defines << s.source;
            const tests::ProgramResult run = tests::runProgram(validator, {file.string()});
            EXPECT_EQ(run.exitCode, 0)
                << s.program << " " << s.stage << " as " << language << " with\n" << s.defines << run.output;
        }
    }
}

} // namespace
} // namespace engine::desktop
