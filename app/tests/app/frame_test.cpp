// The window's pass as a whole: its first pass, what it takes once per
// displayed frame, the idle cursor, the title, background tabs, the stored
// values it writes and the immediate recovery copy.
#include "app/src/app/app_update.hpp"
#include "app/src/app/frame_end.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/recovery/immediate_copy.hpp"
#include "app/src/app/recovery_copies.hpp"
#include "app/src/app/stored_writes.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/tests/app/window_driver.hpp"
#include "app/src/ui/context.hpp"

namespace quorvane::app::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Frame : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"frame"};
    App& app() { return driver_.app(); }

    std::size_t titles_sent() {
        std::size_t n = 0;
        for (const auto& command : driver_.harness().commands()) {
            n += command.kind == ui::ViewportCommand::Kind::Title ? 1 : 0;
        }
        return n;
    }
    bool blinking(ui::Theme theme) { return driver_.harness().ctx().style_of(theme).visuals.text_cursor.blink; }
};

TEST_F(Frame, TheFirstPassOnlyInstallsTheFontsAndTheNextDrawsTheWindow) {
    const auto& first = driver_.frame();
    EXPECT_TRUE(driver_.harness().ctx().font_definitions().has_family(ui::FontFamily::named("semibold")));
    EXPECT_FALSE(app().fonts_ready);
    EXPECT_EQ(titles_sent(), 0u);
    ASSERT_TRUE(first.repaint_delay);
    EXPECT_EQ(*first.repaint_delay, 0.0);
    driver_.frame();
    EXPECT_TRUE(app().fonts_ready);
    EXPECT_EQ(driver_.harness().title(), "Quorvane");
}

TEST_F(Frame, TheTitleIsSentOnlyWhenItChanges) {
    for (int i = 0; i < 4; ++i) {
        driver_.frame();
    }
    EXPECT_EQ(titles_sent(), 1u);
    const std::string path = driver_.write_pdf("report.pdf", 2);
    driver_.open(path);
    driver_.frame();
    EXPECT_EQ(driver_.harness().title(), "report.pdf — Quorvane");
    edit_job_rotation(app(), {1}, 2);
    driver_.frame();
    driver_.frame();
    EXPECT_EQ(driver_.harness().title(), "• report.pdf — Quorvane");
    EXPECT_EQ(titles_sent(), 3u);
}

TEST_F(Frame, ANarrowWindowIsBelow1280Points) {
    driver_.frame();
    const std::pair<float, bool> cases[] = {{1279.0f, true}, {1280.0f, false}, {900.0f, true}};
    for (const auto& [width, narrow] : cases) {
        driver_.harness().set_screen_size({width, 800.0f});
        driver_.frame();
        EXPECT_EQ(app().narrow_window, narrow) << width;
    }
}

TEST_F(Frame, ASecondPassOfTheSameFrameKeepsTheFramesStart) {
    driver_.frame();
    driver_.open(driver_.write_pdf("p.pdf", 1));
    std::vector<std::chrono::steady_clock::time_point> starts;
    std::vector<std::uint64_t> counters;
    const auto& out = driver_.harness().run([&](ui::Context& ctx) {
        ui::WindowFrame frame;
        if (ctx.pass_index() == 1) {
            // A change made between the passes is not taken as the start.
            edit_job_rotation(app(), {0}, 1);
        }
        app_update(app(), ctx, frame);
        starts.push_back(app().frame_started_at);
        counters.push_back(app().active_tab->change_counter_at_frame_start);
        if (ctx.pass_index() == 0) {
            std::this_thread::sleep_for(2ms);
            ctx.request_discard("test");
        }
    });
    ASSERT_EQ(out.pass_count, 2u);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], starts[1]);
    EXPECT_EQ(counters[0], counters[1]);
    EXPECT_NE(app().active_tab->document->edit_counter, counters[1]);
}

