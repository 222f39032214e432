#include "app/src/ui/testing/harness.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/error_details_dialog.hpp"
#include "app/src/widgets/heading_label.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/segmented.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::app::widgets {
namespace {

// Three icon buttons in a row, the middle one shown disabled alone.
struct ButtonRow {
    ui::testing::Harness harness;
    std::array<ui::Response, 3> responses{};
    std::array<int, 3> clicks{};
    bool middle_enabled = false;

    void frame() {
        harness.run_ui([&](ui::Ui& ui) {
            ui.horizontal([&](ui::Ui& row) {
                for (std::size_t i = 0; i < 3; ++i) {
                    const IconButtonSpec button{.glyph = "\uE248", .label = "b", .size = 32.0f};
                    responses[i] = add_icon_button_maybe_disabled(button, i != 1 || middle_enabled, row);
                    if (responses[i].clicked()) {
                        ++clicks[i];
                    }
                }
            });
        });
    }
};

TEST(IconButtonMaybeDisabled, ADisabledButtonIgnoresClicksAndTheNextOneStaysEnabled) {
    ButtonRow row;
    row.frame();
    row.frame();
    EXPECT_TRUE(row.responses[0].enabled());
    EXPECT_FALSE(row.responses[1].enabled());
    EXPECT_TRUE(row.responses[2].enabled()) << "the area is enabled again after the disabled button";
    EXPECT_EQ(row.responses[1].rect.width(), 32.0f) << "laid out like the others";
    EXPECT_GT(row.responses[2].rect.left(), row.responses[1].rect.right() - 0.5f);

    for (std::size_t i = 0; i < 3; ++i) {
        row.harness.click(row.responses[i].rect.center());
        row.frame();
    }
    EXPECT_EQ(row.clicks, (std::array<int, 3>{1, 0, 1}));

    row.middle_enabled = true;
    row.frame();
    row.harness.click(row.responses[1].rect.center());
    row.frame();
    EXPECT_EQ(row.clicks[1], 1);
}

TEST(IconButtonMaybeDisabled, InADisabledAreaEveryButtonIsDisabled) {
    ui::testing::Harness h;
    ui::Response r;
    h.run_ui([&](ui::Ui& ui) {
        ui.disable();
        r = add_icon_button_maybe_disabled({.glyph = "\uE248", .label = "b"}, true, ui);
    });
    EXPECT_FALSE(r.enabled());
}

TEST(HeadingLabel, LeavesFourPointsUnderItWhateverTheSpacing) {
    ui::testing::Harness h;
    for (const float spacing : {0.0f, 12.0f}) {
        SCOPED_TRACE(spacing);
        ui::Rect heading;
        ui::Rect next;
        ui::Rect after;
        h.run_ui_until_settled([&](ui::Ui& ui) {
            ui.vertical([&](ui::Ui& column) {
                column.style_mut().spacing.item_spacing.y = spacing;
                heading = add_heading_label("Titre", column).rect;
                next = column.label("Ligne").rect;
                after = column.label("Suite").rect;
            });
        });
        EXPECT_NEAR(next.top() - heading.bottom(), heading_label_gap, 0.01f);
        EXPECT_NEAR(after.top() - next.bottom(), spacing, 0.01f) << "the spacing is back after the heading";
    }
}

TEST(MenuBarMenuStyle, RemovesOutlinesAndTheRestingFillAndSetsThePadding) {
    ui::Style style;
    style.visuals.widgets.hovered.bg_stroke = ui::Stroke{1.0f, ui::Color32::hex(0x112233)};
    style.visuals.widgets.inactive.weak_bg_fill = ui::Color32::hex(0x445566);
    const ui::Color32 hovered_fill = style.visuals.widgets.hovered.weak_bg_fill;
    menu_bar_menu_style(style);
    for (const auto* v : {&style.visuals.widgets.inactive, &style.visuals.widgets.hovered,
                          &style.visuals.widgets.active, &style.visuals.widgets.open}) {
        EXPECT_EQ(v->bg_stroke, ui::Stroke{});
    }
    EXPECT_EQ(style.visuals.widgets.inactive.weak_bg_fill, ui::Color32{});
    EXPECT_EQ(style.visuals.widgets.hovered.weak_bg_fill, hovered_fill) << "only the resting fill changes";
    EXPECT_EQ(style.spacing.button_padding, (ui::Vec2{9.0f, 3.0f}));
}

TEST(QualifyMessageId, AnIdShownOutsideItsOwnAreaNamesTheArea) {
    struct Case {
        std::string_view id;
        std::uint8_t area;
        std::string expected;
    };
    const Case cases[] = {
        {"cmd.file.save", toolbar_area, "cmd.file.save@toolbar"},
        {"cmd.file.save", 0, "cmd.file.save"},
        {"menu.file", 0, "menu.file"},
        {"tool.hand", tool_area, "tool.hand"},
        {"tool.hand", toolbar_area, "tool.hand@toolbar"},
        {"cmd.pages.insert-blank.a4", 11, "cmd.pages.insert-blank.a4@group"},
        {"status.save-state", toolbar_area, "status.save-state@toolbar"},
        {"task.read", 2, "task.read"},
        {"opt.find-replace.match-case", 4, "opt.find-replace.match-case"},
        {"panel.layers", 17, "panel.layers@floating"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(qualify_message_id(c.id, c.area), c.expected);
    }
}

TEST(SegmentedControl, WidthsFollowIconsPaddingAndIconOnly) {
    EXPECT_EQ(segment_width(40.0f, true, false, false), 40.0f + 22.0f + 24.0f);
    EXPECT_EQ(segment_width(40.0f, false, false, false), 64.0f);
    EXPECT_EQ(segment_width(40.0f, false, true, false), 56.0f);
    EXPECT_EQ(segment_width(40.0f, true, false, true), 36.0f);
    EXPECT_EQ(segment_width(40.0f, true, true, true), 32.0f);
    const std::array<float, 2> labels{30.0f, 50.0f};
    EXPECT_EQ(segmented_width(labels, false, false, false), 54.0f + 74.0f + 4.0f);
}

TEST(SegmentedControl, AClickOnAnotherSegmentSelectsItAndTheSelectedOneChangesNothing) {
    ui::testing::Harness h;
    const std::vector<Segment> segments{{.label = "Un", .value = 4}, {.label = "Deux", .value = 9}};
    std::uint8_t selected = 4;
    bool changed = false;
    std::vector<ui::Rect> rects;
    auto frame = [&] {
        h.run_ui([&](ui::Ui& ui) {
            ui.horizontal([&](ui::Ui& row) {
                const std::size_t before = row.ctx().widget_rects().size();
                (void)add_segmented_control(row, {.segments = segments}, selected, changed);
                rects.clear();
                const auto all = row.ctx().widget_rects().all();
                for (std::size_t i = before + 1; i < all.size(); ++i) {
                    rects.push_back(all[i].rect);
                }
            });
        });
    };
    frame();
    frame();
    ASSERT_EQ(rects.size(), 2u);
    h.click(rects[0].center());
    frame();
    EXPECT_FALSE(changed);
    EXPECT_EQ(selected, 4);
    h.click(rects[1].center());
    frame();
    EXPECT_TRUE(changed);
    EXPECT_EQ(selected, 9);
}

TEST(ErrorDetailsDialog, WidthIs420OrTheWindowLess80NeverBelow160) {
    EXPECT_EQ(error_details_width(1200.0f), 420.0f);
    EXPECT_EQ(error_details_width(500.0f), 420.0f);
    EXPECT_EQ(error_details_width(400.0f), 320.0f);
    EXPECT_EQ(error_details_width(200.0f), 160.0f);
}

// The dialog's content in a window of its own size; what the frames saw.
struct DetailsDialog {
    ui::testing::Harness harness{{800.0f, 600.0f}};
    ErrorDetailsDialog dialog{
        .message = "Le fichier n'a pas pu être lu.", .details = "erreur : table xref absente", .ok_label = "OK"};
    bool ok = false;

    void frame() {
        harness.run_ui([&](ui::Ui& ui) { ok = show_error_details_dialog(dialog, ui) || ok; });
    }
    const ui::A11yNode* node_labelled(std::string_view label) {
        const ui::TreeUpdate* tree = harness.accessibility_tree();
        for (const auto& [id, n] : tree->nodes) {
            if (n.label == label) {
                return &n;
            }
        }
        return nullptr;
    }
    bool shows_text(std::string_view text) {
        const ui::TreeUpdate* tree = harness.accessibility_tree();
        return std::ranges::any_of(tree->nodes, [&](const auto& e) { return e.second.value == text || e.second.label == text; });
    }
    void click(std::string_view label) {
        const ui::A11yNode* n = node_labelled(label);
        ASSERT_NE(n, nullptr) << label;
        harness.click(n->bounds->center());
        frame();
    }
};

TEST(ErrorDetailsDialog, CopiesTheDetailsAndReportsOk) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    DetailsDialog d;
    d.harness.ctx().set_accessibility_active(true);
    d.frame();
    d.frame();
    EXPECT_FALSE(d.shows_text("erreur : table xref absente")) << "in English the box shows the sentence";
    EXPECT_TRUE(d.shows_text(std::string(i18n::tr("error-details-copy-only"))));
    d.click(i18n::tr("tool-copy"));
    EXPECT_EQ(d.harness.clipboard(), "erreur : table xref absente");
    EXPECT_FALSE(d.ok);
    d.click("OK");
    EXPECT_TRUE(d.ok);

    i18n::set_thread_language(i18n::UiLanguage::French);
    DetailsDialog fr;
    fr.harness.ctx().set_accessibility_active(true);
    fr.frame();
    fr.frame();
    EXPECT_TRUE(fr.shows_text("erreur : table xref absente"));
    i18n::set_thread_language(i18n::UiLanguage::English);
}

} // namespace
} // namespace quorvane::app::widgets
