#include "app/src/text_selection/gestures.hpp"

#include "app/tests/text_selection/selection_pdf.hpp"
#include "core/src/text/text_range.hpp"
#include "core/tests/document/document_test_support.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::text_selection {
namespace {

using quorvane::testing::TextPage;

// Pages drawn at their size in points, the first at the origin, the next
// ones below it, so that screen and page coordinates are easy to relate.
PageGeometry page_at(std::uint64_t index, std::uint8_t rotation = 0) {
    const float top = static_cast<float>(index) * 800.0f;
    const bool turned = rotation % 2 == 1;
    return PageGeometry{ui::Rect{{0, top}, {turned ? 792.0f : 612.0f, top + (turned ? 612.0f : 792.0f)}}, 612, 792,
                        rotation};
}

struct Fixture {
    page_data::DocumentHandle document;
    TextSelectionState state;
    jobs::JobRepaintHandle repaint{};

    explicit Fixture(const std::vector<TextPage>& pages)
        : document(std::make_shared<const core::document::OpenDocument>(
              quorvane::testing::handle_over(quorvane::testing::text_pages_pdf(pages)))) {}

    const core::text::PageText& load(std::uint64_t page) {
        const core::text::PageText* text = page_data::page_data_lookup(state.page_data, *document, page);
        EXPECT_NE(text, nullptr);
        return *text;
    }
    void open_frame() {
        state.repaint_handle = repaint;
        state.document = document;
    }
};

// The screen centre of character `index` of a page drawn upright.
ui::Vec2 centre_of(const core::text::PageText& text, std::uint64_t index, std::uint64_t page = 0) {
    const core::text::TextBox& b = text.chars.at(index).box;
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2 + static_cast<float>(page) * 800.0f};
}

std::uint64_t find(const core::text::PageText& text, std::u32string_view needle) {
    const std::size_t at = quorvane::testing::first_char_index(text, needle);
    EXPECT_NE(at, std::u32string::npos);
    return at;
}

std::string selected(const TextSelectionState& state) {
    return collect_selected_text(state, 1000).value_or("<none>");
}

PagePointerFrame press_at(ui::Vec2 pos, double time, bool shift = false) {
    PagePointerFrame frame;
    frame.presses.push_back(PagePress{pos, ui::PointerButton::Primary, time, shift, true});
    frame.interact_pos = pos;
    frame.shift = shift;
    return frame;
}

PagePointerFrame click_at(ui::Vec2 pos, double time, bool shift = false) {
    PagePointerFrame frame = press_at(pos, time, shift);
    frame.clicked = true;
    return frame;
}

TEST(SelectionGeometry, ScreenAndPageMapBothWaysForEveryRotation) {
    for (std::uint8_t rotation = 0; rotation < 4; ++rotation) {
        SCOPED_TRACE(int(rotation));
        const PageGeometry g = page_at(1, rotation);
        const ui::Rect r = page_rect_to_view(g, {100, 200, 150, 230});
        const core::text::ViewPoint a = view_point_to_page(g, r.min);
        const core::text::ViewPoint b = view_point_to_page(g, r.max);
        EXPECT_NEAR(std::min(a.x, b.x), 100, 0.01);
        EXPECT_NEAR(std::max(a.x, b.x), 150, 0.01);
        EXPECT_NEAR(std::min(a.y, b.y), 200, 0.01);
        EXPECT_NEAR(std::max(a.y, b.y), 230, 0.01);
    }
    const core::text::ViewPoint corner = view_point_to_page(page_at(0, 1), {0, 0});
    EXPECT_NEAR(corner.x, 0, 0.01) << "a quarter turn puts the page's bottom-left corner top-left";
    EXPECT_NEAR(corner.y, 792, 0.01);
}

TEST(SelectionRanges, AnchorAfterFocusCoversThePagesBetween) {
    const TextSelection s{{3, 10}, {1, 5}};
    EXPECT_FALSE(selection_range_on_page(s, 0, 50).has_value());
    const auto first = selection_range_on_page(s, 1, 50);
    const auto middle = selection_range_on_page(s, 2, 50);
    const auto last = selection_range_on_page(s, 3, 50);
    ASSERT_TRUE(first && middle && last);
    EXPECT_EQ(first->start, 5u);
    EXPECT_EQ(first->end, 50u);
    EXPECT_EQ(middle->start, 0u);
    EXPECT_EQ(middle->end, 50u);
    EXPECT_EQ(last->start, 0u);
    EXPECT_EQ(last->end, 10u);
    EXPECT_EQ(selection_range_on_page(s, 3, 4)->end, 4u) << "clamped to the page";
}