TEST_F(Frame, AnIdleWindowStopsTheCursorBlinkingUntilTheNextInput) {
    driver_.frame();
    driver_.frame();
    EXPECT_TRUE(blinking(ui::Theme::Light));
    driver_.harness().advance_time(4.9);
    driver_.frame();
    EXPECT_TRUE(blinking(ui::Theme::Light)) << "under 5 s";
    driver_.harness().advance_time(0.2);
    driver_.frame();
    EXPECT_FALSE(blinking(ui::Theme::Light));
    EXPECT_FALSE(blinking(ui::Theme::Dark));
    // Moving the pointer is no activity; a key press is.
    driver_.harness().pointer_move({10.0f, 10.0f});
    driver_.frame();
    EXPECT_FALSE(blinking(ui::Theme::Light));
    driver_.harness().key_press(ui::Key::A);
    driver_.frame();
    EXPECT_TRUE(blinking(ui::Theme::Light));
    EXPECT_TRUE(blinking(ui::Theme::Dark));
}

TEST_F(Frame, BlinkingSwitchedOffByTheStyleIsNeverSwitchedOn) {
    ui::Context& ctx = driver_.harness().ctx();
    for (const ui::Theme theme : {ui::Theme::Light, ui::Theme::Dark}) {
        ui::Style style = ctx.style_of(theme);
        style.visuals.text_cursor.blink = false;
        ctx.set_style_of(theme, style);
    }
    driver_.frame();
    driver_.harness().advance_time(6.0);
    driver_.frame();
    driver_.harness().key_press(ui::Key::A);
    driver_.frame();
    EXPECT_FALSE(blinking(ui::Theme::Light));
}

TEST_F(Frame, ABackgroundTabGetsItsDocumentWithoutBecomingActive) {
    driver_.frame();
    driver_.open(driver_.write_pdf("shown.pdf", 1));
    const std::uint64_t shown = app().active_tab->id;
    app().tab_switch_held = 1;
    tabs::open_path_in_tab(app(), driver_.write_pdf("behind.pdf", 3), std::nullopt);
    app().tab_switch_held = 0;
    ASSERT_EQ(tabs::tab_count(app()), 2u);
    ASSERT_TRUE(tabs::tab_at(app(), 1).open_job);
    ASSERT_TRUE(driver_.frames_until([&] { return tabs::tab_at(app(), 1).document != nullptr; }));
    EXPECT_EQ(app().active_tab->id, shown);
    EXPECT_EQ(app().active_tab_index, 0u);
    EXPECT_FALSE(app().polling_background_tab);
    EXPECT_EQ(tabs::tab_count(app()), 2u);
}

TEST_F(Frame, ALongFrameRestartsTheToastsTime) {
    const std::pair<std::chrono::milliseconds, bool> cases[] = {{1200ms, true}, {900ms, false}};
    for (const auto& [age, restarted] : cases) {
        SCOPED_TRACE(age.count());
        const double deadline = driver_.harness().time() + 5.0;
        app().toasts.shown = {Toast{.text = "a", .deadline = deadline}, Toast{.text = "b", .deadline = deadline}};
        const auto& out = driver_.harness().run([&](ui::Context& ctx) {
            app().frame_started_at = std::chrono::steady_clock::now() - age;
            restart_toasts_after_long_frame(app(), ctx);
        });
        for (const Toast& toast : app().toasts.shown) {
            EXPECT_EQ(toast.deadline.has_value(), !restarted);
        }
        EXPECT_EQ(out.repaint_delay == std::optional(0.0), restarted);
    }
}

// A storage that counts its flushes.
class CountingStorage final : public ui::Storage {
public:
    std::optional<std::string> get(std::string_view key) const override { return inner.get(key); }
    void set(std::string_view key, std::string value) override { inner.set(key, std::move(value)); }
    void remove(std::string_view key) override { inner.remove(key); }
    void flush() override { ++flushes; }
    quorvane::testing::MemoryStorage inner;
    int flushes = 0;
};

