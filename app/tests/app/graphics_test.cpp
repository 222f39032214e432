// The frame's side of graphics failures: the start-up notice, the close
// before the first frame, and the relaunch that waits for busy tabs and hands
// the documents over, with a recovery copy for each modified one.
#include "app/src/app/graphics.hpp"

#include "app/src/app/page_changes.hpp"
#include "app/src/app/recovery/recovery_files.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/window_driver.hpp"

#include <memory>

namespace quorvane::app::app {
namespace {

namespace fs = std::filesystem;
using graphics::GraphicsBackend;
using graphics::LaunchReason;
using graphics::RelaunchDocument;
using namespace std::chrono_literals;

TEST(GraphicsStartupNotice, FollowsWhyThisProcessStarted) {
    struct Case {
        LaunchReason reason;
        std::vector<std::pair<GraphicsBackend, std::string>> failures;
        bool documents;
        std::optional<GraphicsStartupNotice::Kind> kind;
    };
    const Case cases[] = {
        {LaunchReason::Launch, {}, false, std::nullopt},
        {LaunchReason::DeviceLost, {}, true, GraphicsStartupNotice::Kind::Relaunched},
        {LaunchReason::Restart, {}, false, GraphicsStartupNotice::Kind::Relaunched},
        {LaunchReason::StartupFailure, {{GraphicsBackend::Vulkan, "x"}}, false, GraphicsStartupNotice::Kind::FellBack},
        {LaunchReason::StartupFailure, {}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        graphics::RelaunchState state;
        state.reason = c.reason;
        state.failures = c.failures;
        const auto notice = graphics_startup_notice(state, c.documents);
        ASSERT_EQ(notice.has_value(), c.kind.has_value()) << static_cast<int>(c.reason);
        if (notice) {
            EXPECT_EQ(notice->kind, *c.kind);
            EXPECT_EQ(notice->documents_handed_over, c.documents);
        }
    }
}

class GraphicsStep : public ::testing::Test {
protected:
    void SetUp() override {
        app().graphics_watch = watch_;
        driver_.frame();
    }
    App& app() { return driver_.app(); }
    std::optional<graphics::RelaunchRequest> handed_over() {
        const std::lock_guard guard(watch_->relaunch_request_mutex);
        return watch_->relaunch_request;
    }
    std::string open_modified(const std::string& name) {
        const std::string path = driver_.write_pdf(name, 2);
        driver_.open(path);
        edit_job_rotation(app(), {0}, 1);
        EXPECT_TRUE(driver_.frames_until([&] { return app().active_tab->document->modified; }));
        return path;
    }

    quorvane::testing::WindowDriver driver_{"graphics-step"};
    std::shared_ptr<graphics::GraphicsWatch> watch_ = std::make_shared<graphics::GraphicsWatch>();
};

TEST_F(GraphicsStep, TheFallBackNoticeNamesTheBackEndsOnce) {
    app().graphics_notice = GraphicsStartupNotice{
        .kind = GraphicsStartupNotice::Kind::FellBack,
        .failed = {GraphicsBackend::Vulkan, GraphicsBackend::Gl},
        .used = GraphicsBackend::Logiciel};
    const std::size_t before = app().toasts.shown.size();
    driver_.frame();
    driver_.frame();
    ASSERT_EQ(app().toasts.shown.size(), before + 1);
    EXPECT_EQ(
        app().toasts.shown.back().text,
        i18n::tr_args(
            "gpu-fell-back",
            {{"used", std::string(i18n::tr("gpu-backend-software"))}, {"failed", "Vulkan, OpenGL"}, {"count", 2.0}}));
    EXPECT_FALSE(app().graphics_notice);
}

TEST_F(GraphicsStep, ARelaunchNoticeSaysWhetherDocumentsCameAlong) {
    for (const bool documents : {false, true}) {
        app().toasts.shown.clear();
        app().graphics_notice =
            GraphicsStartupNotice{.kind = GraphicsStartupNotice::Kind::Relaunched, .documents_handed_over = documents};
        driver_.frame();
        ASSERT_FALSE(app().toasts.shown.empty());
        EXPECT_EQ(app().toasts.shown.back().text, i18n::tr(documents ? "gpu-relaunched-documents" : "gpu-relaunched"));
    }
}

TEST_F(GraphicsStep, ALossBeforeTheFirstFrameClosesAtOnceWithoutHandOver) {
    driver_.open(driver_.write_pdf("a.pdf", 1));
    graphics::record_device_loss(*watch_, "Device lost");
    driver_.frame();
    driver_.frame();
    EXPECT_TRUE(driver_.harness().window_closed());
    EXPECT_TRUE(app().relaunch_handed_over);
    EXPECT_FALSE(handed_over());
    EXPECT_FALSE(app().recovery_copies_kept);
}

TEST_F(GraphicsStep, ALossHandsTheDocumentsOverWithACopyOfTheModifiedOne) {
    const std::string saved = driver_.write_pdf("saved.pdf", 1);
    driver_.open(saved);
    const std::string modified = open_modified("modified.pdf");
    watch_->first_frame_seen = true;
    graphics::record_device_loss(*watch_, "Device lost");
    driver_.frame();
    driver_.frame();
    const auto request = handed_over();
    ASSERT_TRUE(request);
    EXPECT_TRUE(driver_.harness().window_closed());
    EXPECT_TRUE(app().recovery_copies_kept);
    // A tab without a document (the start page) is dropped.
    ASSERT_EQ(request->documents.size(), 2u);
    EXPECT_EQ(request->documents[0].kind, RelaunchDocument::Kind::File);
    EXPECT_EQ(request->documents[0].path, fs::path(saved));
    EXPECT_EQ(request->documents[1].kind, RelaunchDocument::Kind::Copy);
    EXPECT_EQ(request->documents[1].original_path, fs::path(modified));
    EXPECT_EQ(request->active, 1u);
    EXPECT_FALSE(request->restart_backends);
    // The copy holds the change; the file on disk does not.
    EXPECT_EQ(driver_.rotation_on_disk(request->documents[1].path.string(), 0), std::optional(1));
    EXPECT_EQ(driver_.rotation_on_disk(modified, 0), std::optional(0));
}

TEST_F(GraphicsStep, ARestartWaitsForABusyTabThenGoesWithTheChosenOrder) {
    driver_.open(driver_.write_pdf("busy.pdf", 1));
    auto hold = std::make_shared<bool>(true);
    std::function<void(App&)> requeue = [hold, &requeue](App& a) {
        if (*hold) {
            a.active_tab->deferred_actions.push_back(
                history::DeferredEntry{history::RunAction{requeue}, std::chrono::steady_clock::now()});
        }
    };
    app().active_tab->deferred_actions.push_back(
        history::DeferredEntry{history::RunAction{requeue}, std::chrono::steady_clock::now()});
    request_graphics_restart(app(), std::vector<GraphicsBackend>{GraphicsBackend::Gl});
    for (int i = 0; i < 3; ++i) {
        driver_.frame();
    }
    EXPECT_FALSE(driver_.harness().window_closed());
    EXPECT_FALSE(handed_over());
    EXPECT_TRUE(app().graphics_restart);
    *hold = false;
    app().active_tab->deferred_actions.clear();
    driver_.frame();
    driver_.frame();
    const auto request = handed_over();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->restart_backends, std::vector<GraphicsBackend>{GraphicsBackend::Gl});
    EXPECT_EQ(request->documents.size(), 1u);
    EXPECT_TRUE(driver_.harness().window_closed());
}

TEST_F(GraphicsStep, WaitingEndsAfterFiveWholeSeconds) {
    driver_.open(driver_.write_pdf("w.pdf", 1));
    app().active_tab->deferred_actions.push_back(
        history::DeferredEntry{history::RunAction{[](App&) {}}, std::chrono::steady_clock::now()});
    const auto now = std::chrono::steady_clock::now();
    struct Case {
        std::chrono::steady_clock::duration since_ago;
        bool waits;
    };
    const Case cases[] = {{0s, true}, {4999ms, true}, {5s, false}, {60s, false}, {-3s, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(relaunch_waits(app(), now - c.since_ago, now), c.waits)
            << std::chrono::duration_cast<std::chrono::milliseconds>(c.since_ago).count();
    }
    app().active_tab->deferred_actions.clear();
    EXPECT_FALSE(relaunch_waits(app(), now, now)) << "nothing busy: no wait";
}

} // namespace
} // namespace quorvane::app::app
