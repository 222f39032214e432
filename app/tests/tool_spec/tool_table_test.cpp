#include "app/src/tool_spec/tool_table.hpp"

#include "app/src/app/app_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace quorvane::app::tool_spec {
namespace {

using app::AppMode;
using catalogue::AnnotateToolKind;
using catalogue::CatalogCommand;
using catalogue::CatalogKind;
using catalogue::FileToolKind;
using catalogue::PageToolKind;
using catalogue::PointerKind;
using ui::Key;
using ui::KeyboardShortcut;
using ui::Modifiers;

CatalogCommand annotate(AnnotateToolKind k) {
    return catalogue::command(CatalogKind::Annotate, k);
}

TEST(ToolTable, HasItsRowsOnceEachInTheirOrder) {
    const auto table = tool_table();
    ASSERT_EQ(table.size(), 74u);
    EXPECT_EQ(table.front().key, "reduce");
    EXPECT_EQ(table[41].key, "fill");
    EXPECT_EQ(table.back().key, "hand");
    std::set<std::string_view> keys;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_TRUE(keys.insert(table[i].key).second) << table[i].key;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(table[i].command, table[j].command) << table[i].key << " repeats " << table[j].key;
        }
        EXPECT_TRUE(catalogue::is_valid_command(table[i].command)) << table[i].key;
    }
    // Built once: the same rows come back.
    EXPECT_EQ(tool_table().data(), table.data());
}

TEST(ToolTable, OnlyTheThreeUnlistedRowsLackCatalogueTexts) {
    std::vector<std::string_view> unlisted;
    for (const ToolSpec& row : tool_table()) {
        if (row.category == unlisted_category) {
            unlisted.push_back(row.key);
            EXPECT_FALSE(row.description) << row.key;
            EXPECT_FALSE(row.synonyms) << row.key;
        } else {
            EXPECT_EQ(row.description, "catalog-" + std::string(row.key) + "-desc");
            EXPECT_EQ(row.synonyms, "catalog-" + std::string(row.key) + "-syn");
        }
    }
    EXPECT_EQ(unlisted, (std::vector<std::string_view>{"sign-received", "annotate-select", "hand"}));
}

TEST(ToolTable, GalleryTextsBelongToTheFirstTwelveRows) {
    const auto table = tool_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(!table[i].gallery_label.empty(), i < 12) << table[i].key;
        EXPECT_EQ(!table[i].gallery_detail.empty(), i < 12) << table[i].key;
    }
    EXPECT_EQ(table[1].gallery_label, "gallery-convert");
    EXPECT_EQ(table[8].gallery_detail, "gallery-redact-detail");
}

TEST(ToolTable, SelectionFlagAndAnnotationToolFollowTheCommand) {
    std::vector<std::string_view> flagged;
    std::size_t annotation_rows = 0;
    for (const ToolSpec& row : tool_table()) {
        if (row.selection_flag) {
            flagged.push_back(row.key);
        }
        if (row.annotation_tool != no_annotation_tool) {
            ++annotation_rows;
            EXPECT_EQ(row.command, annotate(static_cast<AnnotateToolKind>(row.annotation_tool))) << row.key;
        }
    }
    EXPECT_EQ(flagged, (std::vector<std::string_view>{"rotate", "rotate-left", "duplicate", "copy"}));
    // Redaction and the thirteen drawing tools; not the selection tool.
    EXPECT_EQ(annotation_rows, 14u);
    EXPECT_EQ(find_tool_spec(annotate(AnnotateToolKind::Select))->annotation_tool, no_annotation_tool);
    EXPECT_EQ(find_tool_spec(annotate(AnnotateToolKind::Ink))->annotation_tool, 11);
}

TEST(ToolTable, SectionsAndPathsName) {
    const ToolSpec* protect = find_tool_spec(catalogue::command(CatalogKind::File, FileToolKind::Protect));
    ASSERT_NE(protect, nullptr);
    EXPECT_EQ(protect->section.text, "menu-tools");
    EXPECT_FALSE(protect->section.mode);
    EXPECT_EQ(protect->path, (std::vector<std::string_view>{"menu-tools", "mode-protect"}));
    const ToolSpec* crop = find_tool_spec(catalogue::command(CatalogKind::PageTool, PageToolKind::Crop));
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->section.mode, AppMode::Organize);
    const ToolSpec* bates = find_tool_spec(catalogue::command(CatalogKind::Bates));
    ASSERT_NE(bates, nullptr);
    EXPECT_TRUE(bates->path.empty());
    EXPECT_EQ(find_tool_spec(catalogue::command(CatalogKind::EditImage)), nullptr);
}

