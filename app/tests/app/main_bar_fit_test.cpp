#include "app/src/app/app_state.hpp"
#include "app/src/app/main_bar/strip_fit.hpp"
#include "app/src/app/main_bar/top_bar_fit.hpp"
#include "app/src/tool_spec/mode_strip.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace quorvane::app::app::main_bar {
namespace {

using catalogue::AnnotateToolKind;
using catalogue::CatalogKind;

// Six labels of 40 pt: the tabs need 6 × 86 + 4 = 520 with icons, 6 × 64 +
// 4 = 388 as text, 6 × 56 + 4 = 340 tight. The name (100) stays under the
// cap from 760 up, so the left block is 238 there.
TopBarMeasures measures(float row_width) {
    TopBarMeasures m;
    m.row_width = row_width;
    m.screen_width = 1400.0f;
    m.widest_status_text = 100.0f;
    m.name_width = 100.0f;
    m.search_label_width = 60.0f;
    m.all_tools_label_width = 150.0f;
    m.mode_label_widths.fill(40.0f);
    // A cut name is as wide as allowed (a long name).
    m.shortened_name_width = [](float max_width) { return max_width; };
    return m;
}

TEST(TopBarFit, TheRowWidthChoosesTheSearchFieldAndTheNameCap) {
    struct Case {
        float width;
        float search;
        float name;
    };
    const Case cases[] = {
        {1600.0f, 200.0f, 220.0f}, {1280.0f, 200.0f, 220.0f}, {1279.0f, 160.0f, 140.0f}, {1000.0f, 160.0f, 140.0f},
        {999.0f, 150.0f, 120.0f},  {760.0f, 150.0f, 120.0f},  {759.0f, 140.0f, 0.0f},    {200.0f, 140.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const SearchAndNameCaps caps = search_and_name_caps(c.width);
        EXPECT_EQ(caps.search, c.search);
        EXPECT_EQ(caps.name, c.name);
    }
    TopBarMeasures wide = measures(1400.0f);
    wide.name_width = 300.0f;
    wide.search_open = true;
    const TopBarFit fit = fit_top_bar(wide);
    EXPECT_EQ(fit.search_width, 200.0f);
    EXPECT_EQ(fit.name_width, 220.0f) << "the name is cut at the cap";
    TopBarMeasures narrow = measures(700.0f);
    narrow.search_open = true;
    EXPECT_EQ(fit_top_bar(narrow).name_width, 0.0f) << "below 760 the name is hidden before any fitting";
}

TEST(TopBarFit, AClosedSearchTakesTheWidthOfItsButton) {
    TopBarMeasures m = measures(1400.0f);
    EXPECT_EQ(fit_top_bar(m).search_width, 60.0f + 42.0f) << "a labelled button on a wide screen";
    m.screen_width = 1279.0f;
    EXPECT_EQ(fit_top_bar(m).search_width, 32.0f);
}

// With the search closed on a wide screen (button 102): R = 222,
// M = W - 468, M2 = M - 160; the state's text takes 104.
TEST(TopBarFit, PartsGiveUpTheirRoomInAFixedOrder) {
    struct Case {
        float width;
        bool all_tools_label;
        bool status_text;
        bool tab_icons;
        bool tight;
        bool icon_only;
    };
    const Case cases[] = {
        // M2 - 104 >= 520: everything shown.
        {1252.0f, true, true, true, false, false},
        // M2 >= 520 but M2 - 104 < 520: the save state's text goes first.
        {1251.0f, true, false, true, false, false},
        {1148.0f, true, false, true, false, false},
        // M2 < 520: the all-tools button becomes an icon, and the state's
        // text comes back while M - 104 >= 520.
        {1147.0f, false, true, true, false, false},
        {1092.0f, false, true, true, false, false},
        // M - 104 < 520 <= M: no text, icons kept.
        {1091.0f, false, false, true, false, false},
        {988.0f, false, false, true, false, false},
        // M < 520: the tabs lose their icons ...
        {987.0f, false, false, false, false, false},
        {856.0f, false, false, false, false, false},
        // ... then their padding.
        {855.0f, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const TopBarFit fit = fit_top_bar(measures(c.width));
        EXPECT_EQ(fit.all_tools_label, c.all_tools_label);
        EXPECT_EQ(fit.status_text, c.status_text);
        EXPECT_EQ(fit.tab_icons, c.tab_icons);
        EXPECT_EQ(fit.tight_tabs, c.tight);
        EXPECT_EQ(fit.overflow > 0.0f, c.icon_only);
    }
}

TEST(TopBarFit, TheNameIsShortenedThenHiddenAndTheSearchFieldStopsAt96) {
    // 999 wide: cap 120, L = 238; search open 150 + 96: R = 366; M = 387;
    // tight tabs need 340: nothing missing, the name cut at the cap.
    TopBarMeasures m = measures(999.0f);
    m.search_open = true;
    m.screen_width = 1400.0f;
    TopBarFit fit = fit_top_bar(m);
    EXPECT_LE(fit.overflow, 0.0f);
    EXPECT_EQ(fit.name_width, 120.0f);
    EXPECT_EQ(fit.search_width, 150.0f);

    // 60 narrower: 13 missing, the name gives them up (87 >= 48).
    m.row_width = 939.0f;
    fit = fit_top_bar(m);
    EXPECT_TRUE(fit.tight_tabs);
    EXPECT_FLOAT_EQ(fit.name_width, 100.0f - 13.0f);
    EXPECT_EQ(fit.overflow, 0.0f);
    EXPECT_EQ(fit.search_width, 150.0f);

    // 120 narrower than 999: 73 missing, a name of 27 would be too short:
    // it is hidden, freeing 112, nothing missing.
    m.row_width = 879.0f;
    fit = fit_top_bar(m);
    EXPECT_EQ(fit.name_width, 0.0f);
    EXPECT_LE(fit.overflow, 0.0f);
    EXPECT_EQ(fit.search_width, 150.0f);

    // 760: 192 missing; the name frees 112, the field gives 54 (down to
    // 96) and what is still missing makes the tabs icons.
    m.row_width = 760.0f;
    fit = fit_top_bar(m);
    EXPECT_EQ(fit.name_width, 0.0f);
    EXPECT_EQ(fit.search_width, narrowest_search_field);
    EXPECT_FLOAT_EQ(fit.overflow, 26.0f);

    m.row_width = 700.0f;
    fit = fit_top_bar(m);
    EXPECT_EQ(fit.name_width, 0.0f);
    EXPECT_EQ(fit.search_width, narrowest_search_field);
    EXPECT_GT(fit.overflow, 0.0f);
}

TEST(TopBarFit, ANameShorterThan48AfterCuttingIsHidden) {
    TopBarMeasures m = measures(939.0f);
    m.search_open = true;
    // The cut would allow 87 pt but the laid-out name is only 40 wide.
    m.shortened_name_width = [](float) { return 40.0f; };
    const TopBarFit fit = fit_top_bar(m);
    EXPECT_EQ(fit.name_width, 0.0f);
    EXPECT_LT(fit.overflow, 0.0f) << "hiding frees the name's width and 12";
}

// Every label 7 pt a character: a fixed measure for the fitting tables.
float chars(std::string_view id) {
    return 7.0f * static_cast<float>(id.size());
}

struct StripWidths {
    std::vector<StripItemWidths> main;
    std::vector<StripItemWidths> extras;
    float full = 0.0f;
    float compact = 0.0f;
};

StripWidths widths_of(AppMode mode) {
    const auto m = static_cast<std::uint8_t>(mode);
    const tool_spec::ModeStrip& strip = tool_spec::mode_strip(m);
    StripWidths w;
    for (std::size_t i = 0; i < strip.main.size(); ++i) {
        w.main.push_back(strip_item_widths(strip.main[i], m, strip_separator_before(m, i), chars));
    }
    if (mode == AppMode::Organize) {
        for (std::size_t i = 0; i < strip.extras.size(); ++i) {
            w.extras.push_back(
                strip_item_widths(strip.extras[i], m, strip_separator_before(m, strip.main.size() + i), chars));
        }
    }
    for (const auto* list : {&w.main, &w.extras}) {
        for (const StripItemWidths& item : *list) {
            w.full += item.full;
            w.compact += item.compact;
        }
    }
    return w;
}

TEST(ModeStrip, EachModeHasItsItemsInOrder) {
    using tool_spec::StripEntry;
    using tool_spec::StripGroup;
    EXPECT_EQ(tool_spec::strip_item_count(static_cast<std::uint8_t>(AppMode::Read)), 0u);
    EXPECT_EQ(tool_spec::strip_item_count(static_cast<std::uint8_t>(AppMode::Edit)), 7u);
    EXPECT_EQ(tool_spec::strip_item_count(static_cast<std::uint8_t>(AppMode::Form)), 2u);
    EXPECT_EQ(tool_spec::strip_item_count(static_cast<std::uint8_t>(AppMode::Protect)), 6u);
    EXPECT_EQ(tool_spec::strip_item_count(200), 0u) << "an unknown mode has the read mode's empty strip";

    const auto annotate = static_cast<std::uint8_t>(AppMode::Annotate);
    ASSERT_EQ(tool_spec::strip_item_count(annotate), 9u);
    const auto& markup = std::get<StripGroup>(tool_spec::strip_item_at(annotate, 2));
    EXPECT_EQ(markup.group, "tool-group-markup");
    EXPECT_TRUE(markup.split);
    ASSERT_EQ(markup.members.size(), 3u);
    EXPECT_EQ(markup.members[2].command, catalogue::command(CatalogKind::Annotate, AnnotateToolKind::StrikeOut));
    const auto& shapes = std::get<StripGroup>(tool_spec::strip_item_at(annotate, 5));
    EXPECT_FALSE(shapes.split);
    std::vector<std::string_view> shape_labels;
    for (const StripEntry& e : shapes.members) {
        shape_labels.push_back(e.label);
    }
    EXPECT_EQ(
        shape_labels,
        (std::vector<std::string_view>{
            "annotate-tool-rectangle", "annotate-tool-ellipse", "annotate-tool-line", "annotate-tool-arrow"}));
    EXPECT_EQ(
        std::get<StripEntry>(tool_spec::strip_item_at(annotate, 7)).command,
        catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Stamp));

    const auto organize = static_cast<std::uint8_t>(AppMode::Organize);
    ASSERT_EQ(tool_spec::strip_item_count(organize), 5u);
    const auto& insert = std::get<StripGroup>(tool_spec::strip_item_at(organize, 3));
    EXPECT_EQ(insert.group, tool_spec::insert_group_id);
    EXPECT_EQ(insert.members.size(), 2u);
    EXPECT_EQ(std::get<StripEntry>(tool_spec::strip_item_at(organize, 5)).label, "tool-crop-entry");
    EXPECT_EQ(std::get<StripEntry>(tool_spec::strip_item_at(organize, 6)).label, "tool-page-labels-entry");
}

TEST(ModeStrip, WidthsOfIconsLabelsGroupsAndSeparators) {
    const auto annotate = static_cast<std::uint8_t>(AppMode::Annotate);
    const StripWidths w = widths_of(AppMode::Annotate);
    EXPECT_EQ(w.main[0].full, 34.0f) << "the hand is an icon";
    EXPECT_EQ(w.main[0].label_extra, 0.0f);
    // The markup group: widest member + 44 + arrow, a separator before it.
    const float widest = chars("annotate-tool-strike-out");
    EXPECT_EQ(w.main[2].full, widest + 44.0f + 20.0f + 12.0f);
    EXPECT_EQ(w.main[2].compact, 20.0f + 34.0f + 12.0f);
    EXPECT_EQ(w.main[2].label_extra, chars("annotate-tool-highlight") + 10.0f);
    // The stamp carries its arrow in both forms, and a separator.
    EXPECT_EQ(w.main[7].compact, 34.0f + 20.0f + 12.0f);
    EXPECT_TRUE(strip_separator_before(annotate, 3));
    EXPECT_FALSE(strip_separator_before(annotate, 4));
    const StripWidths o = widths_of(AppMode::Organize);
    EXPECT_EQ(o.main[0].compact, 54.0f) << "rotate right keeps its arrow";
    EXPECT_EQ(o.main[3].full, chars("tool-insert") + 44.0f + 20.0f + 12.0f);
    EXPECT_EQ(o.extras[0].compact, 34.0f + 12.0f) << "the first extra item follows a separator";
}

TEST(ModeStrip, TheReadModeShowsAndReservesNothing) {
    const StripReserve r = strip_reserve(0, 80.0f, 40.0f, std::nullopt);
    EXPECT_EQ(r.trailing, 0.0f);
    const StripFit fit = fit_strip({}, {}, {}, 500.0f, r);
    EXPECT_EQ(fit.visible, 0u);
}

TEST(ModeStrip, TheReservesOfEachMode) {
    struct Case {
        AppMode mode;
        std::optional<float> action;
        float trailing;
        float minimum;
    };
    const Case cases[] = {
        {AppMode::Edit, std::nullopt, 80.0f + 32.0f, 112.0f},
        {AppMode::Edit, 60.0f, 80.0f + 16.0f + 76.0f + 16.0f, 188.0f},
        {AppMode::Annotate, std::nullopt, 80.0f + 64.0f + 40.0f, 184.0f},
        {AppMode::Organize, 50.0f, 80.0f + 32.0f + 66.0f, 178.0f},
        {AppMode::Form, std::nullopt, 112.0f, 112.0f + 398.0f},
        {AppMode::Protect, std::nullopt, 112.0f, 112.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const StripReserve r = strip_reserve(static_cast<std::uint8_t>(c.mode), 80.0f, 40.0f, c.action);
        EXPECT_EQ(r.trailing, c.trailing);
        EXPECT_EQ(r.minimum, c.minimum);
    }
}

TEST(ModeStrip, BetweenCompactAndFullTheAnnotateLabelsFollowTheirPriority) {
    const StripWidths w = widths_of(AppMode::Annotate);
    const auto priority = strip_label_priority(static_cast<std::uint8_t>(AppMode::Annotate));
    const StripReserve none{};
    // Room for the markup and note labels and for the ink label, which is
    // shorter than the text group's: the list stops at the text group.
    const float markup = w.main[2].label_extra;
    const float note = w.main[3].label_extra;
    const float ink = w.main[6].label_extra;
    ASSERT_LT(ink, w.main[4].label_extra);
    StripFit fit = fit_strip(w.main, {}, priority, w.compact + markup + note + ink, none);
    EXPECT_EQ(fit.visible, 9u);
    EXPECT_FALSE(fit.all_labels);
    EXPECT_TRUE(fit.labelled[2]);
    EXPECT_TRUE(fit.labelled[3]);
    EXPECT_FALSE(fit.labelled[4]);
    EXPECT_FALSE(fit.labelled[6]);
    EXPECT_FALSE(fit.labelled[0]) << "the hand never gets a label";

    fit = fit_strip(w.main, {}, priority, w.full, none);
    EXPECT_TRUE(fit.all_labels);
}

TEST(ModeStrip, EditFormAndProtectShowNoLabelUnlessAllFit) {
    const StripWidths form = widths_of(AppMode::Form);
    EXPECT_EQ(form.full, form.compact) << "the form mode's two tools are icons";
    for (const AppMode mode : {AppMode::Edit, AppMode::Protect}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const StripWidths w = widths_of(mode);
        const auto priority = strip_label_priority(static_cast<std::uint8_t>(mode));
        StripFit fit = fit_strip(w.main, {}, priority, w.full - 1.0f, StripReserve{});
        EXPECT_EQ(fit.visible, w.main.size());
        EXPECT_FALSE(fit.all_labels);
        for (const bool labelled : fit.labelled) {
            EXPECT_FALSE(labelled);
        }
        fit = fit_strip(w.main, {}, priority, w.full, StripReserve{});
        EXPECT_TRUE(fit.all_labels);
    }
}

TEST(ModeStrip, AVeryNarrowStripShowsAPrefixOfIconsWithin32LessThanItsWidth) {
    const StripWidths w = widths_of(AppMode::Annotate);
    // Hand, select and the markup group: 34 + 34 + 66 = 134.
    const float width = 134.0f + 32.0f + 10.0f;
    const StripFit fit = fit_strip(w.main, {}, {}, width, StripReserve{});
    EXPECT_EQ(fit.visible, 3u);
    for (const bool labelled : fit.labelled) {
        EXPECT_FALSE(labelled);
    }
}

TEST(ModeStrip, AStripNarrowerThanItsReserveSendsEveryItemToTheMoreMenu) {
    const StripWidths w = widths_of(AppMode::Form);
    const StripReserve r = strip_reserve(static_cast<std::uint8_t>(AppMode::Form), 80.0f, 40.0f, std::nullopt);
    EXPECT_EQ(fit_strip(w.main, {}, {}, 100.0f, r).visible, 0u);
    EXPECT_EQ(fit_strip(w.main, {}, {}, r.trailing + 68.0f, r).visible, 2u);
}

TEST(ModeStrip, TheOrganizeExtrasLeaveFromTheLastBeforeAnyMainItem) {
    const StripWidths w = widths_of(AppMode::Organize);
    const auto priority = strip_label_priority(static_cast<std::uint8_t>(AppMode::Organize));
    float main_compact = 0.0f;
    for (const StripItemWidths& item : w.main) {
        main_compact += item.compact;
    }
    // Room for the main items and the crop item as icons, not page labels.
    StripFit fit = fit_strip(w.main, w.extras, priority, main_compact + w.extras[0].compact, StripReserve{});
    EXPECT_EQ(fit.considered, 6u) << "page labels left first";
    EXPECT_EQ(fit.visible, 6u);
    // Room for the main items only: both extras left.
    fit = fit_strip(w.main, w.extras, priority, main_compact, StripReserve{});
    EXPECT_EQ(fit.considered, 5u);
    EXPECT_EQ(fit.visible, 5u);
    // Less: the main items are cut too, both extras gone.
    fit = fit_strip(w.main, w.extras, priority, main_compact - 1.0f, StripReserve{});
    EXPECT_EQ(fit.considered, 5u);
    EXPECT_LT(fit.visible, 5u);
}

TEST(ModeStrip, IconOnlyCommands) {
    EXPECT_TRUE(icon_only_strip_command(catalogue::command(CatalogKind::Pointer, catalogue::PointerKind::Hand)));
    EXPECT_TRUE(icon_only_strip_command(catalogue::command(CatalogKind::Pointer, catalogue::PointerKind::Select)));
    EXPECT_TRUE(icon_only_strip_command(catalogue::command(CatalogKind::EditText)));
    EXPECT_TRUE(icon_only_strip_command(catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Select)));
    EXPECT_FALSE(icon_only_strip_command(catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Note)));
    EXPECT_FALSE(icon_only_strip_command(catalogue::command(CatalogKind::AddText)));
}

} // namespace
} // namespace quorvane::app::app::main_bar
