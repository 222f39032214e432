#include "app/src/widgets/menu_entry.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/ui/menu.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/widgets/tab_strip/tab_entry.hpp"
#include "app/src/widgets/tab_strip/tab_paint.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quorvane::app::widgets {
namespace {

TEST(MenuEntry, DesiredWidthCountsTheShortcutOnlyWhenThereIsOne) {
    ui::testing::Harness h;
    float label_width = 0.0f;
    float shortcut_width = 0.0f;
    ui::Rect plain;
    ui::Rect with_shortcut;
    h.run_ui_until_settled([&](ui::Ui& ui) {
        const ui::FontId font = ui::FontId::proportional(13.0f);
        label_width = ui.ctx().layout_no_wrap("Ouvrir", font, {})->size().x;
        shortcut_width = ui.ctx().layout_no_wrap("Ctrl+O", font, {})->size().x;
        plain = show_menu_entry({.label = "Ouvrir"}, ui).rect;
        with_shortcut = show_menu_entry({.shortcut_label = "Ctrl+O", .label = "Ouvrir"}, ui).rect;
    });
    EXPECT_FLOAT_EQ(plain.width(), 28.0f + label_width + 10.0f);
    EXPECT_FLOAT_EQ(with_shortcut.width(), 28.0f + label_width + shortcut_width + 32.0f + 10.0f);
    EXPECT_FLOAT_EQ(plain.height(), 28.0f);
}

// A drop-down opened under a title, with the entries the test asks for.
struct OpenMenu {
    ui::testing::Harness harness;
    ui::Id popup = ui::Id::of("test-menu");
    ui::Rect first{};
    ui::Id first_id{};
    int activations = 0;
    bool disabled = false;
    std::optional<std::string_view> hint{};

    void frame() {
        harness.run_ui([&](ui::Ui& ui) {
            ui::menu_button(
                ui,
                "Fichier",
                [&](ui::Ui& m) {
                    const std::optional<std::string_view> reason =
                        disabled ? std::optional<std::string_view>("Aucun document") : std::nullopt;
                    // The entry's response is found through the widgets of the pass.
                    const std::size_t before = m.ctx().widget_rects().size();
                    if (add_menu_command_entry(
                            m,
                            "cmd.file.open",
                            std::nullopt,
                            "Ouvrir",
                            std::nullopt,
                            std::nullopt,
                            reason,
                            hint)) {
                        ++activations;
                    }
                    const auto all = m.ctx().widget_rects().all();
                    if (all.size() > before) {
                        first = all[before].rect;
                        first_id = all[before].id;
                    }
                    menu_item_with_shortcut(m, "Fermer", std::nullopt, std::nullopt, true);
                },
                popup);
        });
    }
    [[nodiscard]] bool open() { return harness.ctx().memory().is_popup_open(popup); }
};

TEST(MenuCommandEntry, ActivationClosesTheMenuAndIsReportedOnce) {
    OpenMenu m;
    m.harness.ctx().memory().open_popup(m.popup);
    m.frame();
    m.frame();
    ASSERT_TRUE(m.open());
    m.harness.click(m.first.center());
    m.frame();
    EXPECT_EQ(m.activations, 1);
    m.frame();
    EXPECT_FALSE(m.open());
    EXPECT_EQ(m.activations, 1);
}

TEST(MenuCommandEntry, ADisabledEntryCannotBeActivatedAndExplainsWhy) {
    OpenMenu m;
    m.disabled = true;
    m.harness.ctx().set_accessibility_active(true);
    m.harness.ctx().memory().open_popup(m.popup);
    m.frame();
    m.frame();
    m.harness.click(m.first.center());
    m.frame();
    EXPECT_EQ(m.activations, 0);
    const ui::A11yNode* node = m.harness.accessibility_tree()->find(m.first_id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->description, "Aucun document");
    EXPECT_TRUE(node->disabled);
    EXPECT_EQ(node->author_id, "cmd.file.open");
    EXPECT_EQ(node->role, ui::Role::MenuItem);

    // The pointer resting on it shows the reason.
    m.harness.pointer_move(m.first.center());
    m.frame();
    m.harness.advance_time(1.0);
    m.frame();
    const ui::TreeUpdate* tree = m.harness.accessibility_tree();
    const bool reason_shown = std::ranges::any_of(
        tree->nodes, [](const auto& n) { return n.second.label == "Aucun document"; });
    EXPECT_TRUE(reason_shown);
}

TEST(MenuCommandEntry, AHintIsTheDescriptionOfAnEnabledEntry) {
    OpenMenu m;
    m.hint = "Ouvre un fichier PDF";
    m.harness.ctx().set_accessibility_active(true);
    m.harness.ctx().memory().open_popup(m.popup);
    m.frame();
    m.frame();
    const ui::A11yNode* node = m.harness.accessibility_tree()->find(m.first_id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->description, "Ouvre un fichier PDF");
    EXPECT_FALSE(node->disabled);
}

TEST(MenuCommandEntry, OutsideAMenuActivationIsStillReported) {
    ui::testing::Harness h;
    ui::Rect rect;
    bool activated = false;
    const auto frame = [&] {
        h.run_ui([&](ui::Ui& ui) {
            const std::size_t before = ui.ctx().widget_rects().size();
            activated = menu_item_with_shortcut(ui, "Fermer", std::nullopt, std::nullopt, true);
            rect = ui.ctx().widget_rects().all()[before].rect;
        });
    };
    frame();
    h.click(rect.center());
    frame();
    EXPECT_TRUE(activated);
}

// The colours of the last frame's vertices, straight alpha.
bool drew_color(const ui::testing::Harness& h, std::array<std::uint8_t, 3> rgb) {
    const auto vertices = h.drawn_vertices();
    return std::ranges::any_of(vertices, [&](const ui::testing::DrawnVertex& v) {
        return v.color[0] == rgb[0] && v.color[1] == rgb[1] && v.color[2] == rgb[2] &&
               v.color[3] == 255;
    });
}

TEST(PaintTab, AModifiedTabShowsTheDotUntilTheCloseGlyphReplacesIt) {
    const std::array<std::uint8_t, 3> accent{0x2f, 0x5f, 0xd0};
    struct Case {
        std::string_view name;
        bool modified;
        bool close_shown;
        bool dot;
    };
    const Case cases[] = {
        {"modified", true, false, true},
        {"modified_and_hovered", true, true, false},
        {"saved", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::testing::Harness h;
        h.ctx().set_theme_preference(ui::ThemePreference::Light);
        const TabEntry entry{.name = "a.pdf", .tab_id = 1, .modified = c.modified};
        h.run_ui_until_settled([&](ui::Ui& ui) {
            const TabPaintParams params{
                .rect = {{20.0f, 20.0f}, {200.0f, 48.0f}},
                .close_center = {183.0f, 34.0f},
                .close_shown = c.close_shown};
            paint_tab(ui, ui.painter(), entry, params, true, false);
        });
        EXPECT_EQ(drew_color(h, accent), c.dot);
    }
}

TEST(FitTabName, ALongNameKeepsItsEndReadable) {
    ui::testing::Harness h;
    std::string whole;
    std::string fitted;
    h.run_ui_until_settled([&](ui::Ui& ui) {
        const ui::FontId font = ui::FontId::proportional(13.0f);
        whole = fit_tab_name(ui, "short.pdf", font, {}, 200.0f);
        fitted = fit_tab_name(ui, "rapport-annuel-du-conseil-2024-final.pdf", font, {}, 120.0f);
        EXPECT_TRUE(text_fits_width(ui, fitted, font, {}, 120.0f));
        EXPECT_EQ(fit_tab_name(ui, "rapport.pdf", font, {}, 0.0f), "\u2026");
    });
    EXPECT_EQ(whole, "short.pdf");
    const std::size_t mark = fitted.find("\u2026");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_TRUE(fitted.ends_with(".pdf"));
    EXPECT_GT(fitted.size() - mark - 3, mark) << "about twice as much of the end as of the start";
}

} // namespace
} // namespace quorvane::app::widgets

