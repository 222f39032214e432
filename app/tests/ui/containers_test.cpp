// Layers, panels, areas, windows and the blocking window's close rules.
#include "app/src/ui/area.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/popup.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/window.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

namespace ui = quorvane::app::ui;
using ui::Context;
using ui::Id;
using ui::Key;
using ui::Rect;

TEST(Panels, TakeExactStripsInCallOrderAndTheCentralPanelTheRest) {
    ui::testing::Harness h({800.0f, 600.0f});
    ui::PanelOutput top, bottom, left, right, central;
    h.run([&](Context& ctx) {
        top = ui::TopBottomPanel{.id = Id::of("tool-bar"), .top = true, .exact_height = 40.0f}.show(
            ctx, [](ui::Ui&) {});
        bottom = ui::TopBottomPanel{.id = Id::of("status-bar"), .top = false, .exact_height = 24.0f}
                     .show(ctx, [](ui::Ui&) {});
        left = ui::SidePanel{.id = Id::of("rail"), .left = true, .exact_width = 200.0f}.show(
            ctx, [](ui::Ui&) {});
        right =
            ui::SidePanel{
                .id = Id::of("inspector"),
                .left = false,
                .default_width = 150.0f,
                .min_width = 100.0f,
                .resizable = false}
                .show(ctx, [](ui::Ui&) {});
        central = ui::CentralPanel{}.show(ctx, [](ui::Ui&) {});
    });
    EXPECT_EQ(top.rect, (Rect{{0, 0}, {800, 40}}));
    EXPECT_EQ(bottom.rect, (Rect{{0, 576}, {800, 600}}));
    EXPECT_EQ(left.rect, (Rect{{0, 40}, {200, 576}}));
    EXPECT_EQ(right.rect, (Rect{{650, 40}, {800, 576}}));
    EXPECT_EQ(central.rect, (Rect{{200, 40}, {650, 576}}));
}

TEST(Panels, ContentSizedTopPanelTakesItsContentHeightNextPass) {
    ui::testing::Harness h;
    ui::PanelOutput top;
    float content_bottom = 0.0f;
    const auto frame = [&](Context& ctx) {
        top = ui::TopBottomPanel{.id = Id::of("banner")}.show(ctx, [&](ui::Ui& ui) {
            ui.allocate_space({100.0f, 50.0f});
            content_bottom = ui.min_rect().max.y;
        });
    };
    h.run_until_settled(frame);
    const ui::Frame f = ui::Frame::side_top_panel(h.ctx().style());
    EXPECT_FLOAT_EQ(top.rect.height(), 50.0f + f.inner_margin.top + f.inner_margin.bottom);
    EXPECT_FLOAT_EQ(content_bottom, 50.0f + f.inner_margin.top);
}

TEST(Layers, ThePointerBelongsToTheTopmostLayerUnderIt) {
    ui::testing::Harness h;
    const ui::Area tooltip_like{
        .id = Id::of("tip"), .order = ui::Order::Tooltip, .fixed_pos = ui::Vec2{100, 100}};
    const ui::Area floating{
        .id = Id::of("float"), .order = ui::Order::Middle, .fixed_pos = ui::Vec2{50, 50}};
    const auto frame = [&](Context& ctx) {
        // Drawn first, yet above everything by its order.
        tooltip_like.show(ctx, [](ui::Ui& ui) { ui.allocate_space({40, 40}); });
        ui::CentralPanel{}.show(ctx, [](ui::Ui&) {});
        floating.show(ctx, [](ui::Ui& ui) { ui.allocate_space({200, 200}); });
    };
    h.run_until_settled(frame);
    Context& ctx = h.ctx();
    EXPECT_EQ(ctx.layer_id_at({120, 120}), tooltip_like.layer_id());
    EXPECT_EQ(ctx.layer_id_at({60, 60}), floating.layer_id());
    EXPECT_EQ(ctx.layer_id_at({600, 500})->order, ui::Order::Background);
    EXPECT_EQ(ctx.top_layer_id(), tooltip_like.layer_id());
}

TEST(Layers, MoveToTopWithinAnOrder) {
    ui::testing::Harness h;
    const ui::Area a{.id = Id::of("a"), .fixed_pos = ui::Vec2{0, 0}};
    const ui::Area b{.id = Id::of("b"), .fixed_pos = ui::Vec2{50, 50}};
    bool raise_a = false;
    const auto frame = [&](Context& ctx) {
        if (raise_a) {
            ctx.move_to_top(a.layer_id());
        }
        a.show(ctx, [](ui::Ui& ui) { ui.allocate_space({100, 100}); });
        b.show(ctx, [](ui::Ui& ui) { ui.allocate_space({100, 100}); });
    };
    h.run_until_settled(frame);
    EXPECT_EQ(h.ctx().layer_id_at({75, 75}), b.layer_id());
    raise_a = true;
    h.run(frame); // hit tests follow the new order from the next pass on
    h.run(frame);
    EXPECT_EQ(h.ctx().layer_id_at({75, 75}), a.layer_id());
}

