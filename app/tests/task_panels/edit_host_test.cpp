// The edit task panel host's decisions: the page shown, the hint, the
// replace-one state, the walk through the matches, the shown area and the
// width of the left task panels.
#include "app/src/app/form_fields_panel/edit_host.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvane::app::app::form_fields_panel {
namespace {

TEST(EditPanelPage, FollowsTheWorkModePairThenTheLinksPageThenTheAddTextFlag) {
    struct Case {
        EditPageInputs in;
        EditPanelPage page;
    };
    const Case cases[] = {
        {{.group = 2, .panel = 1}, EditPanelPage::AddText},
        {{.group = 2, .panel = 2}, EditPanelPage::FindReplace},
        {{.group = 2, .panel = 4}, EditPanelPage::Links},
        {{.group = 2, .panel = 0, .add_text_active = true}, EditPanelPage::AddText},
        {{.group = 2, .panel = 0}, EditPanelPage::Objects},
        // Another pair: links when the links page is open outside organize with a document.
        {{.group = 6, .panel = 1, .links_panel_open = true, .has_document = true}, EditPanelPage::Links},
        {{.group = 6, .panel = 1, .links_panel_open = true, .organize_mode = true, .has_document = true},
         EditPanelPage::Objects},
        {{.group = 6, .panel = 1, .links_panel_open = true, .has_document = false, .add_text_active = true},
         EditPanelPage::AddText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit_panel_page(c.in), c.page) << int(c.in.group) << "," << int(c.in.panel);
    }
}

using Ids = std::vector<std::string_view>;

TEST(EditPanelHint, TheFirstRuleThatAppliesGivesTheHint) {
    struct Case {
        const char* what;
        EditHintInputs in;
        Ids ids;
    };
    const Case cases[] = {
        {"open edit with changes, objects page",
         {.page = EditPanelPage::Objects, .text_edit_open = true, .text_edit_changed = true},
         {"tool-bar-text-editing"}},
        {"open edit with changes, add text page",
         {.page = EditPanelPage::AddText, .text_edit_open = true, .text_edit_changed = true},
         {"tool-bar-text-editing"}},
        {"open edit with changes, links page", {.page = EditPanelPage::Links, .text_edit_open = true, .text_edit_changed = true}, {}},
        {"typing with text", {.page = EditPanelPage::AddText, .typing = "abc"}, {"tool-bar-text-editing"}},
        {"typing on find and replace", {.page = EditPanelPage::FindReplace, .typing = "abc"}, {}},
        {"empty typing on add text", {.page = EditPanelPage::AddText, .typing = ""}, {}},
        {"empty typing on objects, open edit", {.page = EditPanelPage::Objects, .text_edit_open = true, .typing = ""},
         {"objects-hint"}},
        {"select tool, nothing selected", {.page = EditPanelPage::Objects}, {}},
        {"select tool, objects selected", {.page = EditPanelPage::Objects, .objects_selected = true}, {"objects-hint"}},
        {"image tool with an image", {.page = EditPanelPage::Objects, .image_tool = true, .image_selected = true},
         {"objects-hint", "edit-panel-pan-hint"}},
        {"image tool, objects while editing",
         {.page = EditPanelPage::Objects, .text_edit_open = true, .image_tool = true, .objects_selected = true},
         {}},
        {"links page never hints", {.page = EditPanelPage::Links, .objects_selected = true}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit_panel_hint_ids(c.in), c.ids) << c.what;
    }
}

TEST(ReplaceOne, TheFirstRuleThatAppliesDecides) {
    struct Case {
        const char* what;
        ReplaceOneInputs in;
        ReplaceOneDecision out;
    };
    const Case cases[] = {
        {"a run under way, whatever else", {.run_under_way = true, .has_document = false}, {}},
        {"no document", {.has_document = false, .current = 0, .match_count = 1},
         {.reason_id = "replace-one-reason-read-only"}},
        {"busy tab", {.has_document = true, .tab_idle = false, .current = 0, .match_count = 1},
         {.reason_id = "replace-one-reason-read-only"}},
        {"no current match", {.has_document = true, .match_count = 3}, {.reason_id = "replace-one-reason-none"}},
        {"locked", {.has_document = true, .current = 1, .match_count = 3, .current_locked = true},
         {.reason_id = "replace-current-locked"}},
        {"enabled", {.has_document = true, .current = 1, .match_count = 3}, {.enabled = true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replace_one_decision(c.in), c.out) << c.what;
    }
}

TEST(MatchWalk, WrapsAroundAndStartsAtTheEnds) {
    EXPECT_EQ(step_match(2, 3, true), 0u);
    EXPECT_EQ(step_match(2, 3, false), 1u);
    EXPECT_EQ(step_match(std::nullopt, 3, true), 0u);
    EXPECT_EQ(step_match(std::nullopt, 3, false), 2u);
    EXPECT_EQ(step_match(0, 3, false), 2u);
    EXPECT_EQ(step_match(std::nullopt, 0, true), std::nullopt);
    EXPECT_EQ(step_match(1, 0, false), std::nullopt);
}

TEST(ShownArea, CornersAreSortedAndANanStandsInForNothing) {
    using A = std::array<float, 4>;
    EXPECT_EQ(normalized_area({100, 200, 50, 20}), (A{50, 20, 100, 200}));
    EXPECT_EQ(normalized_area({1, 2, 3, 4}), (A{1, 2, 3, 4}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(normalized_area({nan, 5, 30, nan}), (A{30, 5, 30, 5}));
}

TEST(TaskPanelWidth, IsNearlyHalfTheWidthWithin232And300) {
    EXPECT_FLOAT_EQ(task_panel_width(400), 232.0f);
    EXPECT_FLOAT_EQ(task_panel_width(1000), 300.0f);
    EXPECT_FLOAT_EQ(task_panel_width(600), 270.0f);
}

} // namespace
} // namespace quorvane::app::app::form_fields_panel
