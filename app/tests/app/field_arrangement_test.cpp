#include "app/src/app/field_design/field_arrangement.hpp"
#include "app/src/app/hand/distribution.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::app::app::field_design {
namespace {

using core::forms::FieldWidgetInfo;
using core::forms::FormFieldInfo;

FormFieldInfo field(std::string name, std::vector<FieldRect> rects, std::uint8_t kind = 0) {
    FormFieldInfo info{.full_name = std::move(name), .kind = kind};
    for (const FieldRect& rect : rects) {
        info.widgets.push_back(FieldWidgetInfo{.page = 0, .rect = rect});
    }
    return info;
}

std::vector<FieldRect> rects_of(const std::vector<FieldWidgetMove>& moves) {
    std::vector<FieldRect> out;
    for (const FieldWidgetMove& move : moves) {
        out.push_back(move.rect);
    }
    return out;
}

TEST(ResolveFieldSelection, LeavesOutWhatTheListDoesNotHold) {
    const std::vector<FormFieldInfo> fields{field("A", {{100, 0, 200, 10}}), field("B", {{50, 0, 90, 10}})};
    const std::vector<FieldWidgetRef> selection{{"Gone", 0}, {"B", 0}, {"A", 1}, {"A", 0}};
    const auto resolved = resolve_field_selection(selection, fields);
    ASSERT_EQ(resolved.size(), 2U);
    EXPECT_EQ(resolved[0].widget, (FieldWidgetRef{"B", 0}));
    EXPECT_EQ(resolved[1].widget, (FieldWidgetRef{"A", 0}));
}

TEST(AlignedWidgetMoves, EachModeAgainstTheFirstWidget) {
    // The reference R (0, 0, 100, 50) and B (10, 10, 30, 20).
    const std::vector<ResolvedWidget> widgets{{{"R", 0}, {0, 0, 100, 50}}, {{"B", 0}, {10, 10, 30, 20}}};
    const struct {
        std::uint8_t mode;
        FieldRect b;
    } cases[] = {
        {0, {0, 10, 20, 20}},   {1, {80, 10, 100, 20}}, {2, {10, 0, 30, 10}},   {3, {10, 40, 30, 50}},
        {4, {40, 10, 60, 20}},  {5, {10, 20, 30, 30}},  {6, {10, 10, 110, 20}}, {7, {10, 10, 30, 60}},
        {9, {10, 10, 30, 20}},
    };
    for (const auto& c : cases) {
        const auto moves = aligned_widget_moves(widgets, c.mode);
        ASSERT_EQ(moves.size(), 2U);
        EXPECT_EQ(moves[0].rect, (FieldRect{0, 0, 100, 50})) << "the reference stays, mode " << int(c.mode);
        EXPECT_EQ(moves[1].rect, c.b) << "mode " << int(c.mode);
        EXPECT_EQ(moves[1].widget, (FieldWidgetRef{"B", 0}));
    }
}

TEST(AlignedWidgetMoves, RightEdgesKeepTheReferenceInTheCommand) {
    const std::vector<FormFieldInfo> fields{field("A", {{100, 0, 200, 10}}), field("B", {{50, 0, 90, 10}})};
    const std::vector<FieldWidgetRef> selection{{"A", 0}, {"B", 0}};
    const auto moves = aligned_widget_moves(resolve_field_selection(selection, fields), 1);
    EXPECT_EQ(rects_of(moves), (std::vector<FieldRect>{{100, 0, 200, 10}, {160, 0, 200, 10}}));
    EXPECT_TRUE(aligned_widget_moves({}, 1).empty());
}

TEST(AlignedWidgetMoves, AMissingFirstFieldHandsTheReferenceOn) {
    const std::vector<FormFieldInfo> fields{field("B", {{0, 0, 40, 10}}), field("C", {{10, 30, 20, 40}})};
    const std::vector<FieldWidgetRef> selection{{"Gone", 0}, {"B", 0}, {"C", 0}};
    const auto moves = aligned_widget_moves(resolve_field_selection(selection, fields), 0);
    EXPECT_EQ(rects_of(moves), (std::vector<FieldRect>{{0, 0, 40, 10}, {0, 30, 10, 40}}));
}

TEST(SameSizeWidgetMoves, KeepsTheFirstCornerAndTakesTheReferenceSize) {
    const std::vector<ResolvedWidget> widgets{{{"A", 0}, {0, 0, 100, 50}}, {{"B", 0}, {10, 10, 30, 20}}};
    EXPECT_EQ(rects_of(same_size_widget_moves(widgets)),
              (std::vector<FieldRect>{{0, 0, 100, 50}, {10, 10, 110, 60}}));
}

TEST(DistributedWidgetMoves, TheOuterWidgetsStayAndTheGapsEqual) {
    const std::vector<ResolvedWidget> widgets{
        {{"A", 0}, {0, 0, 10, 10}}, {{"B", 0}, {10, 0, 20, 10}}, {{"C", 0}, {100, 0, 110, 10}}};
    EXPECT_EQ(rects_of(distributed_widget_moves(widgets, 0)),
              (std::vector<FieldRect>{{0, 0, 10, 10}, {50, 0, 60, 10}, {100, 0, 110, 10}}));
    // Vertically nothing is spread: they share one row.
    EXPECT_EQ(rects_of(distributed_widget_moves(widgets, 1)),
              (std::vector<FieldRect>{{0, 0, 10, 10}, {10, 0, 20, 10}, {100, 0, 110, 10}}));
}

TEST(ComputeDistribution, OrdersByCentreAndSpacesEvenly) {
    const struct {
        std::string_view name;
        std::vector<std::array<float, 4>> rects;
        std::uint8_t axis;
        std::vector<std::pair<float, float>> offsets;
    } cases[] = {
        {"two stay", {{0, 0, 10, 10}, {50, 0, 60, 10}}, 0, {{0, 0}, {0, 0}}},
        {"given out of order", {{100, 0, 110, 10}, {10, 0, 20, 10}, {0, 0, 10, 10}}, 0, {{0, 0}, {40, 0}, {0, 0}}},
        {"vertical, sizes differ",
         {{0, 0, 10, 10}, {0, 12, 10, 42}, {0, 100, 10, 110}},
         1,
         {{0, 0}, {0, 28}, {0, 0}}},
        {"four", {{0, 0, 10, 1}, {11, 0, 21, 1}, {12, 0, 22, 1}, {90, 0, 100, 1}}, 0, {{0, 0}, {19, 0}, {48, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hand::compute_distribution(c.rects, c.axis), c.offsets) << c.name;
    }
}

TEST(AlignmentModeOfChoice, FollowsTheObjectCommandsChoices) {
    const std::vector<std::optional<std::uint8_t>> expected{0, 4, 1, 2, 5, 3, std::nullopt};
    for (std::uint8_t choice = 0; choice < expected.size(); ++choice) {
        EXPECT_EQ(alignment_mode_of_choice(choice), expected[choice]) << int(choice);
    }
}

TEST(NewFieldNames, ARadioJoinsTheSelectedRadioField) {
    const std::vector<FormFieldInfo> fields{
        field("Choix1", {{0, 0, 1, 1}, {2, 0, 3, 1}}, core::forms::radio_field_kind), field("Texte1", {{0, 0, 1, 1}})};
    const struct {
        std::string_view name;
        std::vector<FieldWidgetRef> selection;
        std::string group;
        std::string on_state;
    } cases[] = {
        {"Choix2", {{"Choix1", 1}}, "Choix1", "3"},
        {"Choix2", {}, "Choix2", "1"},
        {"Choix2", {{"Texte1", 0}, {"Choix1", 0}}, "Choix2", "1"},
        {"Texte1", {}, "Texte1", "2"},
    };
    for (const auto& c : cases) {
        const NewFieldNames names = new_field_names(c.name, c.selection, fields);
        EXPECT_EQ(names.group_name, c.group) << c.name;
        EXPECT_EQ(names.on_state, c.on_state) << c.name;
    }
}

TEST(FieldDesignCommand, PagesDeletionOrderKindsAndTexts) {
    const std::vector<FormFieldInfo> fields{
        {.full_name = "A", .widgets = {{.page = 3}, {.page = 1}, {.page = 3}}}, {.full_name = "B", .widgets = {{.page = 0}}}};
    const std::vector<FieldWidgetRef> refs{{"A", 0}, {"A", 2}, {"A", 7}, {"Gone", 0}, {"B", 0}};
    EXPECT_EQ(referenced_widget_pages(refs, fields), (std::vector<std::uint64_t>{0, 3}));
    EXPECT_EQ(deletion_order({{"A", 0}, {"B", 2}, {"A", 2}, {"C", 1}}),
              (std::vector<FieldWidgetRef>{{"B", 2}, {"A", 2}, {"C", 1}, {"A", 0}}));
    EXPECT_EQ(new_field_kind_spec(DesignFieldType::RadioButton, "G", "3"),
              (core::document::NewFieldKind{core::document::NewFieldKind::RadioButton, "G", "3"}));
    EXPECT_EQ(new_field_kind_spec(DesignFieldType::CheckBox, "G", "3"),
              (core::document::NewFieldKind{core::document::NewFieldKind::CheckBox, "", ""}));
    EXPECT_EQ(new_field_kind_spec(DesignFieldType::Image, "", "").kind, core::document::NewFieldKind::Image);
    EXPECT_EQ(new_field_kind_spec(DesignFieldType::Date, "", "").kind, core::document::NewFieldKind::Date);
    EXPECT_EQ(new_field_kind_spec(DesignFieldType::Password, "", "").kind, core::document::NewFieldKind::Password);
    EXPECT_EQ(field_type_design_name_id(DesignFieldType::MultilineText), "design-name-text");
    EXPECT_EQ(field_type_design_name_id(DesignFieldType::Signature), "design-name-signature");
    EXPECT_EQ(design_command_texts(DeleteField{}).label, "action-delete-field");
    EXPECT_EQ(design_command_texts(DuplicateField{}).error_id, "error-duplicate-field");
    EXPECT_FALSE(design_field_type(11));
    EXPECT_EQ(design_field_type(4), DesignFieldType::RadioButton);
}

} // namespace
} // namespace quorvane::app::app::field_design
