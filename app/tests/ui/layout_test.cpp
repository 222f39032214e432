// Layouts, allocation, scroll areas, pop-ups, menus and hover texts.
#include "app/src/ui/menu.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/popup.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = quorvane::app::ui;
using ui::Align;
using ui::Id;
using ui::Key;
using ui::Layout;
using ui::Rect;
using ui::Vec2;

// Lays fixed-size items out in a Ui of known size at a known place.
struct Placed {
    std::vector<Rect> rects;
};

Placed place(ui::testing::Harness& h, Layout layout, std::vector<Vec2> sizes, Rect region) {
    Placed out;
    h.run([&](ui::Context& ctx) {
        ui::Ui ui(
            ctx, ui::LayerId::background(), Id::of("root"), region, ctx.screen_rect(), layout);
        ui.style_mut().spacing.item_spacing = {10.0f, 5.0f};
        for (const Vec2 s : sizes) {
            out.rects.push_back(ui.allocate_exact_size(s, ui::Sense::hover()).first);
        }
    });
    return out;
}

TEST(Layout, DirectionsAlignmentsAndJustification) {
    const Rect region{{100, 100}, {500, 300}};
    struct Case {
        std::string_view name;
        Layout layout;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"top_down", Layout::top_down(), {{{100, 100}, {140, 120}}, {{100, 125}, {160, 135}}}},
        {"bottom_up", Layout::bottom_up(), {{{100, 280}, {140, 300}}, {{100, 265}, {160, 275}}}},
        // A horizontal layout centres items in its height.
        {"left_to_right",
         Layout::left_to_right(),
         {{{100, 190}, {140, 210}}, {{150, 195}, {210, 205}}}},
        // The first item is the rightmost.
        {"right_to_left",
         Layout::right_to_left(),
         {{{460, 190}, {500, 210}}, {{390, 195}, {450, 205}}}},
        {"right_to_left_top",
         Layout::right_to_left(Align::Min),
         {{{460, 100}, {500, 120}}, {{390, 100}, {450, 110}}}},
        {"centered", Layout::centered(), {{{280, 100}, {320, 120}}, {{270, 125}, {330, 135}}}},
        {"justified", Layout::justified(), {{{100, 100}, {500, 120}}, {{100, 125}, {500, 135}}}},
        {"right_aligned",
         Layout::top_down(Align::Max),
         {{{460, 100}, {500, 120}}, {{440, 125}, {500, 135}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ui::testing::Harness h;
        const Placed p = place(h, c.layout, {{40, 20}, {60, 10}}, region);
        EXPECT_EQ(p.rects, c.expected);
    }
}

TEST(Layout, NestedRowsAndTheParentsCursor) {
    ui::testing::Harness h;
    Rect a, b, c, row_end;
    h.run([&](ui::Context& ctx) {
        ui::Ui ui(
            ctx,
            ui::LayerId::background(),
            Id::of("root"),
            {{0, 0}, {400, 400}},
            ctx.screen_rect());
        ui.style_mut().spacing.item_spacing = {8.0f, 6.0f};
        ui.style_mut().spacing.interact_size = {40.0f, 28.0f};
        ui.horizontal([&](ui::Ui& row) {
            a = row.allocate_exact_size({30, 28}, ui::Sense::hover()).first;
            b = row.allocate_exact_size({30, 10}, ui::Sense::hover()).first;
        });
        c = ui.allocate_exact_size({50, 10}, ui::Sense::hover()).first;
        // A button row of a dialog: exactly as wide as the Ui and 28 high,
        // filled from the right.
        ui.allocate_ui_with_layout({400, 28}, Layout::right_to_left(), [&](ui::Ui& row) {
            row_end = row.allocate_exact_size({88, 28}, ui::Sense::click()).first;
        });
    });
    EXPECT_EQ(a, (Rect{{0, 0}, {30, 28}}));
    EXPECT_EQ(b, (Rect{{38, 9}, {68, 19}})); // centred in the 28-high row
    EXPECT_EQ(c, (Rect{{0, 34}, {50, 44}})); // below the row and its spacing
    EXPECT_EQ(row_end, (Rect{{312, 50}, {400, 78}}));
}

TEST(Layout, AllocatedRectanglesSenseWhatTheyAskFor) {
    ui::testing::Harness h;
    ui::Response hover, click, drag;
    const auto frame = [&](ui::Ui& ui) {
        hover = ui.allocate_response({50, 20}, ui::Sense::hover());
        click = ui.allocate_response({50, 20}, ui::Sense::click());
        drag = ui.allocate_response({50, 20}, ui::Sense::drag());
    };
    h.run_ui_until_settled(frame);
    const Vec2 hp = hover.rect.center();
    const Vec2 cp = click.rect.center();
    const Vec2 dp = drag.rect.center();
    h.click(hp);
    h.run_ui(frame);
    EXPECT_FALSE(hover.clicked());
    EXPECT_TRUE(hover.hovered());
    EXPECT_FALSE(h.ctx().focus().has(hover.id)); // hover sense takes no focus
    h.click(cp);
    h.run_ui(frame);
    EXPECT_TRUE(click.clicked());
    EXPECT_TRUE(h.ctx().focus().has(click.id));
    h.pointer_move(dp);
    h.pointer_press(dp);
    h.run_ui(frame);
    EXPECT_TRUE(drag.drag_started());
    h.pointer_move(dp + Vec2{30, 0});
    h.run_ui(frame);
    EXPECT_TRUE(drag.dragged());
    EXPECT_EQ(drag.drag_delta(), (Vec2{30, 0}));
    h.pointer_release(dp + Vec2{30, 0});
    h.run_ui(frame);
    EXPECT_TRUE(drag.drag_stopped());
    EXPECT_FALSE(drag.clicked());
}

TEST(Layout, ClickAndDragTellsAClickFromADrag) {
    struct Case {
        std::string_view name;
        float distance;
        bool clicked;
        bool dragged;
    };
    const Case cases[] = {
        {"still", 0.0f, true, false},
        {"small_wobble", 5.0f, true, false},
        {"drag", 20.0f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ui::testing::Harness h;
        ui::Response r;
        bool clicked = false;
        bool dragged = false;
        const auto frame = [&](ui::Ui& ui) {
            r = ui.allocate_response({200, 100}, ui::Sense::click_and_drag());
            clicked = clicked || r.clicked();
            dragged = dragged || r.dragged();
        };
        h.run_ui_until_settled(frame);
        const Vec2 p = r.rect.min + Vec2{20, 20};
        h.pointer_move(p);
        h.pointer_press(p);
        h.run_ui(frame);
        h.pointer_move(p + Vec2{c.distance, 0});
        h.run_ui(frame);
        h.pointer_release(p + Vec2{c.distance, 0});
        h.run_ui(frame);
        EXPECT_EQ(clicked, c.clicked);
        EXPECT_EQ(dragged, c.dragged);
    }
}

TEST(Scroll, OffsetThatShowsARectangle) {
    struct Case {
        std::string_view name;
        float offset;
        float target_min;
        float target_max;
        std::optional<Align> align;
        float expected;
    };
    // A viewport of 100 over longer content.
    const Case cases[] = {
        {"visible_stays", 50, 60, 80, std::nullopt, 50},
        {"below_scrolls_down", 0, 150, 170, std::nullopt, 70},
        {"above_scrolls_up", 200, 120, 140, std::nullopt, 120},
        {"larger_than_view_shows_start", 0, 300, 450, std::nullopt, 300},
        {"align_min", 0, 150, 170, Align::Min, 150},
        {"align_center", 0, 150, 170, Align::Center, 110},
        {"align_max", 0, 150, 170, Align::Max, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_FLOAT_EQ(
            ui::scroll_offset_for(c.offset, 100.0f, c.target_min, c.target_max, c.align),
            c.expected);
    }
}

struct ListScreen {
    std::size_t rows_drawn_first = 0;
    std::size_t rows_drawn_end = 0;
    ui::ScrollAreaOutput out{};
    std::optional<std::size_t> reveal{};
    std::optional<Align> reveal_align{};

    void draw(ui::Ui& ui) {
        ui.style_mut().spacing.item_spacing = {0.0f, 0.0f};
        ui::ScrollArea area{.id = Id::of("list"), .max_height = 100.0f};
        out = area.show_rows(ui, 20.0f, 50, [&](ui::Ui& rows, std::size_t first, std::size_t end) {
            rows_drawn_first = first;
            rows_drawn_end = end;
            for (std::size_t i = first; i < end; ++i) {
                const ui::Response r = rows.allocate_response({100, 20}, ui::Sense::hover());
                if (reveal == i) {
                    r.scroll_to_me(reveal_align);
                }
            }
        });
    }
};

TEST(Scroll, OnlyVisibleRowsAreLaidOutAndTheWheelScrolls) {
    ui::testing::Harness h;
    ListScreen s;
    const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
    h.run_ui_until_settled(frame);
    EXPECT_FLOAT_EQ(s.out.inner_rect.height(), 100.0f);
    EXPECT_FLOAT_EQ(s.out.content_size.y, 1000.0f);
    EXPECT_EQ(s.rows_drawn_first, 0u);
    EXPECT_LE(s.rows_drawn_end, 7u);
    h.pointer_move(s.out.inner_rect.center());
    h.wheel({0.0f, -200.0f}); // content moves up: the view goes down
    h.run_ui(frame);
    h.run_ui(frame);
    EXPECT_FLOAT_EQ(s.out.offset.y, 200.0f);
    EXPECT_EQ(s.rows_drawn_first, 10u);
    h.wheel({0.0f, -5000.0f});
    h.run_ui(frame);
    h.run_ui(frame);
    EXPECT_FLOAT_EQ(s.out.offset.y, 900.0f); // clamped at the end
}

TEST(Scroll, ARowAskingToBeShownScrollsTheArea) {
    ui::testing::Harness h;
    h.ctx().style_mut().animation_time = 0.0f;
    ListScreen s;
    const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
    h.run_ui_until_settled(frame);
    // Row 5 lies below the view (rows 0..4 are visible) and is laid out.
    s.reveal = 5;
    h.run_ui(frame);
    s.reveal.reset();
    h.run_ui(frame);
    EXPECT_FLOAT_EQ(s.out.offset.y, 20.0f);
    s.reveal = 6;
    s.reveal_align = Align::Min;
    h.run_ui(frame);
    s.reveal.reset();
    h.run_ui(frame);
    EXPECT_FLOAT_EQ(s.out.offset.y, 120.0f);
}

struct PopupScreen {
    ui::Response anchor{};
    ui::Response other{};
    bool shown = false;
    bool escape_after = false;
    const Id popup = Id::of("choices");

    void draw(ui::Ui& ui) {
        anchor = ui.button("Choisir");
        if (anchor.clicked()) {
            ui.ctx().memory().toggle_popup(popup);
        }
        shown = ui::popup_below(ui, popup, anchor, [](ui::Ui& list) { list.label("un choix"); });
        ui.add_space(200.0f);
        other = ui.button("Ailleurs");
        escape_after = ui.ctx().input().key_pressed(Key::Escape);
    }
};

TEST(Popups, OpenBelowTheirAnchorAndCloseOnAClickOutsideOrEscape) {
    struct Case {
        std::string_view name;
        bool escape;
        bool click_outside;
        bool click_inside;
        bool open_after;
    };
    const Case cases[] = {
        {"stays_open", false, false, false, true},
        {"escape_closes", true, false, false, false},
        {"click_outside_closes", false, true, false, false},
        {"click_inside_keeps", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ui::testing::Harness h;
        PopupScreen s;
        const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
        h.run_ui_until_settled(frame);
        h.click(s.anchor.rect.center());
        h.run_ui_until_settled(frame);
        ASSERT_TRUE(s.shown);
        const auto rect = h.ctx().layer_rect({ui::Order::Foreground, s.popup});
        ASSERT_TRUE(rect.has_value());
        EXPECT_FLOAT_EQ(rect->min.y, s.anchor.rect.max.y); // right below the anchor
        EXPECT_FLOAT_EQ(rect->min.x, s.anchor.rect.min.x);
        if (c.escape) {
            h.key_press(Key::Escape);
        }
        if (c.click_outside) {
            h.click(s.other.rect.center());
        }
        if (c.click_inside) {
            h.click(rect->center());
        }
        h.run_ui(frame);
        EXPECT_EQ(h.ctx().memory().is_popup_open(s.popup), c.open_after);
        EXPECT_FALSE(s.escape_after); // an Escape that closed the pop-up is used up
        if (c.click_outside) {
            EXPECT_TRUE(s.other.clicked()); // the click still reaches its widget
        }
    }
}

struct MenuScreen {
    ui::MenuResponse file{};
    ui::MenuResponse edit{};
    ui::MenuResponse recent{};
    ui::Response quit{};
    ui::Response recent_entry{};
    bool quit_clicked = false;

    void draw(ui::Context& ctx) {
        ui::TopBottomPanel{.id = Id::of("menu-bar")}.show(ctx, [&](ui::Ui& bar) {
            ui::menu_bar(bar, [&](ui::Ui& row) {
                file = ui::menu_button(row, "Fichier", [&](ui::Ui& menu) {
                    recent = ui::menu_button(
                        menu, "Récents", [&](ui::Ui& sub) { recent_entry = sub.button("a.pdf"); });
                    quit = menu.button("Quitter");
                    if (quit.clicked()) {
                        quit_clicked = true;
                        menu.close_menu();
                    }
                });
                edit =
                    ui::menu_button(row, "Édition", [](ui::Ui& menu) { menu.button("Annuler"); });
            });
        });
        ui::CentralPanel{}.show(ctx, [](ui::Ui&) {});
    }
};

TEST(Menus, TitlesOpenDropDownsSubmenusOpenOnHoverAPickCloses) {
    ui::testing::Harness h;
    h.ctx().style_mut().spacing.menu_width = 150.0f;
    MenuScreen s;
    const auto frame = [&](ui::Context& ctx) { s.draw(ctx); };
    h.run_until_settled(frame);
    EXPECT_FALSE(ui::any_menu_open(h.ctx()));
    h.click(s.file.response.rect.center());
    h.run_until_settled(frame);
    EXPECT_TRUE(s.file.open);
    EXPECT_TRUE(ui::any_menu_open(h.ctx()));

    // Hovering the other title while a menu is open switches to it.
    h.pointer_move(s.edit.response.rect.center());
    h.run_until_settled(frame);
    EXPECT_TRUE(h.ctx().memory().is_popup_open(s.edit.popup));
    h.pointer_move(s.file.response.rect.center());
    h.run_until_settled(frame);
    ASSERT_TRUE(s.file.open);

    // The submenu opens beside its entry when hovered, and is recorded.
    h.pointer_move(s.recent.response.rect.center());
    h.run_until_settled(frame);
    EXPECT_TRUE(s.recent.open);
    EXPECT_EQ(ui::menu_state(h.ctx(), s.file.popup)->open_submenu, s.recent.popup);
    EXPECT_GE(s.recent_entry.rect.min.x, s.recent.response.rect.max.x);
    // A click inside the submenu does not close the menu.
    h.click(s.recent_entry.rect.center());
    h.run(frame);
    EXPECT_TRUE(h.ctx().memory().is_popup_open(s.file.popup));

    // Picking an entry closes the menu; it counts as open one pass more.
    h.click(s.quit.rect.center());
    h.run(frame);
    EXPECT_TRUE(s.quit_clicked);
    EXPECT_FALSE(h.ctx().memory().any_popup_open());
    EXPECT_TRUE(ui::any_menu_open(h.ctx()));
    h.run(frame);
    h.run(frame);
    EXPECT_FALSE(ui::any_menu_open(h.ctx()));
}

TEST(Menus, ClosingAMenuOutsideAMenuOnlyWarns) {
    ui::testing::Harness h;
    const Id popup = Id::of("something");
    h.ctx().memory().open_popup(popup);
    h.run_ui([](ui::Ui& ui) { ui.close_menu(); });
    EXPECT_TRUE(h.ctx().memory().is_popup_open(popup));
}

TEST(Tooltips, ShowAfterTheDelayOnlyForTheRightState) {
    struct Case {
        std::string_view name;
        bool enabled;
        bool disabled_text;
        double rest;
        bool shown;
    };
    const Case cases[] = {
        {"before_delay", true, false, 0.3, false},
        {"after_delay", true, false, 0.45, true},
        {"disabled_text_on_enabled", true, true, 1.0, false},
        {"disabled_text_on_disabled", false, true, 1.0, true},
        {"hover_text_on_disabled", false, false, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        ui::testing::Harness h;
        h.ctx().style_mut().interaction.tooltip_delay = 0.4f;
        h.set_frame_time(0.0);
        ui::Rect button;
        const auto frame = [&](ui::Ui& ui) {
            if (!c.enabled) {
                ui.disable();
            }
            ui::Response r = ui.button("Enregistrer");
            button = r.rect;
            if (c.disabled_text) {
                r.on_disabled_hover_text("aucun document ouvert");
            } else {
                r.on_hover_text("Enregistrer (Ctrl+S)");
            }
        };
        h.run_ui_until_settled(frame);
        h.pointer_move(button.center());
        h.run_ui(frame);
        h.advance_time(c.rest);
        h.run_ui_until_settled(frame);
        EXPECT_EQ(h.layer_shown({ui::Order::Tooltip, Id::of("quorvane.tooltip")}), c.shown);
    }
}

} // namespace