TEST_F(Frame, ChangedStoredValuesAreWrittenAndOnlyThePreferencesFlush) {
    CountingStorage storage;
    write_changed_stored_values(app(), &storage);
    EXPECT_TRUE(storage.inner.values().empty()) << "nothing changed, nothing written";

    app().preferences.autosave_minutes = 7;
    app().preferences_changed = true;
    app().user_agreement = UserAgreement{"3", "2026-12-17"};
    app().agreement_changed = true;
    write_changed_stored_values(app(), &storage);
    EXPECT_EQ(storage.flushes, 1);
    EXPECT_EQ(storage.inner.get("preferences"), preferences::write_preferences_text(app().preferences));
    EXPECT_EQ(storage.inner.get("contrat-licence"), std::optional<std::string>("3\t2026-12-17"));
    EXPECT_FALSE(app().preferences_changed);
    EXPECT_FALSE(app().agreement_changed);

    app().recent.scan_banner_hidden = {"/a.pdf", std::string("/b\xff.pdf")};
    app().scan_offer_declined_changed = true;
    write_changed_stored_values(app(), &storage);
    EXPECT_EQ(storage.flushes, 1);
    EXPECT_EQ(storage.inner.get("scan-banner-hidden"), std::optional<std::string>("/a.pdf\n/b\uFFFD.pdf"));

    app().recent.scan_banner_hidden.clear();
    app().scan_offer_declined_changed = true;
    write_changed_stored_values(app(), &storage);
    EXPECT_EQ(storage.inner.get("scan-banner-hidden"), std::optional<std::string>(""));
}

TEST_F(Frame, WithoutAStoragePreferencesStayPending) {
    app().preferences_changed = true;
    app().scan_offer_declined_changed = true;
    write_changed_stored_values(app(), nullptr);
    EXPECT_TRUE(app().preferences_changed);
    EXPECT_FALSE(app().scan_offer_declined_changed);
}

TEST_F(Frame, TheStoredValuesReachTheWindowsStorageWithinTheFrame) {
    driver_.frame();
    app().preferences.autosave_minutes = 9;
    app().preferences_changed = true;
    driver_.frame();
    EXPECT_EQ(driver_.storage().get("preferences"), preferences::write_preferences_text(app().preferences));
}

TEST_F(Frame, TheAnnotationExecutorStartsWithADocumentAndAnswersEachOperation) {
    driver_.frame();
    driver_.frame();
    EXPECT_FALSE(app().active_tab->annotations.executor) << "no document, no executor";
    driver_.open(driver_.write_pdf("notes.pdf", 1));
    driver_.frame();
    ASSERT_TRUE(app().active_tab->annotations.executor);
    const auto executor = app().active_tab->annotations.executor;

    annotate::AnnotationOp removal;
    removal.kind = annotate::AnnotationOpKind::Remove;
    removal.annotation = "a";
    app().active_tab->annotations.queue = {removal, removal};
    driver_.frame();
    // One request at a time leaves the queue; the tab counts as busy.
    EXPECT_EQ(app().active_tab->annotations.queue.size(), 1u);
    EXPECT_TRUE(app().active_tab->annotations.in_flight);
    EXPECT_TRUE(document_actions::tab_busy_with_work(*app().active_tab));
    ASSERT_TRUE(driver_.frames_until([&] {
        return app().active_tab->annotations.queue.empty() && !app().active_tab->annotations.in_flight;
    }));
    EXPECT_EQ(app().active_tab->annotations.executor, executor) << "started once";
    // Nothing writes annotations yet: each operation is reported as failed.
    std::size_t failures = 0;
    for (const Toast& toast : app().toasts.shown) {
        failures += toast.kind == ToastKind::Error ? 1 : 0;
    }
    EXPECT_GE(failures, 1u);
    EXPECT_FALSE(document_actions::tab_busy_with_work(*app().active_tab));
}

