// Repaint requests (from passes and from other threads), themes, window
// commands and the close rules as the harness applies them for an app.
#include "app/src/ui/app.hpp"
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <thread>

namespace {

namespace ui = quorvane::app::ui;
using namespace std::chrono_literals;

TEST(Repaint, PassesAskForTheEarliestRepaint) {
    ui::testing::Harness h;
    const ui::FullOutput& none = h.run([](ui::Context&) {});
    EXPECT_FALSE(none.repaint_delay.has_value()); // only on input
    const ui::FullOutput& timed = h.run([](ui::Context& ctx) {
        ctx.request_repaint_after(200ms);
        ctx.request_repaint_after(50ms);
        ctx.request_repaint_after(1s);
    });
    ASSERT_TRUE(timed.repaint_delay.has_value());
    EXPECT_DOUBLE_EQ(*timed.repaint_delay, 0.05);
    const ui::FullOutput& now = h.run([](ui::Context& ctx) {
        ctx.request_repaint_after(16ms);
        ctx.request_repaint();
    });
    EXPECT_DOUBLE_EQ(*now.repaint_delay, 0.0);
}

TEST(Repaint, AnyThreadWakesTheLoopThroughItsHandle) {
    ui::testing::Harness h;
    std::atomic<int> wakes{0};
    h.ctx().repaint_signal()->set_waker([&] { ++wakes; });
    const ui::RepaintHandle handle = h.ctx().repaint_handle();
    EXPECT_FALSE(h.ctx().repaint_signal()->deadline().has_value());
    constexpr int workers = 4;
    std::latch start(workers);
    std::vector<std::jthread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            handle.request_repaint_after(std::chrono::milliseconds(100 * (i + 1)));
        });
    }
    threads.clear(); // joins
    const auto deadline = h.ctx().repaint_signal()->take_deadline();
    ASSERT_TRUE(deadline.has_value());
    EXPECT_LE(*deadline, ui::RepaintSignal::Clock::now() + 100ms);
    EXPECT_GE(wakes.load(), 1); // at least the earliest request woke the loop
    EXPECT_LE(wakes.load(), workers);
    EXPECT_FALSE(h.ctx().repaint_signal()->deadline().has_value()); // served
    // A later request than one pending does not wake again.
    handle.request_repaint_after(10ms);
    const int after_first = wakes.load();
    handle.request_repaint_after(1s);
    EXPECT_EQ(wakes.load(), after_first);
    // A request for later stays when a frame runs earlier for another reason.
    (void)h.ctx().repaint_signal()->take_deadline();
    handle.request_repaint_after(1h);
    EXPECT_FALSE(h.ctx()
                     .repaint_signal()
                     ->take_deadline_if_due(ui::RepaintSignal::Clock::now())
                     .has_value());
    EXPECT_TRUE(h.ctx().repaint_signal()->deadline().has_value());
    EXPECT_TRUE(h.ctx()
                    .repaint_signal()
                    ->take_deadline_if_due(ui::RepaintSignal::Clock::now() + 2h)
                    .has_value());
    EXPECT_FALSE(ui::RepaintHandle{}.is_attached());
    ui::RepaintHandle{}.request_repaint(); // a detached handle does nothing
}

TEST(Themes, PreferenceThenSystemThenFallback) {
    struct Case {
        ui::ThemePreference preference;
        std::optional<ui::Theme> system;
        ui::Theme fallback;
        ui::Theme expected;
    };
    const Case cases[] = {
        {ui::ThemePreference::Dark, ui::Theme::Light, ui::Theme::Light, ui::Theme::Dark},
        {ui::ThemePreference::Light, ui::Theme::Dark, ui::Theme::Dark, ui::Theme::Light},
        {ui::ThemePreference::System, ui::Theme::Dark, ui::Theme::Light, ui::Theme::Dark},
        {ui::ThemePreference::System, std::nullopt, ui::Theme::Light, ui::Theme::Light},
        {ui::ThemePreference::System, std::nullopt, ui::Theme::Dark, ui::Theme::Dark},
    };
    for (const Case& c : cases) {
        ui::testing::Harness h;
        ui::Style dark = ui::Style::dark();
        dark.spacing.item_spacing = {8.0f, 6.0f};
        h.ctx().set_style_of(ui::Theme::Dark, dark);
        h.ctx().set_theme_preference(c.preference);
        h.ctx().set_system_theme(c.system);
        h.ctx().set_fallback_theme(c.fallback);
        EXPECT_EQ(h.ctx().theme(), c.expected);
        bool dark_visuals = false;
        float spacing = 0.0f;
        h.run_ui([&](ui::Ui& ui) {
            dark_visuals = ui.visuals().dark_mode;
            spacing = ui.spacing().item_spacing.y;
        });
        EXPECT_EQ(dark_visuals, c.expected == ui::Theme::Dark);
        EXPECT_EQ(spacing, c.expected == ui::Theme::Dark ? 6.0f : 3.0f);
    }
}

// Cancels the first close request, then closes itself.
class ClosingApp final : public ui::App {
public:
    int frames = 0;
    int close_requests = 0;
    void update(ui::Context& ctx, ui::WindowFrame& frame) override {
        EXPECT_EQ(frame.gpu, nullptr);
        ++frames;
        ctx.send_viewport_cmd(ui::ViewportCommand::title("Quorvane"));
        if (ctx.input().viewport.close_requested) {
            ++close_requests;
            if (close_requests == 1) {
                ctx.send_viewport_cmd(ui::ViewportCommand::cancel_close());
            }
        }
    }
};

TEST(WindowClose, ACancelledCloseKeepsTheWindowTheNextOneEndsIt) {
    ui::testing::Harness h;
    ClosingApp app;
    h.run_app(app);
    EXPECT_EQ(h.title(), "Quorvane");
    h.request_close();
    h.run_app(app);
    EXPECT_FALSE(h.window_closed());
    h.run([](ui::Context& ctx) { ctx.send_viewport_cmd(ui::ViewportCommand::close()); });
    h.run_app(app); // the close asked by the program arrives as a request
    EXPECT_TRUE(h.window_closed());
    EXPECT_EQ(app.close_requests, 2);
}

TEST(WindowClose, TheSystemsRequestIsACloseRequestToo) {
    ui::testing::Harness h;
    bool both = false;
    h.request_system_close();
    h.run([&](ui::Context& ctx) {
        both = ctx.input().viewport.close_requested && ctx.input().viewport.system_close_requested;
    });
    EXPECT_TRUE(both);
    EXPECT_TRUE(h.window_closed());
}

TEST(WindowClose, TheRawInputHookSeesTheFrameFirst) {
    ui::testing::Harness h;
    bool seen = false;
    class Probe final : public ui::App {
    public:
        bool* seen;
        explicit Probe(bool* s)
            : seen(s) {}
        void update(ui::Context& ctx, ui::WindowFrame&) override {
            *seen = !ctx.input().events.empty() && ctx.input().events.front().text == "hook";
        }
        void raw_input_hook(ui::RawInput& raw) override {
            raw.events.push_back(ui::Event::text_event("hook"));
        }
    } probe(&seen);
    h.run_app(probe);
    EXPECT_TRUE(seen);
}

} // namespace
