// The page field's reading of typed numbers and labels, the zoom field's
// reading of typed percentages, and the edit-then-commit life both fields
// share, each also driven through the toolkit with keys.
#include "app/src/widgets/edited_text.hpp"
#include "app/src/widgets/number_field.hpp"
#include "app/src/widgets/zoom_field.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quorvane::app::widgets {
namespace {

using Kind = NumberEntry::Kind;

TEST(NumberEntry, ReadsNumbersWithinTheBoundsAndTellsTheOthersApart) {
    struct Case {
        std::string_view text;
        NumberEntry want;
    };
    const Case cases[] = {
        {"3", {Kind::Number, 3}},
        {"  4 \t", {Kind::Number, 4}},
        {"+2", {Kind::Number, 2}},
        {"12", {Kind::Number, 12}},
        {"0", {Kind::OutOfRange, 0}},
        {"13", {Kind::OutOfRange, 13}},
        {"-2", {Kind::OutOfRange, 0}},
        {"99999999999999999999999", {Kind::OutOfRange, std::numeric_limits<std::uint64_t>::max()}},
        {"", {}},
        {"   ", {}},
        {"abc", {}},
        {"3a", {}},
        {"3.5", {}},
        {"-", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_number_entry(c.text, {}, 1, 12), c.want) << "'" << c.text << "'";
    }
}

TEST(NumberEntry, APageLabelStandsForItsPage) {
    // Front matter numbered i, ii, then the body from 1.
    const std::vector<std::string> labels{"i", "ii", "1", "2", "3", ""};
    struct Case {
        std::string_view text;
        NumberEntry want;
    };
    const Case cases[] = {
        {"ii", {Kind::Number, 2}},
        {" II ", {Kind::Number, 2}}, // letter case ignored when nothing matches exactly
        {"1", {Kind::Number, 3}},    // the label, not the page number
        {"3", {Kind::Number, 5}},
        {"6", {Kind::Number, 6}},    // no label says 6: the page number
        {"7", {Kind::OutOfRange, 7}},
        {"iv", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_number_entry(c.text, labels, 1, 6), c.want) << "'" << c.text << "'";
    }
}

TEST(NumberEntry, DecimalDigits) {
    EXPECT_EQ(decimal_digits(0), 1u);
    EXPECT_EQ(decimal_digits(9), 1u);
    EXPECT_EQ(decimal_digits(10), 2u);
    EXPECT_EQ(decimal_digits(1234), 4u);
}

TEST(ZoomEntry, ReadsTypedPercentages) {
    struct Case {
        std::string_view text;
        std::optional<float> want;
    };
    const Case cases[] = {
        {"75", 75.0f},
        {"75%", 75.0f},
        {"75%%", 75.0f},
        {"75 %", 75.0f},
        {"  75 %  ", 75.0f},
        {"\u00a075\u00a0%", 75.0f},
        {"250 %", 250.0f},
        {"12,5", 12.5f},
        {"33,5", 33.5f},
        {"1e2", 100.0f},
        {"5", 10.0f},
        {"5000", 800.0f},
        {"-20", 10.0f},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"%", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"7 5", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = read_zoom_entry(c.text);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << "'" << c.text << "'";
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.want) << "'" << c.text << "'";
        }
    }
}

TEST(ZoomEntry, TheShownPercentageIsTheNearestWholeOne) {
    EXPECT_EQ(zoom_percent_text(133.3f), "133 %");
    EXPECT_EQ(zoom_percent_text(125.0f), "125 %");
    EXPECT_EQ(nearest_percent(12.5f), 13);
    EXPECT_EQ(nearest_percent(std::nanf("")), 0);
    EXPECT_EQ(nearest_percent(std::numeric_limits<float>::infinity()), std::numeric_limits<std::int64_t>::max());
}

TEST(EditedText, MirrorsTheValueUntilEditedAndEndsByCommitOrCancel) {
    EditedTextState s;
    mirror_value(s, 100, "100 %");
    EXPECT_EQ(s.text, "100 %");
    EXPECT_EQ(settle_edited_text(s, {.gained_focus = true, .has_focus = true}), EditEnd::None);
    EXPECT_TRUE(s.editing);
    s.text = "150";
    mirror_value(s, 125, "125 %");
    EXPECT_EQ(s.text, "150") << "the typed text stays while editing, whatever the view does";
    EXPECT_EQ(settle_edited_text(s, {.has_focus = true, .enter_pressed = true}), EditEnd::Commit);
    EXPECT_FALSE(s.editing);
    EXPECT_FALSE(s.shown.has_value());
    mirror_value(s, 150, "150 %");
    EXPECT_EQ(s.text, "150 %");

    // Escape cancels, even with a valid entry and even when the focus went
    // in the same frame.
    EXPECT_EQ(settle_edited_text(s, {.has_focus = true, .text_changed = true}), EditEnd::None);
    EXPECT_EQ(settle_edited_text(s, {.lost_focus = true, .escape_pressed = true}), EditEnd::Cancel);
    EXPECT_FALSE(s.editing);
    // Leaving the field commits.
    EXPECT_EQ(settle_edited_text(s, {.has_focus = true, .text_changed = true}), EditEnd::None);
    EXPECT_EQ(settle_edited_text(s, {.lost_focus = true}), EditEnd::Commit);
    // Enter without the focus, or without an edit, does nothing.
    EXPECT_EQ(settle_edited_text(s, {.enter_pressed = true}), EditEnd::None);
}

