// Keyboard focus: Tab order, gained and lost, requests and giving up,
// pointer presses, arrow-key moves and their cancelling.
#include "app/src/ui/panels.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/window.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace ui = quorvane::app::ui;
using ui::Id;
using ui::Key;

// Three buttons in a column and a fourth to the right of the second.
struct FocusScreen {
    std::vector<Id> ids{};
    std::vector<ui::Rect> rects{};
    std::vector<bool> gained{};
    std::vector<bool> lost{};
    bool cancel_arrows = false;

    void draw(ui::Ui& ui) {
        ids.clear();
        rects.clear();
        gained.clear();
        lost.clear();
        if (cancel_arrows) {
            ui.ctx().focus().cancel_directional_move();
        }
        const auto add = [&](ui::Response r) {
            ids.push_back(r.id);
            rects.push_back(r.rect);
            gained.push_back(r.gained_focus());
            lost.push_back(r.lost_focus());
        };
        add(ui.button("un"));
        ui.horizontal([&](ui::Ui& row) {
            add(row.button("deux"));
            row.add_space(40.0f);
            add(row.button("quatre"));
        });
        add(ui.button("trois"));
    }
};

std::optional<std::size_t> focused_index(ui::testing::Harness& h, const FocusScreen& s) {
    for (std::size_t i = 0; i < s.ids.size(); ++i) {
        if (h.ctx().focus().has(s.ids[i])) {
            return i;
        }
    }
    return std::nullopt;
}