TEST(Areas, AnAnchoredAreaIsMeasuredUnseenFirstThenPlaced) {
    ui::testing::Harness h({800.0f, 600.0f});
    const ui::Area area{
        .id = Id::of("toast"),
        .order = ui::Order::Foreground,
        .anchor = ui::Align2::center_bottom(),
        .anchor_offset = {0.0f, -20.0f}};
    ui::Area::Output out;
    const auto frame = [&](Context& ctx) {
        out = area.show(ctx, [](ui::Ui& ui) { ui.allocate_space({300, 60}); });
    };
    const ui::FullOutput& first = h.run(frame);
    EXPECT_EQ(first.pass_count, 2u); // measured in a discarded pass
    EXPECT_FALSE(out.sizing_pass);
    EXPECT_EQ(out.rect, (Rect{{250, 520}, {550, 580}}));
}

TEST(WidgetRects, ThisPassAndThePreviousOne) {
    ui::testing::Harness h;
    bool show = true;
    Id id;
    ui::Rect rect;
    const auto frame = [&](ui::Ui& ui) {
        if (show) {
            const ui::Response r = ui.button("Ouvrir");
            id = r.id;
            rect = r.rect;
        }
    };
    h.run_ui_until_settled(frame);
    const ui::WidgetRect* w = h.ctx().widget_rects(false).get(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rect, rect);
    EXPECT_TRUE(w->sense.clicks);
    show = false;
    h.run_ui(frame);
    EXPECT_EQ(h.ctx().widget_rects(false).get(id), nullptr);
    ASSERT_NE(h.ctx().widget_rects(true).get(id), nullptr);
    EXPECT_EQ(h.ctx().widget_rects(true).get(id)->rect, rect);
}

// A blocking window over a button, with a drop-down inside it.
struct DialogScreen {
    bool escape_closes = true;
    bool ask_close = false;
    bool open_dropdown = false;
    bool second_dialog = false;
    bool background_clicked = false;
    bool dialog_button_clicked = false;
    ui::Rect background_button{};
    ui::Rect dialog_button{};
    std::optional<ui::Rect> dialog_rect{};
    ui::Modal::Output out{};
    ui::Modal::Output second{};
    bool escape_seen_after = false;

    void draw(Context& ctx) {
        ui::CentralPanel{}.show(ctx, [&](ui::Ui& ui) {
            const ui::Response r = ui.button("Derrière");
            background_button = r.rect;
            background_clicked = background_clicked || r.clicked();
        });
        const Id dropdown = Id::of("dropdown");
        if (open_dropdown) {
            ctx.memory().open_popup(dropdown);
            open_dropdown = false;
        }
        out = ui::Modal{.id = Id::of("question"), .close_on_escape = escape_closes}.show(
            ctx, [&](ui::Ui& ui) {
                const ui::Response r = ui.button("Enregistrer");
                dialog_button = r.rect;
                dialog_button_clicked = dialog_button_clicked || r.clicked();
                ui.allocate_space({200, 80});
                ui::popup_below(ui, dropdown, r, [](ui::Ui& list) { list.label("choix"); });
                if (ask_close) {
                    ui.close_window();
                }
            });
        if (out.response) {
            dialog_rect = out.response->rect;
        }
        if (second_dialog) {
            second = ui::Modal{.id = Id::of("on-top")}.show(
                ctx, [](ui::Ui& ui) { ui.allocate_space({100, 40}); });
        }
        escape_seen_after = ctx.input().key_pressed(Key::Escape);
    }
};

