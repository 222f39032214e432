// The tool finder's host: the cached search, the highlight moved by the
// arrow keys, the panel's width, and what the user's choice does.
#include "app/src/app/tool_finder/tool_finder.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/catalogue/command_catalogue.hpp"
#include "app/tests/app/memory_storage.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app::tool_finder {
namespace {

App blank_app() {
    quorvane::testing::MemoryStorage storage;
    return build_app_state(AppStart{}, &storage);
}

const catalogue::CatalogEntry& entry_with_command(catalogue::CatalogKind kind) {
    for (const catalogue::CatalogEntry& entry : catalogue::command_catalogue()) {
        if (catalogue::kind_of(entry.command) == kind && !entry.menu_action) {
            return entry;
        }
    }
    ADD_FAILURE() << "no entry of that kind";
    return catalogue::command_catalogue().front();
}

TEST(ToolFinder, TheCacheServesTheSameQueryAndLanguageOnly) {
    ToolFinderState state;
    state.query = "zoom";
    const auto first = finder_entries(state, i18n::UiLanguage::English);
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(state.cache);
    EXPECT_EQ(state.cache->query, "zoom");

    // A planted cache entry list is served while query and language match.
    state.cache->entries = {first.back()};
    EXPECT_EQ(finder_entries(state, i18n::UiLanguage::English).size(), 1u);
    // Another language searches again.
    EXPECT_EQ(finder_entries(state, i18n::UiLanguage::French).size(), first.size());
    EXPECT_EQ(state.cache->language, i18n::UiLanguage::French);
    // So does another query.
    state.cache->entries = {first.back()};
    state.query = "zoom ";
    EXPECT_NE(finder_entries(state, i18n::UiLanguage::French).size(), 1u);
}

TEST(ToolFinder, BlankQueries) {
    for (const char* blank : {"", "   ", " ,;- !", "…"}) {
        EXPECT_TRUE(finder_query_blank(blank)) << blank;
    }
    for (const char* text : {"a", " zoom ", "é"}) {
        EXPECT_FALSE(finder_query_blank(text)) << text;
    }
}

TEST(ToolFinder, ArrowKeysMoveTheHighlightAround) {
    struct Case {
        const char* name;
        std::uint64_t from;
        std::size_t count;
        bool down;
        bool up;
        std::uint64_t to;
    };
    const std::vector<Case> cases{
        {"down from the last wraps", 2, 3, true, false, 0},
        {"up from the first wraps", 0, 3, false, true, 2},
        {"down then up stays", 1, 3, true, true, 1},
        {"down", 0, 3, true, false, 1},
        {"no results", 0, 0, true, true, 0},
        {"past the results comes back", 7, 3, false, false, 0},
        {"nothing pressed", 2, 3, false, false, 2},
    };
    for (const Case& c : cases) {
        std::uint64_t selected = c.from;
        step_finder_selection(selected, c.count, c.down, c.up);
        EXPECT_EQ(selected, c.to) << c.name;
    }
}

TEST(ToolFinder, PanelWidth) {
    EXPECT_FLOAT_EQ(finder_panel_width(300.0f), 280.0f);
    EXPECT_FLOAT_EQ(finder_panel_width(500.0f), 330.0f);
    EXPECT_FLOAT_EQ(finder_panel_width(800.0f), 400.0f);
    EXPECT_FLOAT_EQ(finder_panel_width(200.0f), 200.0f);
}

TEST(ToolFinder, RunningAnEntryClosesTheFinderAndLeavesItForTheFrame) {
    App app = blank_app();
    open_tool_finder(app);
    app.tool_finder.query = "combine";
    app.tool_finder.selected = 2;
    const catalogue::CatalogEntry& combine = entry_with_command(catalogue::CatalogKind::Combine);
    apply_finder_actions(app, {FinderAction{.kind = FinderAction::Kind::Run, .entry = &combine}});
    EXPECT_FALSE(app.tool_finder_open);
    EXPECT_TRUE(app.tool_finder.query.empty());
    EXPECT_EQ(app.tool_finder.selected, 0u);
    EXPECT_EQ(app.tool_finder.pending_entry, &combine);
}

TEST(ToolFinder, TheGalleryEntryClearsTheSearchAndKeepsTheFinderOpen) {
    App app = blank_app();
    open_tool_finder(app);
    app.tool_finder.focus_request = false;
    app.tool_finder.query = "tous";
    const catalogue::CatalogEntry& gallery = entry_with_command(catalogue::CatalogKind::AllTools);
    apply_finder_actions(app, {FinderAction{.kind = FinderAction::Kind::Run, .entry = &gallery}});
    EXPECT_TRUE(app.tool_finder_open);
    EXPECT_TRUE(app.tool_finder.query.empty());
    EXPECT_TRUE(app.tool_finder.focus_request);
    EXPECT_EQ(app.tool_finder.pending_entry, nullptr);

    apply_finder_actions(app, {FinderAction{.kind = FinderAction::Kind::Close}});
    EXPECT_FALSE(app.tool_finder_open);
}

} // namespace
} // namespace quorvane::app::app::tool_finder