std::vector<std::string> command_texts(const std::vector<ModeTool>& list) {
    std::vector<std::string> out;
    for (const ModeTool& t : list) {
        out.push_back(catalogue::command_text(t.command));
    }
    return out;
}

TEST(ModeToolLists, HoldEachModesButtonsByPosition) {
    struct Case {
        std::size_t list;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {mode_list_read, {}},
        {mode_list_annotate,
         {"Pointer(Hand)", "Annotate(Select)", "Annotate(Highlight)", "Annotate(Underline)", "Annotate(StrikeOut)",
          "Annotate(Note)", "Annotate(FreeText)", "Annotate(Callout)", "Annotate(Rectangle)", "Annotate(Ellipse)",
          "Annotate(Line)", "Annotate(Arrow)", "Annotate(Ink)", "Annotate(Stamp)", "Annotate(Measure)"}},
        {mode_list_form, {"Pointer(Hand)", "Pointer(Select)"}},
        {mode_list_edit,
         {"Pointer(Hand)", "EditText", "FindReplace", "Form(Design)", "AddText", "InsertImage", "File(Links)"}},
        {mode_list_organize,
         {"RotateRight", "PageTool(Delete)", "Duplicate", "InsertBlank", "InsertPdf", "PageTool(Extract)",
          "PageTool(Crop)", "File(PageLabels)"}},
        {mode_list_protect,
         {"Pointer(Hand)", "Annotate(Select)", "Annotate(Redact)", "RedactSearch", "File(Protect)",
          "File(Sanitize)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command_texts(mode_tool_lists()[c.list]), c.commands) << "list " << c.list;
    }
    EXPECT_EQ(mode_tool_lists()[mode_list_form][1].label, "tool-fill");
    EXPECT_EQ(&mode_tool_lists(), &mode_tool_lists());
}

TEST(ModeToolLists, SecondaryListsHoldOnlyTheSecondaryStrip) {
    for (std::size_t m = 0; m < 6; ++m) {
        const std::vector<std::string> expected =
            m == mode_list_organize ? std::vector<std::string>{"PageTool(Crop)", "File(PageLabels)"}
                                    : std::vector<std::string>{};
        EXPECT_EQ(command_texts(mode_secondary_tool_lists()[m]), expected) << "list " << m;
    }
}

TEST(ToolBarControls, LabelsByCodeAndValue) {
    struct Case {
        std::uint8_t code;
        std::uint8_t value;
        std::string_view id;
    };
    const Case cases[] = {
        {0, 0, "tool-bar-variant"},     {4, 7, "tool-bar-opacity"},  {19, 0, "crop-top"},
        {19, 4, "tool-bar-crop-scope"}, {19, 5, "crop-reset-short"}, {19, 6, ""},
        {32, 0, "format-bar-font"},     {32, 9, "format-bar-more"},  {32, 10, ""},
        {31, 0, "replace-whole-word"},  {33, 0, ""},                 {255, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tool_bar_control_label_id(c.code, c.value), c.id) << int(c.code) << "/" << int(c.value);
    }
}

TEST(ActiveToolBars, DescribeTheBarsOfTheToolsInUse) {
    std::size_t bars = 0;
    for (const ToolSpec& row : tool_table()) {
        bars += row.active_bar.has_value();
    }
    EXPECT_EQ(bars, 20u);
    const ToolSpec* crop = find_tool_spec(catalogue::command(CatalogKind::PageTool, PageToolKind::Crop));
    ASSERT_TRUE(crop->active_bar);
    EXPECT_EQ(crop->active_bar->kind, 3u);
    EXPECT_EQ(crop->active_bar->last, 1);
    EXPECT_EQ(crop->active_bar->controls.front(), (std::pair<std::uint8_t, std::uint8_t>{19, 4}));
    const ToolSpec* extract = find_tool_spec(catalogue::command(CatalogKind::PageTool, PageToolKind::Extract));
    ASSERT_TRUE(extract->active_bar);
    EXPECT_TRUE(extract->active_bar->controls.empty());
    EXPECT_FALSE(find_tool_spec(catalogue::command(CatalogKind::Bates))->active_bar);
}

constexpr Modifiers ctrl = Modifiers::with_ctrl();
constexpr Modifiers ctrl_shift{.ctrl = true, .shift = true, .command = true};

} // namespace
} // namespace quorvane::app::tool_spec
