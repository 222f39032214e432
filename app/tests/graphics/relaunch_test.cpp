#include "app/src/graphics/relaunch.hpp"

#include "app/src/graphics/graphics_memory_store.hpp"
#include "app/src/i18n/translate.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace quorvane::app::graphics {
namespace {

namespace fs = std::filesystem;
using B = GraphicsBackend;
using K = NextStep::Kind;

const std::vector<B> auto_gl_software = {B::Auto, B::Gl, B::Logiciel};

RelaunchState state_on(B backend, std::uint32_t generation = 0, std::uint32_t losses = 0) {
    RelaunchState state;
    state.backend = backend;
    state.generation = generation;
    state.losses = losses;
    return state;
}

TEST(RelaunchOutcome, TheWatchAndTheRunGiveTheOutcome) {
    struct Case {
        const char* name;
        std::optional<std::string> loss;
        bool first_frame;
        bool restart;
        WindowRun run;
        OutcomeKind expected;
        const char* text;
    };
    const Case cases[] = {
        {"closed", std::nullopt, true, false, {}, OutcomeKind::Closed, ""},
        {"loss_before_first_frame",
         "Device lost",
         false,
         false,
         {},
         OutcomeKind::StartupFailure,
         "Device lost"},
        {"loss_after_first_frame",
         "Device lost",
         true,
         false,
         {},
         OutcomeKind::Loss,
         "Device lost"},
        {"loss_wins_over_restart", "x", true, true, {}, OutcomeKind::Loss, "x"},
        {"restart", std::nullopt, true, true, {}, OutcomeKind::Restart, ""},
        {"error_before_first_frame",
         std::nullopt,
         false,
         false,
         {.failed = true, .error_text = "no GL"},
         OutcomeKind::StartupFailure,
         "no GL"},
        {"no_display",
         std::nullopt,
         false,
         false,
         {.failed = true, .error_text = "EventLoopError: no display"},
         OutcomeKind::EventLoopFailure,
         "EventLoopError: no display"},
        {"error_after_first_frame",
         std::nullopt,
         true,
         false,
         {.failed = true, .error_text = "gone", .failed_before_first_frame = false},
         OutcomeKind::Loss,
         "gone"},
        {"fault_before_first_frame",
         std::nullopt,
         false,
         false,
         {.faulted = true, .fault_message = "boom"},
         OutcomeKind::StartupFailure,
         "boom"},
        {"device_fault_after",
         std::nullopt,
         true,
         false,
         {.faulted = true, .fault_message = "The DEVICE IS LOST"},
         OutcomeKind::Loss,
         "The DEVICE IS LOST"},
        {"unrelated_fault",
         std::nullopt,
         true,
         false,
         {.faulted = true, .fault_message = "index"},
         OutcomeKind::UnrelatedFault,
         "index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsWatch watch;
        watch.loss_reason = c.loss;
        watch.first_frame_seen = c.first_frame;
        if (c.restart) {
            watch.relaunch_request = RelaunchRequest{{}, 0, std::vector<B>{B::Gl}};
        }
        const auto outcome = classify_graphics_outcome(watch, c.run);
        EXPECT_EQ(outcome.kind, c.expected);
        EXPECT_EQ(outcome.failure_text, c.text);
        EXPECT_FALSE(watch.relaunch_request) << "the request is taken out";
    }
}

TEST(RelaunchChain, StartupFailuresWalkTheCandidatesThenEndTheChain) {
    RelaunchState state = state_on(B::Auto);
    std::vector<B> backends{state.backend};
    NextStep step;
    for (int process = 0; process < 5; ++process) {
        step = next_graphics_step(
            {OutcomeKind::StartupFailure, "fails on " + std::to_string(process), {}, std::nullopt},
            state,
            auto_gl_software,
            1);
        if (step.kind != K::Relaunch) {
            break;
        }
        EXPECT_EQ(step.state.reason, LaunchReason::StartupFailure);
        state = step.state;
        backends.push_back(state.backend);
    }
    EXPECT_EQ(backends, (std::vector<B>{B::Auto, B::Gl, B::Logiciel}));
    ASSERT_EQ(step.kind, K::EndOfChain);
    ASSERT_EQ(step.failures.size(), 3u);
    EXPECT_EQ(step.failures[0], (Failure{B::Auto, "fails on 0"}));
    EXPECT_EQ(step.failures[2], (Failure{B::Logiciel, "fails on 2"}));
}

TEST(RelaunchChain, TheAdapterBackendCountsAsTriedUnlessItIsSoftware) {
    const auto on_gl = next_graphics_step(
        {OutcomeKind::StartupFailure, "x", {}, B::Gl}, state_on(B::Auto), auto_gl_software, 1);
    EXPECT_EQ(on_gl.state.backend, B::Logiciel);
    EXPECT_EQ(on_gl.state.tried, (std::vector<B>{B::Auto, B::Gl}));
    const auto on_cpu = next_graphics_step(
        {OutcomeKind::StartupFailure, "x", {}, B::Logiciel},
        state_on(B::Auto),
        auto_gl_software,
        1);
    EXPECT_EQ(on_cpu.state.backend, B::Gl);
}

TEST(RelaunchChain, AFirstLossRetriesTheSameBackendASecondMovesOn) {
    const GraphicsOutcome loss{OutcomeKind::Loss, "Device lost", {}, std::nullopt};
    const auto first = next_graphics_step(loss, state_on(B::Auto), auto_gl_software, 1);
    ASSERT_EQ(first.kind, K::Relaunch);
    EXPECT_EQ(first.state.backend, B::Auto);
    EXPECT_EQ(first.state.losses, 1u);
    EXPECT_EQ(first.state.generation, 1u);
    EXPECT_TRUE(first.state.tried.empty());
    EXPECT_EQ(first.state.reason, LaunchReason::DeviceLost);
    const auto second = next_graphics_step(loss, first.state, auto_gl_software, 1);
    ASSERT_EQ(second.kind, K::Relaunch);
    EXPECT_EQ(second.state.backend, B::Gl);
    EXPECT_EQ(second.state.losses, 2u);
    EXPECT_EQ(second.state.failures.size(), 1u);
}

TEST(RelaunchChain, GenerationEightEndsTheChainAndOtherOutcomesAreFinal) {
    const auto late = next_graphics_step(
        {OutcomeKind::StartupFailure, "x", {}, std::nullopt},
        state_on(B::Auto, 8),
        auto_gl_software,
        1);
    EXPECT_EQ(late.kind, K::EndOfChain);
    const auto late_loss = next_graphics_step(
        {OutcomeKind::Loss, "x", {}, std::nullopt}, state_on(B::Auto, 8), auto_gl_software, 1);
    EXPECT_EQ(late_loss.kind, K::EndOfChain);
    const auto no_display = next_graphics_step(
        {OutcomeKind::EventLoopFailure, "EventLoopError", {}, std::nullopt},
        state_on(B::Gl),
        auto_gl_software,
        1);
    ASSERT_EQ(no_display.kind, K::EndOfChain);
    EXPECT_EQ(no_display.failures, (std::vector<Failure>{{B::Gl, "EventLoopError"}}));
    EXPECT_EQ(next_graphics_step({}, state_on(B::Gl), auto_gl_software, 1).kind, K::NormalEnd);
    EXPECT_EQ(
        next_graphics_step(
            {OutcomeKind::UnrelatedFault, "x", {}, std::nullopt},
            state_on(B::Gl),
            auto_gl_software,
            1)
            .kind,
        K::NoAction);
    GraphicsOutcome restart{
        OutcomeKind::Restart, "", RelaunchRequest{{}, 0, std::vector<B>{B::Logiciel}}, {}};
    const auto restarted = next_graphics_step(restart, state_on(B::Gl, 5, 2), auto_gl_software, 77);
    ASSERT_EQ(restarted.kind, K::Relaunch);
    EXPECT_EQ(restarted.state.backend, B::Logiciel);
    EXPECT_EQ(restarted.state.generation, 0u);
    EXPECT_EQ(restarted.state.losses, 0u);
    EXPECT_EQ(restarted.state.launched_at, 77u);
    EXPECT_EQ(restarted.state.reason, LaunchReason::Restart);
}

TEST(RelaunchChain, FailureTextsAreTrimmedAndCutAt400Characters) {
    EXPECT_EQ(limit_failure_text("  x \n"), "x");
    const std::string exact(400, 'e');
    EXPECT_EQ(limit_failure_text(exact), exact);
    std::string long_text;
    for (int i = 0; i < 401; ++i) {
        long_text += "é";
    }
    std::string cut;
    for (int i = 0; i < 400; ++i) {
        cut += "é";
    }
    EXPECT_EQ(limit_failure_text(long_text), cut + "…");
}

TEST(RelaunchDocumentsFile, RoundTripsEveryPathAndSkipsBadLines) {
    const RelaunchDocuments documents{
        {{RelaunchDocument::Kind::File, std::string("/a/\xff.pdf"), std::nullopt, 3},
         {RelaunchDocument::Kind::Copy, "/d/recuperation-1-2-3.pdf", fs::path("/a/b.pdf"), 0},
         {RelaunchDocument::Kind::Copy, "/d/recuperation-4.pdf", std::nullopt, 7}},
        2};
    const std::string text = format_relaunch_documents(documents);
    EXPECT_NE(text.find("fichier\t3\tnatif:2f612fff2e706466\n"), std::string::npos) << text;
    EXPECT_EQ(parse_relaunch_documents(text), documents);
    const auto tolerant =
        parse_relaunch_documents("quorvane-relance-1\r\nactif=x\nfichier\tnope\t/a\nfichier\t1\t/"
                                 "b\textra\ncopie\t2\tnatif:zz\t\n"
                                 "fichier\t5\t/ok.pdf\n");
    ASSERT_TRUE(tolerant);
    EXPECT_EQ(tolerant->active, 0u);
    ASSERT_EQ(tolerant->documents.size(), 1u);
    EXPECT_EQ(tolerant->documents[0].path, fs::path("/ok.pdf"));
    EXPECT_FALSE(parse_relaunch_documents("quorvane-relance-2\nfichier\t1\t/a\n"));

    testing::TempFolder dir("relaunch-documents");
    const auto written = write_relaunch_documents(dir / "data", documents);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(written->filename(), "relance-" + std::to_string(getpid()) + ".txt");
    EXPECT_EQ(read_relaunch_documents(*written), documents);
    EXPECT_FALSE(fs::exists(*written)) << "the child removes the file it read";
    testing::write_file_bytes(dir / "foreign.txt", "something else\n");
    EXPECT_FALSE(read_relaunch_documents(dir / "foreign.txt"));
    EXPECT_FALSE(fs::exists(dir / "foreign.txt"));
}

TEST(FinalMessage, NamesEveryBackendTriedWithItsFailure) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    const std::string message = final_startup_failure_message(
        {{B::Auto, "no adapter"}, {B::Gl, "no GL 3.3"}, {B::Gl, "again"}});
    EXPECT_TRUE(message.starts_with("Quorvane could not open its window\n\nNo graphics engine"));
    EXPECT_NE(
        message.find("\n\nEngines tried: Automatic, OpenGL, OpenGL\n\nAutomatic : no adapter\n"
                     "OpenGL : no GL 3.3\nOpenGL : again"),
        std::string::npos)
        << message;
    EXPECT_FALSE(message.ends_with("\n"));
    i18n::set_thread_language(i18n::UiLanguage::French);
}

TEST(DeviceWatch, TheFirstLossIsKeptAndOnlyLostDevicesAreRecorded) {
    EXPECT_TRUE(is_device_lost_text("vkQueueSubmit: Device Lost"));
    EXPECT_TRUE(is_device_lost_text("ERROR_DEVICELOST"));
    EXPECT_TRUE(is_device_lost_text("the device is lost"));
    EXPECT_FALSE(is_device_lost_text("validation error"));

    GraphicsWatch watch;
    auto signal = std::make_shared<ui::RepaintSignal>();
    const ui::RepaintHandle repaint(signal);
    on_device_lost(watch, repaint, true, "dropped by the program");
    EXPECT_FALSE(device_loss_reason(watch));
    EXPECT_THROW(on_graphics_error(watch, repaint, "validation error"), std::logic_error);
    EXPECT_FALSE(device_loss_reason(watch));
    on_device_lost(watch, repaint, false, "reset");
    EXPECT_EQ(device_loss_reason(watch), "Unknown : reset");
    EXPECT_TRUE(signal->deadline());
    on_graphics_error(watch, repaint, "validation error"); // absorbed after a loss
    on_graphics_error(watch, repaint, "Device lost again");
    EXPECT_EQ(device_loss_reason(watch), "Unknown : reset");
}

TEST(DeviceWatch, TheSimulatedLossComesAbout300MillisecondsLater) {
    auto watch = std::make_shared<GraphicsWatch>();
    const auto start = std::chrono::steady_clock::now();
    start_simulated_device_loss(watch, ui::RepaintHandle());
    while (!device_loss_reason(*watch) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(device_loss_reason(*watch), "perte simulée du périphérique (Device lost)");
}

TEST(BackendConfirmation, TheBackendThatWorkedIsRetainedUnderTheAutomaticChoice) {
    testing::TempFolder dir("confirm");
    struct Case {
        const char* name;
        GraphicsChoice memory;
        std::optional<B> override_backend;
        B backend;
        std::optional<GraphicsChoice> pending;
    };
    const Case cases[] = {
        {"gl_retained", {}, std::nullopt, B::Gl, GraphicsChoice{B::Auto, B::Gl}},
        {"auto_clears",
         {B::Auto, B::Gl},
         std::nullopt,
         B::Auto,
         GraphicsChoice{B::Auto, std::nullopt}},
        {"unchanged", {B::Auto, B::Gl}, std::nullopt, B::Gl, std::nullopt},
        {"user_choice", {B::Vulkan, std::nullopt}, std::nullopt, B::Gl, std::nullopt},
        {"override", {}, B::Gl, B::Gl, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsStartup startup;
        startup.memory = c.memory;
        startup.override_backend = c.override_backend;
        startup.state.backend = c.backend;
        startup.memory_path = dir / c.name / "moteur-graphique.txt";
        auto watch = std::make_shared<GraphicsWatch>();
        confirm_graphics_backend(startup, watch, ui::RepaintHandle())(std::nullopt);
        EXPECT_EQ(watch->pending_store, c.pending);
        // At exit the pending pair is written whole, whatever the thread did.
        write_pending_graphics_store(*watch, startup.memory_path);
        if (c.pending) {
            EXPECT_EQ(read_graphics_memory(dir / c.name), *c.pending);
        } else {
            EXPECT_FALSE(fs::exists(*startup.memory_path));
        }
    }
}

} // namespace
} // namespace quorvane::app::graphics