namespace quorvane::app::widgets {
namespace {

TEST(MenuItemWithShortcut, AContextMenuEntryShowsItsShortcut) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    ui::testing::Harness h;
    h.ctx().set_accessibility_active(true);
    ui::Rect button;
    ui::Id entry{};
    ui::Rect entry_rect;
    float label_width = 0.0f;
    float shortcut_width = 0.0f;
    const auto frame = [&] {
        h.run_ui([&](ui::Ui& ui) {
            ui::Response r = ui.button("Tab");
            button = r.rect;
            r.context_menu([&](ui::Ui& menu) {
                const std::size_t before = menu.ctx().widget_rects().size();
                menu_item_with_shortcut(
                    menu,
                    "Close tab",
                    std::nullopt,
                    ui::KeyboardShortcut{ui::Modifiers::with_ctrl(), ui::Key::W},
                    true);
                menu.separator();
                entry = menu.ctx().widget_rects().all()[before].id;
                entry_rect = menu.ctx().widget_rects().all()[before].rect;
                const ui::FontId font = ui::FontId::proportional(13.0f);
                label_width = menu.ctx().layout_no_wrap("Close tab", font, {})->size().x;
                shortcut_width = menu.ctx().layout_no_wrap("Ctrl+W", font, {})->size().x;
            });
        });
    };
    frame();
    h.click(button.center(), ui::PointerButton::Secondary);
    frame();
    frame();
    frame();
    const ui::A11yNode* node = h.accessibility_tree()->find(entry);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->keyboard_shortcut, "Ctrl+W");
    EXPECT_GE(entry_rect.width(), 28.0f + label_width + shortcut_width + 32.0f + 10.0f - 0.5f);
    const ui::Rect shortcut_area{
        {entry_rect.right() - 10.0f - shortcut_width, entry_rect.top()},
        {entry_rect.right() - 10.0f, entry_rect.bottom()}};
    const auto vertices = h.drawn_vertices();
    const bool painted = std::ranges::any_of(vertices, [&](const ui::testing::DrawnVertex& v) {
        return shortcut_area.contains(v.pos) && v.color[3] > 0;
    });
    EXPECT_TRUE(painted) << "the shortcut is drawn at the entry's right end";
    EXPECT_LT(entry_rect.width(), 400.0f) << "a separator does not widen the menu to the window";
}

} // namespace
} // namespace quorvane::app::widgets