TEST(Focus, TabFollowsLayoutOrderAndWraps) {
    struct Case {
        std::string_view name;
        std::vector<ui::Modifiers> presses; // one Tab per frame
        std::vector<std::size_t> order;     // focused widget after each
    };
    const ui::Modifiers shift{.shift = true};
    const Case cases[] = {
        {"forward_wraps", {{}, {}, {}, {}, {}}, {0, 1, 2, 3, 0}},
        {"backward_from_nothing_is_last", {shift, shift}, {3, 2}},
        {"back_and_forth", {{}, {}, shift}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ui::testing::Harness h;
        FocusScreen s;
        const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
        h.run_ui_until_settled(frame);
        std::vector<std::size_t> order;
        for (const ui::Modifiers m : c.presses) {
            h.key_press(Key::Tab, m);
            h.run_ui(frame);
            h.run_ui(frame); // the move made at the end of a pass shows in the next
            order.push_back(focused_index(h, s).value_or(99));
        }
        EXPECT_EQ(order, c.order);
        EXPECT_TRUE(h.ctx().focus().keyboard_navigation_active());
    }
}

TEST(Focus, GainedAndLostAreReportedOnceInThePassAfterTheMove) {
    ui::testing::Harness h;
    FocusScreen s;
    const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
    h.run_ui_until_settled(frame);
    h.key_press(Key::Tab);
    h.run_ui(frame); // Tab handled at the end of this pass
    h.run_ui(frame);
    EXPECT_EQ(s.gained, (std::vector<bool>{true, false, false, false}));
    h.key_press(Key::Tab);
    h.run_ui(frame);
    h.run_ui(frame);
    EXPECT_EQ(s.gained, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(s.lost, (std::vector<bool>{true, false, false, false}));
    h.run_ui(frame);
    EXPECT_EQ(s.gained, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(s.lost, (std::vector<bool>{false, false, false, false}));
}

TEST(Focus, RequestAndGiveUp) {
    ui::testing::Harness h;
    FocusScreen s;
    const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
    h.run_ui_until_settled(frame);
    h.ctx().focus().request(s.ids[2]);
    EXPECT_TRUE(h.ctx().focus().has(s.ids[2]));
    h.ctx().focus().surrender(s.ids[0]); // not the holder: nothing happens
    EXPECT_TRUE(h.ctx().focus().has(s.ids[2]));
    h.ctx().focus().surrender(s.ids[2]);
    EXPECT_FALSE(h.ctx().focus().focused().has_value());
}

TEST(Focus, PointerPressFocusesAWidgetOrClearsFocus) {
    ui::testing::Harness h;
    FocusScreen s;
    const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
    h.run_ui_until_settled(frame);
    h.key_press(Key::Tab);
    h.run_ui(frame);
    EXPECT_TRUE(h.ctx().focus().keyboard_navigation_active());
    h.click(s.rects[3].center());
    h.run_ui(frame);
    EXPECT_EQ(focused_index(h, s), 3u);
    EXPECT_FALSE(h.ctx().focus().keyboard_navigation_active()); // a pointer press hides rings
    h.click({700.0f, 500.0f});                                  // nothing there
    h.run_ui(frame);
    EXPECT_FALSE(h.ctx().focus().focused().has_value());
}

TEST(Focus, ArrowKeysMoveToTheNearestWidgetUnlessCancelled) {
    struct Case {
        std::string_view name;
        std::size_t from;
        Key key;
        bool cancel;
        std::size_t to;
    };
    const Case cases[] = {
        {"down_from_first", 0, Key::ArrowDown, false, 1},
        {"right_from_second", 1, Key::ArrowRight, false, 2},
        {"down_from_fourth_reaches_third", 2, Key::ArrowDown, false, 3},
        {"up_from_third", 3, Key::ArrowUp, false, 1},
        {"nothing_above_first", 0, Key::ArrowUp, false, 0},
        {"cancelled", 0, Key::ArrowDown, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ui::testing::Harness h;
        FocusScreen s;
        const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
        h.run_ui_until_settled(frame);
        h.ctx().focus().request(s.ids[c.from]);
        h.run_ui(frame);
        s.cancel_arrows = c.cancel;
        h.key_press(c.key);
        h.run_ui(frame);
        s.cancel_arrows = false;
        h.run_ui(frame);
        EXPECT_EQ(focused_index(h, s), c.to);
    }
}

TEST(Focus, ATabTakenByAHandlerMovesNothing) {
    ui::testing::Harness h;
    FocusScreen s;
    bool take_tab = false;
    const auto frame = [&](ui::Ui& ui) {
        if (take_tab) {
            ui.ctx().input_mut().consume_key({}, Key::Tab);
        }
        s.draw(ui);
    };
    h.run_ui_until_settled(frame);
    h.ctx().focus().request(s.ids[0]);
    take_tab = true;
    h.key_press(Key::Tab);
    h.run_ui(frame);
    h.run_ui(frame);
    EXPECT_EQ(focused_index(h, s), 0u);
}

TEST(Focus, AFocusedWidgetThatIsNoLongerDrawnLosesFocus) {
    ui::testing::Harness h;
    bool show = true;
    Id id;
    const auto frame = [&](ui::Ui& ui) {
        if (show) {
            id = ui.button("temporaire").id;
        }
    };
    h.run_ui_until_settled(frame);
    h.ctx().focus().request(id);
    h.run_ui(frame);
    show = false;
    h.run_ui(frame);
    EXPECT_FALSE(h.ctx().focus().focused().has_value());
}

TEST(Focus, AFocusRequestWaitsOnePassForItsWidget) {
    ui::testing::Harness h;
    bool show = false;
    const Id wanted = Id::of("champ");
    std::string text;
    const auto frame = [&](ui::Ui& ui) {
        if (show) {
            ui.text_edit(text, {.id = wanted});
        }
    };
    h.run_ui(frame);
    h.ctx().focus().request(wanted); // made before the field exists
    h.run_ui(frame);
    show = true;
    h.run_ui(frame);
    EXPECT_TRUE(h.ctx().focus().has(wanted));
    EXPECT_TRUE(h.ctx().focus().text_edit_has_focus());
}

TEST(Focus, TabSkipsWidgetsBeneathABlockingWindow) {
    ui::testing::Harness h;
    Id behind;
    Id inside;
    const auto frame = [&](ui::Context& ctx) {
        ui::CentralPanel{}.show(ctx, [&](ui::Ui& ui) { behind = ui.button("derrière").id; });
        ui::Modal{.id = Id::of("dialog")}.show(
            ctx, [&](ui::Ui& ui) { inside = ui.button("dedans").id; });
    };
    h.run_until_settled(frame);
    for (int i = 0; i < 3; ++i) {
        h.key_press(Key::Tab);
        h.run(frame);
        h.run(frame);
        EXPECT_TRUE(h.ctx().focus().has(inside));
        EXPECT_FALSE(h.ctx().focus().has(behind));
    }
}

} // namespace
