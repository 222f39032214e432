// Frames and passes: one pass a frame, the discard request and its second
// pass with no new input, what of a discarded pass is kept, plug-in hooks.
#include "app/src/ui/painter.hpp"
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = quorvane::app::ui;
using ui::Context;
using ui::FullOutput;
using ui::Key;

TEST(Passes, OnePassPerFrameWithoutDiscard) {
    ui::testing::Harness h;
    std::vector<std::uint64_t> indexes;
    const FullOutput& out = h.run([&](Context& ctx) { indexes.push_back(ctx.pass_index()); });
    EXPECT_EQ(indexes, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(out.pass_count, 1u);
    EXPECT_TRUE(out.discard_reasons.empty());
}

TEST(Passes, DiscardRunsASecondPassWithNoNewInput) {
    ui::testing::Harness h;
    h.key_press(Key::A);
    h.type_text("a");
    struct Seen {
        std::uint64_t index;
        std::size_t events;
        double time;
        float dt;
    };
    std::vector<Seen> seen;
    const FullOutput& out = h.run([&](Context& ctx) {
        seen.push_back(
            {ctx.pass_index(),
             ctx.input().events.size(),
             ctx.input().time,
             ctx.input().unstable_dt});
        if (ctx.pass_index() == 0) {
            ctx.request_discard("tab changed");
        }
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].index, 0u);
    EXPECT_EQ(seen[0].events, 3u); // key down, key up, text
    EXPECT_EQ(seen[1].index, 1u);
    EXPECT_EQ(seen[1].events, 0u); // the first pass consumed the frame's input
    EXPECT_EQ(seen[1].time, seen[0].time);
    EXPECT_EQ(seen[1].dt, 0.0f);
    EXPECT_EQ(out.pass_count, 2u);
    EXPECT_EQ(out.discard_reasons, (std::vector<std::string>{"tab changed"}));
}

TEST(Passes, AtMostTwoPassesAndARepaintWhenStillUnsettled) {
    ui::testing::Harness h;
    int passes = 0;
    const FullOutput& out = h.run([&](Context& ctx) {
        ++passes;
        ctx.request_discard("never settles");
    });
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(out.pass_count, 2u);
    ASSERT_TRUE(out.repaint_delay.has_value());
    EXPECT_EQ(*out.repaint_delay, 0.0);
}

TEST(Passes, PlatformOutputOfBothPassesIsKeptOnlyTheLastPassIsDrawn) {
    ui::testing::Harness h;
    const FullOutput& out = h.run([&](Context& ctx) {
        ctx.copy_text(ctx.pass_index() == 0 ? "first" : "second");
        ctx.send_viewport_cmd(ui::ViewportCommand::title(ctx.pass_index() == 0 ? "A" : "B"));
        if (ctx.pass_index() == 0) {
            // Drawn only in the discarded pass.
            ctx.layer_painter(ui::LayerId::background())
                .rect_filled({{10, 10}, {50, 50}}, {}, ui::Color32::rgb(255, 0, 0));
            ctx.request_discard("layout");
        }
    });
    EXPECT_EQ(out.platform.copied_text, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(out.viewport_commands.size(), 2u);
    EXPECT_EQ(out.viewport_commands[1].text, "B");
    EXPECT_EQ(out.draw.vertex_count, 0u);

    const FullOutput& drawn = h.run([&](Context& ctx) {
        ctx.layer_painter(ui::LayerId::background())
            .rect_filled({{10, 10}, {50, 50}}, {}, ui::Color32::rgb(255, 0, 0));
    });
    EXPECT_EQ(drawn.draw.vertex_count, 4u); // one quad
}

TEST(Passes, CountersAdvancePerPassAndPerFrame) {
    ui::testing::Harness h;
    std::vector<std::uint64_t> cumulative;
    const auto update = [&](Context& ctx) {
        cumulative.push_back(ctx.cumulative_pass_nr());
        if (ctx.frame_nr() == 1 && ctx.pass_index() == 0) {
            ctx.request_discard("second frame");
        }
    };
    h.run(update);
    h.run(update);
    h.run(update);
    EXPECT_EQ(cumulative, (std::vector<std::uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(h.ctx().frame_nr(), 3u);
}

TEST(Passes, RawTimeStepIsTheDifferenceOfInputTimes) {
    ui::testing::Harness h;
    h.set_frame_time(0.25);
    std::vector<float> steps;
    const auto update = [&](Context& ctx) { steps.push_back(ctx.input().unstable_dt); };
    h.run(update);
    h.run(update);
    h.advance_time(0.5);
    h.run(update);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[1], 0.25f);
    EXPECT_FLOAT_EQ(steps[2], 0.75f);
}

// Records the order of the hooks.
class RecordingPlugin : public ui::Plugin {
public:
    explicit RecordingPlugin(std::vector<std::string>& log)
        : log_(log) {}
    std::string_view debug_name() const override { return "recording"; }
    void setup(Context&) override { log_.push_back("setup"); }
    void on_input(ui::RawInput& raw) override {
        log_.push_back("input:" + std::to_string(raw.events.size()));
    }
    void on_begin_pass(Context& ctx) override {
        log_.push_back("begin:" + std::to_string(ctx.pass_index()));
    }
    void on_end_pass(Context& ctx) override {
        log_.push_back("end:" + std::to_string(ctx.pass_index()));
    }
    void on_output(FullOutput&) override { log_.push_back("output"); }

private:
    std::vector<std::string>& log_;
};

class OtherPlugin : public ui::Plugin {
public:
    std::string_view debug_name() const override { return "other"; }
};

TEST(Plugins, HooksFrameEveryPassInOrder) {
    ui::testing::Harness h;
    std::vector<std::string> log;
    h.ctx().add_plugin(std::make_shared<RecordingPlugin>(log));
    h.ctx().on_begin_pass("named", [&](Context&) { log.push_back("named-begin"); });
    h.ctx().on_end_pass("named", [&](Context&) { log.push_back("named-end"); });
    h.key_press(Key::B);
    h.run([&](Context& ctx) {
        log.push_back("update:" + std::to_string(ctx.pass_index()));
        if (ctx.pass_index() == 0) {
            ctx.request_discard("again");
        }
    });
    const std::vector<std::string> expected = {
        "setup",
        "input:2",
        "begin:0",
        "named-begin",
        "update:0",
        "end:0",
        "named-end",
        "output",
        "input:0",
        "begin:1",
        "named-begin",
        "update:1",
        "end:1",
        "named-end",
        "output",
    };
    EXPECT_EQ(log, expected);
}

TEST(Plugins, RegisteringTheSameTypeTwiceKeepsTheFirst) {
    ui::testing::Harness h;
    std::vector<std::string> log;
    auto first = h.ctx().add_plugin(std::make_shared<RecordingPlugin>(log));
    auto second = h.ctx().add_plugin(std::make_shared<RecordingPlugin>(log));
    h.ctx().add_plugin(std::make_shared<OtherPlugin>());
    EXPECT_EQ(first, second);
    EXPECT_EQ(h.ctx().plugins().size(), 2u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "setup"), 1);
    EXPECT_NE(h.ctx().plugin<OtherPlugin>(), nullptr);
    EXPECT_EQ(h.ctx().plugin<RecordingPlugin>(), first);
}

TEST(Passes, AccessibilityTreeOnlyWhileActive) {
    ui::testing::Harness h;
    const auto content = [](ui::Ui& ui) { ui.button("Enregistrer"); };
    h.run_ui(content);
    EXPECT_EQ(h.accessibility_tree(), nullptr);
    h.ctx().set_accessibility_active(true);
    h.run_ui(content);
    const ui::TreeUpdate* tree = h.accessibility_tree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->root.has_value());
    const auto button = std::find_if(tree->nodes.begin(), tree->nodes.end(), [](const auto& n) {
        return n.second.role == ui::Role::Button;
    });
    ASSERT_NE(button, tree->nodes.end());
    EXPECT_EQ(button->second.label, "Enregistrer");
    EXPECT_EQ(tree->focus, *tree->root); // nothing focused
}

} // namespace