TEST(EditedText, AFocusGivenWithoutAGainReportStillStartsTheEdit) {
    EditedTextState s;
    mirror_value(s, 3, "3");
    EXPECT_TRUE(focus_arrived(s, {.has_focus = true}));
    EXPECT_EQ(settle_edited_text(s, {.has_focus = true}), EditEnd::None);
    EXPECT_TRUE(s.editing);
    EXPECT_FALSE(focus_arrived(s, {.has_focus = true})) << "held since the previous frame";
    EXPECT_EQ(settle_edited_text(s, {.lost_focus = true, .enter_pressed = true}), EditEnd::Commit);
    EXPECT_TRUE(focus_arrived(s, {.has_focus = true})) << "the focus came back";
}

// One field drawn each frame; the harness types into it.
struct NumberFieldWindow {
    ui::testing::Harness harness;
    std::vector<std::string> labels{"i", "ii", "1", "2"};
    std::uint64_t value = 1;
    std::vector<NumberFieldOutput> outputs{};

    void frame() {
        harness.run_ui([&](ui::Ui& ui) {
            outputs.push_back(add_number_field(
                ui, NumberFieldParams{.description = "page", .labels = labels, .value = value, .id = 0x7a6e, .max = 4}));
        });
    }
    void focus() {
        harness.ctx().focus().request(ui::Id::from_value(0x7a6e));
        frame();
        frame();
    }
    std::string shown_text() {
        const auto* s = harness.ctx().memory().get_temp<EditedTextState>(ui::Id::from_value(0x7a6e).with("number-field-state"));
        return s != nullptr ? s->text : std::string("<none>");
    }
    std::optional<std::uint64_t> committed() const {
        for (const auto& o : outputs) {
            if (o.committed) {
                return o.committed;
            }
        }
        return std::nullopt;
    }
    bool out_of_range() const {
        for (const auto& o : outputs) {
            if (o.out_of_range) {
                return true;
            }
        }
        return false;
    }
};

TEST(NumberField, TypingALabelAndEnterCommitsItsPageAndGivesUpTheFocus) {
    NumberFieldWindow w;
    w.frame();
    EXPECT_EQ(w.shown_text(), "1");
    w.focus();
    ASSERT_TRUE(w.harness.ctx().focus().has(ui::Id::from_value(0x7a6e)));
    w.harness.type_text("ii"); // replaces the selected number
    w.frame();
    EXPECT_EQ(w.shown_text(), "ii");
    w.harness.key_press(ui::Key::Enter);
    w.frame();
    EXPECT_EQ(w.committed(), std::optional<std::uint64_t>(2));
    EXPECT_FALSE(w.harness.ctx().focus().has(ui::Id::from_value(0x7a6e)));
    w.value = 2;
    w.frame();
    EXPECT_EQ(w.shown_text(), "2");
}

TEST(NumberField, EscapeRestoresTheNumberAndAnEntryOutOfRangeIsReported) {
    NumberFieldWindow w;
    w.frame();
    w.focus();
    w.harness.type_text("3");
    w.frame();
    w.harness.key_press(ui::Key::Escape);
    w.frame();
    w.frame();
    EXPECT_FALSE(w.committed().has_value());
    EXPECT_FALSE(w.out_of_range());
    EXPECT_EQ(w.shown_text(), "1");

    w.focus();
    w.harness.type_text("9");
    w.frame();
    w.harness.key_press(ui::Key::Enter);
    w.frame();
    EXPECT_FALSE(w.committed().has_value());
    EXPECT_TRUE(w.out_of_range());
}

TEST(ZoomField, ATypedZoomAndEnterIsChosenAndEscapeChoosesNothing) {
    ui::testing::Harness harness;
    EditedTextState state;
    ZoomFieldChoice last;
    const auto frame = [&] {
        harness.run_ui([&](ui::Ui& ui) {
            mirror_value(state, nearest_percent(125.0f), zoom_percent_text(125.0f));
            ZoomFieldChoice choice;
            const bool enter = ui.ctx().input().key_pressed(ui::Key::Enter);
            const bool escape = ui.ctx().input().key_pressed(ui::Key::Escape);
            show_zoom_field(
                ui,
                ZoomFieldParams{
                    .field_id = 0x200f,
                    .percent = 125.0f,
                    .automation_id = "status.zoom",
                    .state = &state,
                    .enter_pressed = enter,
                    .escape_pressed = escape,
                    .choice = &choice});
            if (choice.kind != ZoomFieldChoice::Kind::Nothing) {
                last = choice;
            }
        });
    };
    frame();
    EXPECT_EQ(state.text, "125 %");
    harness.ctx().focus().request(ui::Id::from_value(0x200f));
    frame();
    frame();
    harness.type_text("33,5 %");
    frame();
    harness.key_press(ui::Key::Enter);
    frame();
    ASSERT_EQ(last.kind, ZoomFieldChoice::Kind::Percent);
    EXPECT_FLOAT_EQ(last.percent, 33.5f);
    frame();
    EXPECT_EQ(state.text, "125 %") << "refilled from the view once the edit ended";

    last = {};
    harness.ctx().focus().request(ui::Id::from_value(0x200f));
    frame();
    frame();
    harness.type_text("200");
    frame();
    harness.key_press(ui::Key::Escape);
    frame();
    frame();
    EXPECT_EQ(last.kind, ZoomFieldChoice::Kind::Nothing);
    EXPECT_EQ(state.text, "125 %");
}

} // namespace
} // namespace quorvane::app::widgets
