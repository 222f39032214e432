#include "app/src/widgets/tab_strip/tab_strip.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/motion/motion.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/widgets/tab_strip/tab_paint.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::app::widgets {
namespace {

TEST(TabRowMetrics, TabsShareTheRowWithinTheirLimits) {
    struct Case {
        std::string_view name;
        float available;
        std::size_t count;
        float width;
        float max_scroll;
    };
    const Case cases[] = {
        {"capped_at_280", 1000.0f, 3, 280.0f, 0.0f},
        {"floor_of_140", 700.0f, 10, 140.0f, 700.0f},
        {"narrow_area_is_the_floor", 100.0f, 3, 100.0f, 200.0f},
        {"shared", 600.0f, 4, 150.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TabRowMetrics m = tab_row_metrics(c.available, c.count);
        EXPECT_FLOAT_EQ(m.tab_width, c.width);
        EXPECT_FLOAT_EQ(m.max_scroll, c.max_scroll);
    }
}

TEST(TabRowMetrics, TheActiveTabIsBroughtIntoView) {
    const float scroll = scroll_to_show_tab(0.0f, 7, 140.0f, 700.0f);
    EXPECT_FLOAT_EQ(scroll, 420.0f);
    EXPECT_FLOAT_EQ(scroll_to_show_tab(scroll, 0, 140.0f, 700.0f), 0.0f);
    EXPECT_FLOAT_EQ(scroll_to_show_tab(100.0f, 2, 140.0f, 700.0f), 100.0f) << "already in view";
}

TEST(TabDragSlots, TabsBetweenMakeRoomForTheDraggedOne) {
    const std::pair<std::uint64_t, std::uint64_t> right{0, 2};
    EXPECT_EQ(display_slot(0, right), 0u) << "the dragged tab keeps its number";
    EXPECT_EQ(display_slot(1, right), 0u);
    EXPECT_EQ(display_slot(2, right), 1u);
    EXPECT_EQ(display_slot(3, right), 3u);
    const std::pair<std::uint64_t, std::uint64_t> left{3, 1};
    EXPECT_EQ(display_slot(1, left), 2u);
    EXPECT_EQ(display_slot(2, left), 3u);
    EXPECT_EQ(display_slot(0, left), 0u);
    EXPECT_EQ(drag_target_slot(10.0f, 10.0f, 0.0f, 100.0f, 4), 0u);
    EXPECT_EQ(drag_target_slot(160.0f, 10.0f, 0.0f, 100.0f, 4), 2u);
    EXPECT_EQ(drag_target_slot(900.0f, 10.0f, 0.0f, 100.0f, 4), 3u);
}

TEST(ShortenLabelText, BlanksAreTidiedAndLongTextsCut) {
    EXPECT_EQ(shorten_label_text("  a \t b\n\nc  "), "a b c");
    EXPECT_EQ(shorten_label_text("abcdefghijklmnopqrstuvwx"), "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(shorten_label_text("abcdefghijklmnopqrstuvwxy"), "abcdefghijklmnopqrstuvwx\u2026");
    EXPECT_EQ(shorten_label_text("abcdefghijklmnopqrstuvw yz"), "abcdefghijklmnopqrstuvw\u2026")
        << "the blank before the cut is dropped";
    EXPECT_EQ(shorten_label_text("ééééééééééééééééééééééééé"), "éééééééééééééééééééééééé\u2026")
        << "characters, not bytes";
}

TEST(ShortenMiddle, KeepsAThirdBeforeTheMarkAndTheRestAfter) {
    const std::u32string name = U"rapport-annuel-2024.pdf";
    EXPECT_EQ(shorten_middle(name, 10), "rap\u2026024.pdf");
    EXPECT_EQ(shorten_middle(name, 2), "\u2026df");
    EXPECT_EQ(shorten_middle(name, 0), "\u2026");
}

TEST(AppearProgress, EasesInOnceAndHonoursReducedMotion) {
    const ui::Id id = ui::Id::of("appear-test");
    float t = -1.0f;
    ui::testing::Harness timed;
    timed.set_frame_time(0.075);
    timed.run([&](ui::Context& ctx) { t = motion::appear_progress(ctx, id); });
    EXPECT_FLOAT_EQ(t, 0.0f);
    ASSERT_TRUE(timed.output().repaint_delay.has_value());
    EXPECT_LE(*timed.output().repaint_delay, 0.0) << "frames keep coming while it appears";
    timed.run([&](ui::Context& ctx) { t = motion::appear_progress(ctx, id); });
    EXPECT_NEAR(t, 0.875f, 1e-4f);
    timed.run([&](ui::Context& ctx) { t = motion::appear_progress(ctx, id); });
    EXPECT_FLOAT_EQ(t, 1.0f);
    timed.advance_time(100.0);
    timed.run([&](ui::Context& ctx) { t = motion::appear_progress(ctx, id); });
    EXPECT_FLOAT_EQ(t, 1.0f) << "an id appears only once";

    ui::testing::Harness reduced;
    reduced.run([&](ui::Context& ctx) {
        motion::apply_reduce_motion(ctx, true);
        t = motion::appear_progress(ctx, id);
    });
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_TRUE(motion::reduce_motion_flag(reduced.ctx()));
    EXPECT_FLOAT_EQ(reduced.ctx().style_of(ui::Theme::Dark).animation_time, 0.0f);
}

// A window that shows the strip and keeps what it returned.
struct StripWindow {
    ui::testing::Harness harness{{800.0f, 200.0f}};
    TabStripState state{};
    std::vector<std::string> names;
    std::vector<TabEntry> entries;
    std::uint64_t active = 0;
    bool pages_dragging = false;
    std::vector<TabStripAction> actions;

    explicit StripWindow(std::size_t count) {
        i18n::set_thread_language(i18n::UiLanguage::English);
        for (std::size_t i = 0; i < count; ++i) {
            names.push_back("document-" + std::to_string(i) + ".pdf");
        }
        for (std::size_t i = 0; i < count; ++i) {
            entries.push_back(TabEntry{.name = names[i], .tab_id = 100 + i, .has_file = true});
        }
    }
    void frame() {
        harness.run_ui([&](ui::Ui& ui) {
            actions = show_tab_strip(ui, state, entries, active, pages_dragging);
        });
    }
    [[nodiscard]] ui::Rect tab_rect(std::size_t i) const {
        const ui::WidgetRect* w = harness.widget(state.id.with("tab").with(entries.at(i).tab_id));
        return w != nullptr ? w->rect : ui::Rect{};
    }
    [[nodiscard]] std::size_t clickable_widgets() {
        std::size_t n = 0;
        for (const auto& w : harness.ctx().widget_rects().all()) {
            n += w.sense.clicks ? 1 : 0;
        }
        return n;
    }
};

TEST(TabStrip, WithoutTabsOnlyTheNewTabButtonIsShown) {
    StripWindow w(0);
    w.frame();
    w.frame();
    EXPECT_EQ(w.clickable_widgets(), 1u);
    EXPECT_TRUE(w.actions.empty());
}

TEST(TabStrip, PressingAnInactiveTabActivatesItBeforeTheRelease) {
    StripWindow w(3);
    w.frame();
    w.frame();
    const ui::Vec2 on_tab = w.tab_rect(1).center();
    w.harness.pointer_move(on_tab);
    w.frame();
    w.harness.pointer_press(on_tab);
    w.frame();
    ASSERT_EQ(w.actions.size(), 1u);
    EXPECT_EQ(w.actions[0], TabStripAction{tab_action::Activate{1}});
    w.harness.pointer_release(on_tab);
    w.frame();
}

TEST(TabStrip, AMiddleClickClosesTheTabItIsOn) {
    StripWindow w(3);
    w.frame();
    w.frame();
    const ui::Vec2 on_active = w.tab_rect(0).center();
    w.harness.pointer_move(on_active);
    w.frame();
    w.harness.click(on_active, ui::PointerButton::Middle);
    w.frame();
    ASSERT_EQ(w.actions.size(), 1u);
    EXPECT_EQ(w.actions[0], TabStripAction{tab_action::Close{0}});
}

TEST(TabStrip, TheCloseButtonClosesWithoutActivating) {
    StripWindow w(3);
    w.frame();
    w.frame();
    const ui::Rect tab = w.tab_rect(2);
    const ui::Vec2 close{tab.right() - 17.0f, tab.center().y};
    w.harness.pointer_move(tab.center());
    w.frame();
    w.harness.pointer_move(close);
    w.frame();
    w.frame();
    w.harness.pointer_press(close);
    w.frame();
    EXPECT_TRUE(w.actions.empty()) << "a press on the close button does not activate";
    w.harness.pointer_release(close);
    w.frame();
    ASSERT_EQ(w.actions.size(), 1u);
    EXPECT_EQ(w.actions[0], TabStripAction{tab_action::Close{2}});
}

TEST(TabStrip, DraggingATabToAnotherSlotMovesIt) {
    StripWindow w(4);
    w.frame();
    w.frame();
    const ui::Rect first = w.tab_rect(0);
    const float width = first.width();
    const ui::Vec2 grab = first.center();
    w.harness.pointer_move(grab);
    w.frame();
    w.harness.pointer_press(grab);
    w.frame();
    for (int step = 1; step <= 4; ++step) {
        w.harness.pointer_move(
            grab + ui::Vec2{width * 2.0f * static_cast<float>(step) / 4.0f, 0.0f});
        w.frame();
    }
    ASSERT_TRUE(w.state.drag.has_value());
    w.harness.advance_time(0.2); // the slide takes 0.15 s
    w.frame();
    EXPECT_NEAR(w.tab_rect(1).left(), first.left(), 1.0f) << "tab 1 slid into slot 0";
    const ui::Vec2 drop = grab + ui::Vec2{width * 2.0f, 0.0f};
    w.harness.pointer_release(drop);
    w.frame();
    ASSERT_EQ(w.actions.size(), 1u);
    EXPECT_EQ(w.actions[0], (TabStripAction{tab_action::Move{0, 2}}));
    EXPECT_FALSE(w.state.drag.has_value());

    // Dragged away and back to its own slot: nothing. (The tabs first slide
    // back, which starts with the frame after the release.)
    w.frame();
    w.harness.advance_time(0.2);
    w.frame();
    w.harness.pointer_move(grab);
    w.frame();
    w.harness.pointer_press(grab);
    w.frame();
    w.harness.pointer_move(grab + ui::Vec2{width, 0.0f});
    w.frame();
    ASSERT_TRUE(w.state.drag.has_value());
    EXPECT_EQ(w.state.drag->index, 0u);
    w.harness.pointer_move(grab);
    w.frame();
    w.harness.pointer_release(grab);
    w.frame();
    EXPECT_TRUE(w.actions.empty());
}

TEST(TabStrip, TheWheelOverTheTabsScrollsTheRowOnly) {
    StripWindow w(12);
    w.frame();
    w.frame();
    ASSERT_FLOAT_EQ(w.state.scroll, 0.0f);
    w.harness.pointer_move(w.tab_rect(1).center());
    w.frame();
    w.harness.wheel({0.0f, -50.0f});
    float left_for_others = -1.0f;
    w.harness.run_ui([&](ui::Ui& ui) {
        w.actions = show_tab_strip(ui, w.state, w.entries, w.active, false);
        left_for_others = ui.ctx().input().raw_scroll_delta.y;
    });
    EXPECT_FLOAT_EQ(w.state.scroll, 50.0f);
    EXPECT_FLOAT_EQ(left_for_others, 0.0f) << "nothing under the strip scrolls";
}

TEST(TabStrip, APageDragRestingOnATabSwitchesThenDrops) {
    StripWindow w(3);
    w.entries[2].accepts_pages = true;
    w.frame();
    w.frame();
    const ui::Vec2 on_target = w.tab_rect(2).center();
    const ui::Vec2 on_other = w.tab_rect(1).center();
    w.pages_dragging = true;
    w.harness.pointer_press({5.0f, 150.0f});
    w.harness.pointer_move(on_other);
    w.frame();
    w.harness.pointer_move(on_target);
    w.frame();
    ASSERT_TRUE(w.state.dwell.has_value());
    EXPECT_EQ(w.state.dwell->index, 2u);
    EXPECT_TRUE(w.actions.empty());
    w.harness.advance_time(0.7);
    w.frame();
    ASSERT_EQ(w.actions.size(), 1u);
    EXPECT_EQ(w.actions[0], TabStripAction{tab_action::DwellSwitch{2}});
    w.frame();
    EXPECT_TRUE(w.actions.empty()) << "the timer starts over";
    w.harness.pointer_release(on_target);
    w.frame();
    ASSERT_EQ(w.actions.size(), 1u);
    EXPECT_EQ(w.actions[0], TabStripAction{tab_action::DropPages{2}});

    // An ineligible tab gives neither action.
    w.harness.pointer_press({5.0f, 150.0f});
    w.harness.pointer_move(on_other);
    w.frame();
    w.harness.advance_time(1.0);
    w.frame();
    w.harness.pointer_release(on_other);
    w.frame();
    EXPECT_TRUE(w.actions.empty());
}

TEST(TabStrip, TabsAreAnnouncedWithTheirAuthorIds) {
    StripWindow w(2);
    w.entries[1].modified = true;
    w.active = 0;
    w.harness.ctx().set_accessibility_active(true);
    w.frame();
    w.frame();
    const ui::TreeUpdate* tree = w.harness.accessibility_tree();
    ASSERT_NE(tree, nullptr);
    const ui::A11yNode* second = tree->find(w.state.id.with("tab").with(w.entries[1].tab_id));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->author_id, "tab.document.2");
    EXPECT_EQ(second->label, i18n::tr_args("toolbar-name-modified", {{"name", w.names[1]}}));
    EXPECT_EQ(second->selected, std::optional<bool>(false));
}

} // namespace
} // namespace quorvane::app::widgets