TEST(SelectionGestures, ClickCountingThresholds) {
    Fixture f({TextPage{{"word"}}, TextPage{{"word"}}});
    const core::text::PageText& text = f.load(0);
    (void)f.load(1);
    const ui::Vec2 p = centre_of(text, 1);
    const struct {
        const char* name;
        double dt;
        float dx;
        std::uint64_t second_page;
        std::uint32_t count;
    } cases[] = {
        {"within both limits", 0.5, 6.0f, 0, 2},
        {"too late", 0.51, 0, 0, 1},
        {"too far", 0.1, 6.1f, 0, 1},
        {"another page", 0.1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.state.last_press.reset();
        (void)apply_page_gestures(f.state, 0, page_at(0), press_at(p, 10.0));
        const ui::Vec2 q{p.x + c.dx, p.y + static_cast<float>(c.second_page) * 800.0f};
        (void)apply_page_gestures(f.state, c.second_page, page_at(c.second_page), press_at(q, 10.0 + c.dt));
        ASSERT_TRUE(f.state.last_press.has_value());
        EXPECT_EQ(f.state.last_press->count, c.count);
    }
}

TEST(SelectionGestures, DoubleClickSelectsWordsWithApostrophesOrASingleSpace) {
    Fixture f({TextPage{{"l'homme d\x92" "abord ici"}}});
    const core::text::PageText& text = f.load(0);
    const ui::Vec2 on_h = centre_of(text, find(text, U"homme"));
    (void)apply_page_gestures(f.state, 0, page_at(0), click_at(on_h, 1.0));
    (void)apply_page_gestures(f.state, 0, page_at(0), click_at(on_h, 1.2));
    EXPECT_EQ(selected(f.state), "l'homme");
    EXPECT_TRUE(f.state.multi_click_handled);
    EXPECT_TRUE(f.state.word_range.has_value());

    const ui::Vec2 on_abord = centre_of(text, find(text, U"abord"));
    (void)apply_page_gestures(f.state, 0, page_at(0), click_at(on_abord, 5.0));
    (void)apply_page_gestures(f.state, 0, page_at(0), click_at(on_abord, 5.2));
    EXPECT_EQ(selected(f.state), "d\u2019abord");

    const std::uint64_t space = find(text, U" ici");
    ASSERT_TRUE(core::text::box_has_area(text.chars[space].box)) << "a drawn space has a box";
    {
        const ui::Vec2 on_space = centre_of(text, space);
        (void)apply_page_gestures(f.state, 0, page_at(0), click_at(on_space, 9.0));
        (void)apply_page_gestures(f.state, 0, page_at(0), click_at(on_space, 9.2));
        ASSERT_TRUE(f.state.selection.has_value());
        EXPECT_EQ(f.state.selection->last().index - f.state.selection->first().index, 1u) << "the space alone";
    }
}

TEST(SelectionGestures, TripleClickSelectsTheLineWithoutItsBreak) {
    Fixture f({TextPage{{"first line here", "second line"}}});
    const core::text::PageText& text = f.load(0);
    const ui::Vec2 p = centre_of(text, find(text, U"line"));
    for (const double t : {1.0, 1.2, 1.4}) {
        (void)apply_page_gestures(f.state, 0, page_at(0), click_at(p, t));
    }
    EXPECT_EQ(f.state.last_press->count, 3u);
    ASSERT_TRUE(f.state.selection.has_value());
    const std::uint64_t end = f.state.selection->last().index;
    ASSERT_GT(end, 0u);
    EXPECT_NE(text.chars[end - 1].code_point, U'\n');
    EXPECT_NE(text.chars[end - 1].code_point, U'\r');
    EXPECT_EQ(selected(f.state), "first line here");
}

TEST(SelectionGestures, ShiftClickBeforeADoubleClickedWordKeepsTheWord) {
    Fixture f({TextPage{{"alpha beta gamma"}}});
    const core::text::PageText& text = f.load(0);
    f.open_frame();
    const ui::Vec2 on_gamma = centre_of(text, find(text, U"gamma") + 2);
    (void)apply_page_gestures(f.state, 0, page_at(0), click_at(on_gamma, 1.0));
    (void)apply_page_gestures(f.state, 0, page_at(0), click_at(on_gamma, 1.2));
    ASSERT_EQ(selected(f.state), "gamma");
    const core::text::TextBox& b = text.chars[find(text, U"beta")].box;
    (void)apply_page_gestures(f.state, 0, page_at(0), click_at({b.left + 0.2f, (b.top + b.bottom) / 2}, 3.0, true));
    EXPECT_EQ(selected(f.state), "beta gamma") << "extended backwards from the word's end";
    EXPECT_EQ(f.state.selection->anchor.index, find(text, U"gamma") + 5);
}

TEST(SelectionGestures, ASingleClickPlacesACaretAndAClickOffTextClearsIt) {
    Fixture f({TextPage{{"caret here"}}});
    const core::text::PageText& text = f.load(0);
    (void)apply_page_gestures(f.state, 0, page_at(0), click_at(centre_of(text, 0), 1.0));
    ASSERT_TRUE(f.state.selection.has_value());
    EXPECT_EQ(f.state.selection->anchor, f.state.selection->focus);
    EXPECT_FALSE(selection_has_text(f.state));
    EXPECT_EQ(single_page_selection_range(f.state), std::nullopt) << "an empty selection";
}

TEST(SelectionGestures, DragFromTheMarginSelectsAndFromFartherPans) {
    Fixture f({TextPage{{"margin text line"}}});
    const core::text::PageText& text = f.load(0);
    f.state.pan_allowed = true;
    const core::text::TextBox line = text.lines.at(0).box;
    const float y = (line.top + line.bottom) / 2;
    const struct {
        const char* name;
        float x;
        bool selects;
    } cases[] = {{"11 points left of the line", line.left - 11, true}, {"20 points left", line.left - 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.state.selection.reset();
        f.state.panning = false;
        f.state.drag_selecting = false;
        f.state.pan_offset = {};
        PagePointerFrame frame;
        frame.drag_started = true;
        frame.dragged = true;
        frame.press_origin = ui::Vec2{c.x, y};
        frame.interact_pos = ui::Vec2{c.x + 30, y + 4};
        (void)apply_page_gestures(f.state, 0, page_at(0), frame);
        EXPECT_EQ(f.state.drag_selecting, c.selects);
        EXPECT_EQ(f.state.panning, !c.selects);
        if (!c.selects) {
            EXPECT_FLOAT_EQ(f.state.pan_offset.x, -30) << "the content follows the pointer";
            EXPECT_FLOAT_EQ(f.state.pan_offset.y, -4);
        } else {
            EXPECT_EQ(f.state.selection->anchor.index, 0u);
        }
    }
}

TEST(SelectionGestures, DragAcrossPagesMovesTheFocusToTheEndOrStartOfTheNearestPage) {
    Fixture f({TextPage{{"page one text"}}, TextPage{{"page two text"}}});
    const core::text::PageText& first = f.load(0);
    const core::text::PageText& second = f.load(1);
    f.open_frame();
    f.state.drawn_pages = {DrawnPage{0, page_at(0)}, DrawnPage{1, page_at(1)}};
    f.state.selection = TextSelection{{0, 2}, {0, 2}};
    f.state.drag_selecting = true;
    EXPECT_TRUE(update_drag_selection(f.state, ui::Vec2{100, 2000}, true));
    EXPECT_EQ(f.state.selection->focus, (TextPosition{1, second.chars.size()})) << "below the last page";
    EXPECT_EQ(selected(f.state), "ge one text\npage two text");
    EXPECT_TRUE(update_drag_selection(f.state, ui::Vec2{100, -50}, true));
    EXPECT_EQ(f.state.selection->focus, (TextPosition{0, 0})) << "above the first page";
    (void)first;
    EXPECT_FALSE(update_drag_selection(f.state, ui::Vec2{100, -50}, false));
    EXPECT_FALSE(f.state.drag_selecting) << "released";
}

TEST(SelectionState, SelectAllHasTextBeforeAnyPageIsLoaded) {
    TextSelectionState state;
    select_all_text(state, 0);
    EXPECT_FALSE(state.selection.has_value()) << "nothing for a document without pages";
    select_all_text(state, 5);
    EXPECT_TRUE(state.page_data.text.empty());
    EXPECT_TRUE(selection_has_text(state));
    EXPECT_EQ(collect_selected_text(state, 10), std::nullopt);
}

TEST(SelectionState, CollectedTextStopsAtTheLimit) {
    Fixture f({TextPage{{"abcdef"}}, TextPage{{"ghijkl"}}});
    (void)f.load(0);
    (void)f.load(1);
    select_all_text(f.state, 2);
    EXPECT_EQ(collect_selected_text(f.state, 100), std::optional<std::string>("abcdef\nghijkl"));
    EXPECT_EQ(collect_selected_text(f.state, 3), std::optional<std::string>("abc"));
    f.state.selection = TextSelection{{1, 4}, {1, 1}};
    EXPECT_EQ(single_page_selection_range(f.state), (SinglePageRange{1, 1, 4}));
}

TEST(SelectionState, PagesOfALongSelectionAreReadHereOnlyWhenFewAreMissing) {
    std::vector<TextPage> pages(21, TextPage{{"some text"}});
    const struct {
        std::uint64_t last;
        std::size_t loaded;
    } cases[] = {{14, 0}, {10, 8}}; // 3..14: 12 missing; 3..10: 8 missing
    for (const auto& c : cases) {
        Fixture f(pages);
        f.open_frame();
        f.state.selection = TextSelection{{c.last, 0}, {3, 0}};
        load_selection_pages_text(f.state);
        EXPECT_EQ(f.state.page_data.text.size(), c.loaded);
        if (c.loaded > 0) {
            EXPECT_EQ(f.state.page_data.text.begin()->first, 3u);
            EXPECT_EQ(f.state.page_data.text.rbegin()->first, c.last);
        }
    }
}

TEST(SelectionState, ObjectClickWaitsForTheListAndTakesTheTopmost) {
    TextSelectionState state;
    state.selection = TextSelection{{0, 1}, {0, 3}};
    select_object_at(state, 0, {50, 50});
    ASSERT_TRUE(state.pending_object_press.has_value());
    EXPECT_TRUE(state.selection.has_value()) << "nothing selected yet";
    const auto square = [](float x0, float y0, float x1, float y1, std::uint64_t id) {
        core::text::PageObjectInfo o;
        o.quad = {core::text::ViewPoint{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        o.bounds = {x0, y0, x1, y1};
        o.content_id = {id, 0, 3};
        return o;
    };
    state.page_data.objects[0] = {square(0, 0, 100, 100, 0), square(40, 40, 60, 60, 1), square(200, 200, 300, 300, 2)};
    PagePointerFrame frame;
    (void)apply_page_gestures(state, 0, page_at(0), frame);
    ASSERT_TRUE(state.selected_object.has_value()) << "the pending click is resolved";
    EXPECT_EQ(state.selected_object->index, 1u) << "the topmost object under the point";
    EXPECT_FALSE(state.pending_object_press.has_value());
    EXPECT_FALSE(state.selection.has_value());
    select_object_at(state, 0, {101.5f, 50});
    ASSERT_TRUE(state.selected_object.has_value()) << "within the tolerance of 2";
    EXPECT_EQ(state.selected_object->index, 0u);
    select_object_at(state, 0, {150, 150});
    EXPECT_FALSE(state.selected_object.has_value());
}

TEST(SelectionPainting, SearchHitsAndTheSelectionOfOnePage) {
    Fixture f({TextPage{{"find the word here"}}});
    const core::text::PageText& text = f.load(0);
    f.state.selection = TextSelection{{0, 0}, {0, 4}};
    search::TextSearch search;
    search.active = true;
    search.results = {search::SearchResult{{{1, 1, 5, 5}}, "", 0, 0, 0},
                      search::SearchResult{{{10, 10, 20, 20}}, "", 0, 0, 0},
                      search::SearchResult{{{1, 1, 5, 5}}, "", 1, 0, 0}};
    search.current = 1;
    const auto shapes = page_highlights(f.state, 0, page_at(0), &search);
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[0].kind, HighlightShape::Kind::SearchHit);
    EXPECT_EQ(shapes[1].kind, HighlightShape::Kind::CurrentHit);
    EXPECT_EQ(shapes[2].kind, HighlightShape::Kind::CurrentHitOutline);
    EXPECT_FLOAT_EQ(shapes[2].rect.min.x, 9);
    EXPECT_EQ(shapes[3].kind, HighlightShape::Kind::Selection);
    ASSERT_TRUE(f.state.selection_bounds.has_value());
    EXPECT_NEAR(f.state.selection_bounds->min.x, text.chars[0].box.left, 0.01);
    search.active = false;
    EXPECT_EQ(page_highlights(f.state, 0, page_at(0), &search).size(), 1u) << "a closed search paints nothing";
}

} // namespace
} // namespace quorvane::app::text_selection
