#include "app/src/graphics/graphics_plan.hpp"

#include "app/src/i18n/translate.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace quorvane::app::graphics {
namespace {

namespace fs = std::filesystem;
using B = GraphicsBackend;

TEST(GraphicsMemory, ReadsTolerantly) {
    struct Case {
        const char* name;
        const char* text;
        GraphicsChoice expected;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"choice_and_retained", "choix=auto\nretenu=gl\n", {B::Auto, B::Gl}},
        {"retained_auto_ignored", "retenu=auto\n", {}},
        {"trimmed_and_case_insensitive", "  retenu  =  OpenGL \r\n", {B::Auto, B::Gl}},
        {"junk_lines_skipped",
         "nonsense\nchoix=nope\nchoix=vulkan\nother=gl\n",
         {B::Vulkan, std::nullopt}},
        {"later_line_wins", "choix=gl\nchoix=logiciel\n", {B::Logiciel, std::nullopt}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_graphics_memory(c.text), c.expected) << c.name;
    }
    EXPECT_EQ(format_graphics_memory({B::Auto, B::Gl}), "choix=auto\nretenu=gl\n");
    EXPECT_EQ(format_graphics_memory({B::Vulkan, std::nullopt}), "choix=vulkan\n");
}

TEST(GraphicsMemory, WrittenAtomicallyAndReadBack) {
    const fs::path dir = fs::temp_directory_path() / ("qv-gfx-" + std::to_string(getpid()));
    const fs::path file = dir / "nested" / std::string(graphics_memory_file_name);
    ASSERT_TRUE(write_graphics_memory({B::Auto, B::Gl}, file).has_value());
    EXPECT_EQ(read_graphics_memory(dir / "nested"), (GraphicsChoice{B::Auto, B::Gl}));
    EXPECT_EQ(read_graphics_memory(std::nullopt), GraphicsChoice{});
    EXPECT_EQ(read_graphics_memory(dir / "absent"), GraphicsChoice{});
    std::ofstream(file, std::ios::binary) << "choix=\xff\xfe\n";
    EXPECT_EQ(read_graphics_memory(dir / "nested"), GraphicsChoice{});
    fs::remove_all(dir);
}

TEST(GraphicsPlan, CandidateOrder) {
    using V = std::vector<B>;
    EXPECT_EQ(
        plan_backend_order(B::Auto, std::nullopt, std::nullopt), (V{B::Auto, B::Gl, B::Logiciel}));
    EXPECT_EQ(
        plan_backend_order(B::Vulkan, std::nullopt, std::nullopt),
        (V{B::Vulkan, B::Auto, B::Gl, B::Logiciel}));
    EXPECT_EQ(plan_backend_order(B::Auto, B::Gl, std::nullopt), (V{B::Gl, B::Auto, B::Logiciel}));
    EXPECT_EQ(
        plan_backend_order(B::Dx12, std::nullopt, std::nullopt), (V{B::Auto, B::Gl, B::Logiciel}));
    EXPECT_EQ(
        plan_backend_order(B::Auto, B::Metal, std::nullopt), (V{B::Auto, B::Gl, B::Logiciel}));
    EXPECT_EQ(plan_backend_order(B::Vulkan, B::Gl, B::Logiciel), (V{B::Logiciel, B::Auto, B::Gl}));
    EXPECT_EQ(plan_backend_order(B::Gl, std::nullopt, B::Dx12), (V{B::Gl, B::Auto, B::Logiciel}));
}

TEST(RelaunchState, RoundTripWithEscapedFailures) {
    RelaunchState state;
    state.tried = {B::Auto, B::Gl};
    state.failures = {{B::Auto, "ligne 1\nligne 2\r avec \\ barre"}};
    state.launched_at = 1234567890123;
    state.losses = 2;
    state.generation = 3;
    state.reason = LaunchReason::DeviceLost;
    state.backend = B::Logiciel;
    const std::string text = format_relaunch_state(state);
    EXPECT_NE(text.find("echec=auto\tligne 1\\nligne 2 avec \\\\ barre\n"), std::string::npos)
        << text;
    auto back = parse_relaunch_state(text, 0);
    ASSERT_TRUE(back.has_value());
    state.failures[0].second = "ligne 1\nligne 2 avec \\ barre"; // the carriage return is dropped
    EXPECT_EQ(*back, state);
}