TEST_F(Frame, NoAnnotationOperationLeavesWhileASaveHoldsTheDocument) {
    driver_.frame();
    const std::string path = driver_.write_pdf("held.pdf", 1);
    driver_.open(path);
    driver_.frame();
    auto release = std::make_shared<std::atomic<bool>>(false);
    app().active_tab->save_job = jobs::spawn_save_job(
        *app().active_tab->document, path, false, jobs::SaveFollowUp::None, app().repaint_handle,
        [release](const auto& request, const fs::path& target) {
            while (!release->load()) {
                std::this_thread::sleep_for(1ms);
            }
            return core::document::save_document_atomically(request, target);
        });
    annotate::AnnotationOp removal;
    removal.kind = annotate::AnnotationOpKind::Remove;
    app().active_tab->annotations.queue = {removal};
    for (int i = 0; i < 3; ++i) {
        driver_.frame();
    }
    EXPECT_EQ(app().active_tab->annotations.queue.size(), 1u);
    EXPECT_FALSE(app().active_tab->annotations.in_flight);
    *release = true;
    ASSERT_TRUE(driver_.frames_until([&] { return app().active_tab->annotations.queue.empty(); }));
}

class ImmediateCopy : public ::testing::Test {
protected:
    quorvane::testing::WindowDriver driver_{"immediate-copy"};
    fs::path folder() { return driver_.folder() / "copies"; }

    void SetUp() override {
        driver_.frame();
        driver_.open(driver_.write_pdf("doc.pdf", 2));
        edit_job_rotation(driver_.app(), {1}, 3);
    }
    recovery::RecoveryDocument document() { return recovery_document_of(*driver_.app().active_tab->document); }
    recovery::TabRecovery& state() { return driver_.app().active_tab->recovery; }

    // A writer that never finishes.
    void hang_writer() {
        state().job = recovery::RecoveryJob{
            .reply = core::support::channel<recovery::CopyReply>().second,
            .finished = std::make_shared<std::atomic<bool>>(false)};
    }
};

TEST_F(ImmediateCopy, WithNoWriterRunningTheCopyIsWrittenAtOnce) {
    const std::string name = state().name;
    auto written = recovery::write_recovery_copy_now(state(), document(), folder());
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, folder() / (name + ".pdf"));
    EXPECT_EQ(driver_.rotation_on_disk(written->string(), 1), std::optional(3));
    EXPECT_TRUE(fs::exists(folder() / (name + ".txt")));
}

TEST_F(ImmediateCopy, AWriterThatNeverEndsLeavesTheCopyAFreshName) {
    const std::string name = state().name;
    hang_writer();
    const auto started = std::chrono::steady_clock::now();
    auto first = recovery::write_recovery_copy_now(state(), document(), folder(), 100ms);
    ASSERT_TRUE(first) << first.error();
    EXPECT_GE(std::chrono::steady_clock::now() - started, 100ms);
    EXPECT_NE(first->stem().string(), name);
    hang_writer();
    auto second = recovery::write_recovery_copy_now(state(), document(), folder(), 50ms);
    ASSERT_TRUE(second) << second.error();
    EXPECT_NE(*second, *first);
    EXPECT_EQ(driver_.rotation_on_disk(second->string(), 1), std::optional(3));
}

TEST_F(ImmediateCopy, AWriterThatEndsInTimeKeepsTheName) {
    const std::string name = state().name;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    state().job = recovery::RecoveryJob{.reply = core::support::channel<recovery::CopyReply>().second, .finished = finished};
    std::thread ender([finished] {
        std::this_thread::sleep_for(150ms);
        finished->store(true);
    });
    auto written = recovery::write_recovery_copy_now(state(), document(), folder(), 5s);
    ender.join();
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(written->stem().string(), name);
}

} // namespace
} // namespace quorvane::app::app