TEST(BlockingWindow, CloseRequests) {
    enum class Action {
        EscapeKey,
        ClickBackdrop,
        ClickFrame,
        ClickButton,
        ContentAsks,
        ButtonAndEscape,
        Nothing
    };
    struct Case {
        std::string_view name;
        Action action;
        bool escape_closes;
        bool dropdown_open;
        bool close_requested;
        bool escape_used;
    };
    const Case cases[] = {
        {"escape", Action::EscapeKey, true, false, true, true},
        {"escape_with_open_dropdown", Action::EscapeKey, true, true, false, true}, // the drop-down
                                                                                   // took it
        {"escape_not_obeyed", Action::EscapeKey, false, false, false, false},
        {"backdrop_click", Action::ClickBackdrop, true, false, true, false},
        {"click_inside_frame", Action::ClickFrame, true, false, false, false},
        {"button_click", Action::ClickButton, true, false, false, false},
        {"content_asks", Action::ContentAsks, true, false, true, false},
        {"button_and_escape", Action::ButtonAndEscape, true, false, true, true},
        {"nothing", Action::Nothing, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ui::testing::Harness h;
        DialogScreen s;
        s.escape_closes = c.escape_closes;
        const auto frame = [&](Context& ctx) { s.draw(ctx); };
        h.run_until_settled(frame);
        ASSERT_TRUE(s.dialog_rect.has_value());
        if (c.dropdown_open) {
            s.open_dropdown = true;
            h.run_until_settled(frame);
            ASSERT_TRUE(h.ctx().memory().any_popup_open());
        }
        switch (c.action) {
        case Action::EscapeKey:
            h.key_press(Key::Escape);
            break;
        case Action::ClickBackdrop:
            h.click(s.background_button.center()); // the button lies under the backdrop
            break;
        case Action::ClickFrame:
            h.click({s.dialog_rect->center().x, s.dialog_rect->max.y - 10.0f});
            break;
        case Action::ClickButton:
            h.click(s.dialog_button.center());
            break;
        case Action::ContentAsks:
            s.ask_close = true;
            break;
        case Action::ButtonAndEscape:
            h.click(s.dialog_button.center());
            h.key_press(Key::Escape);
            break;
        case Action::Nothing:
            break;
        }
        h.run(frame);
        EXPECT_EQ(s.out.close_requested, c.close_requested);
        EXPECT_EQ(
            s.escape_seen_after,
            !c.escape_used &&
                (c.action == Action::EscapeKey || c.action == Action::ButtonAndEscape));
        EXPECT_FALSE(s.background_clicked); // nothing reaches what lies beneath
        if (c.action == Action::ButtonAndEscape || c.action == Action::ClickButton) {
            EXPECT_TRUE(s.dialog_button_clicked); // the answer is there for the caller to prefer
        }
    }
}

TEST(BlockingWindow, EscapeClosesOnlyTheTopmostOfTwo) {
    ui::testing::Harness h;
    DialogScreen s;
    s.second_dialog = true;
    const auto frame = [&](Context& ctx) { s.draw(ctx); };
    h.run_until_settled(frame);
    h.key_press(Key::Escape);
    h.run(frame);
    EXPECT_FALSE(s.out.close_requested);
    EXPECT_TRUE(s.second.close_requested);
}

TEST(BlockingWindow, MarksItsNodeAsBlockingForAssistiveTechnology) {
    ui::testing::Harness h;
    h.ctx().set_accessibility_active(true);
    DialogScreen s;
    const auto frame = [&](Context& ctx) { s.draw(ctx); };
    h.run_until_settled(frame);
    const ui::TreeUpdate* tree = h.accessibility_tree();
    ASSERT_NE(tree, nullptr);
    const ui::A11yNode* node = tree->find(Id::of("question"));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->modal);
    // The window is drawn above the panel: its node comes later among the root's children.
    const ui::A11yNode* root = tree->find(*tree->root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(
        std::set<Id>(root->children.begin(), root->children.end()).size(), root->children.size());
    const auto pos = std::find(root->children.begin(), root->children.end(), Id::of("question"));
    ASSERT_NE(pos, root->children.end());
    EXPECT_EQ(pos + 1, root->children.end());
}

TEST(Windows, KeepTheirPlaceUnderTheirIdentity) {
    ui::testing::Harness h({800, 600});
    std::optional<ui::Response> about;
    const auto frame = [&](Context& ctx) {
        about = ui::Window{.id = Id::of("about"), .width = 300.0f}.show(
            ctx, [](ui::Ui& ui) { ui.label("Quorvane"); });
    };
    h.run_until_settled(frame);
    ASSERT_TRUE(about.has_value());
    const ui::Frame f = ui::Frame::window(h.ctx().style());
    EXPECT_FLOAT_EQ(about->rect.width(), 300.0f + f.inner_margin.left + f.inner_margin.right);
    EXPECT_NEAR(about->rect.center().x, 400.0f, 0.5f);
    const ui::Rect first = about->rect;
    h.run(frame);
    EXPECT_EQ(about->rect, first);
}

} // namespace