TEST(RelaunchState, InvalidTexts) {
    const char* invalid[] = {
        "",
        "version=1\nmoteur=gl\n",                        // no generation
        "version=2\nmoteur=gl\ngeneration=0\n",          // wrong version
        "version=1\nmoteur=nope\ngeneration=0\n",        // unknown word
        "version=1\nmoteur=gl\ngeneration=-1\n",         // sign
        "version=1\nmoteur=gl\ngeneration=4294967296\n", // overflow
        "version=1\nmoteur=gl\ngeneration=0\nno equals\n",
        "version=1\nmoteur=gl\ngeneration=0\nmotif=autre\n",
        "version=1\nmoteur=gl\ngeneration=0\nechec=gl sans tabulation\n",
    };
    for (const char* text : invalid) {
        EXPECT_FALSE(parse_relaunch_state(text, 0).has_value()) << text;
    }
    const auto minimal =
        parse_relaunch_state("version=1\nmoteur=gl\ngeneration=+1\ninconnu=x\n", 77);
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->generation, 1u);
    EXPECT_EQ(minimal->reason, LaunchReason::StartupFailure);
    EXPECT_EQ(minimal->launched_at, 77u);
}

TEST(GpuSimulation, FailAndLoseLists) {
    const auto simulation = parse_gpu_simulation("vulkan,gl:perte,nope:perte,gl:autre");
    EXPECT_EQ(simulation.fail_on, (std::vector<B>{B::Vulkan}));
    EXPECT_EQ(simulation.lose_on, (std::vector<B>{B::Gl}));
}

std::map<std::string, std::string>* fake_environment = nullptr;
std::optional<std::string> lookup(const char* name) {
    const auto it = fake_environment->find(name);
    return it == fake_environment->end() ? std::nullopt : std::optional<std::string>(it->second);
}

TEST(GraphicsStartupDecision, UserStartRelaunchAndOverride) {
    std::map<std::string, std::string> env;
    fake_environment = &env;
    auto startup = decide_graphics_startup(std::nullopt, &lookup);
    EXPECT_EQ(startup.state.backend, B::Auto);
    EXPECT_EQ(startup.state.generation, 0u);
    EXPECT_EQ(startup.state.reason, LaunchReason::Launch);

    env["QUORVANE_GRAPHICS_BACKEND"] = "logiciel";
    EXPECT_EQ(decide_graphics_startup(std::nullopt, &lookup).state.backend, B::Logiciel);

    // In a relaunched process the variable is ignored and a broken state
    // gives generation 8, the last try.
    env["QUORVANE_RELANCE"] = "";
    startup = decide_graphics_startup(std::nullopt, &lookup);
    EXPECT_EQ(startup.state.generation, 8u);
    EXPECT_EQ(startup.state.backend, B::Auto);
    EXPECT_FALSE(startup.override_backend.has_value());

    env["QUORVANE_RELANCE"] = "version=1\nmoteur=gl\ngeneration=1\n";
    env["QUORVANE_GPU_SIMULATION"] = "gl";
    startup = decide_graphics_startup(std::nullopt, &lookup);
    EXPECT_EQ(startup.state.backend, B::Gl);
    EXPECT_TRUE(backend_request(startup).simulate_failure);
    fake_environment = nullptr;
}

TEST(GraphicsNames, TranslatedWhereTheyAreWords) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    EXPECT_EQ(backend_display_name(B::Auto), "Automatic");
    EXPECT_EQ(backend_display_name(B::Logiciel), "Software (no graphics card)");
    EXPECT_EQ(backend_display_name(B::Gl), "OpenGL");
    i18n::set_thread_language(i18n::UiLanguage::French);
    EXPECT_EQ(backend_display_name(B::Auto), "Automatique");
}

} // namespace
} // namespace quorvane::app::graphics
