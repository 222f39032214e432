#include "app/src/annotate/style_change.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace quorvane::app::annotate {
namespace {

AnnotationOp removal(std::uint64_t page, const char* id) {
    AnnotationOp op;
    op.kind = AnnotationOpKind::Remove;
    op.page = page;
    op.annotation = id;
    return op;
}

TabAnnotationState tab_with_queue(std::initializer_list<AnnotationOp> ops) {
    TabAnnotationState tab;
    tab.executor = std::make_shared<AnnotationExecutor>();
    tab.queue.assign(ops.begin(), ops.end());
    return tab;
}

TEST(DispatchNextAnnotationOp, NothingLeavesWhileDispatchIsNotAllowedOrARequestIsInFlight) {
    auto blocked = tab_with_queue({removal(0, "a"), removal(0, "b"), removal(1, "c")});
    dispatch_next_annotation_op(blocked, nullptr, false);
    EXPECT_EQ(blocked.queue.size(), 3u);
    EXPECT_TRUE(blocked.executor->requests.empty());
    EXPECT_FALSE(blocked.in_flight.has_value());

    auto busy = tab_with_queue({removal(0, "a")});
    busy.in_flight = 7;
    dispatch_next_annotation_op(busy, nullptr, true);
    EXPECT_EQ(busy.queue.size(), 1u);
    EXPECT_TRUE(busy.executor->requests.empty());
    EXPECT_EQ(busy.in_flight, 7u);

    auto empty = tab_with_queue({});
    dispatch_next_annotation_op(empty, nullptr, true);
    EXPECT_FALSE(empty.in_flight.has_value());
    EXPECT_EQ(empty.executor->request_counter, 0u);

    // No executor yet: the operation stays queued rather than being lost.
    TabAnnotationState lone;
    lone.queue.push_back(removal(0, "a"));
    dispatch_next_annotation_op(lone, nullptr, true);
    EXPECT_EQ(lone.queue.size(), 1u);
    EXPECT_FALSE(lone.in_flight.has_value());
}

TEST(DispatchNextAnnotationOp, PostsOneRequestAtATimeWithIdsCountedPerExecutor) {
    auto tab = tab_with_queue({removal(0, "a"), removal(0, "b")});
    tab.pending_edits = {{std::nullopt, removal(0, "b")}, {std::nullopt, removal(0, "a")}, {std::nullopt, removal(0, "a")}};
    dispatch_next_annotation_op(tab, nullptr, true);
    ASSERT_EQ(tab.executor->requests.size(), 1u);
    EXPECT_EQ(tab.executor->requests.front().id, 1u);
    EXPECT_EQ(tab.executor->requests.front().kind, executor_annotation_request);
    EXPECT_TRUE(annotation_ops_equal(tab.executor->requests.front().request, removal(0, "a")));
    EXPECT_EQ(tab.in_flight, 1u);
    EXPECT_EQ(tab.queue.size(), 1u);
    // Only the first matching pending edit is marked.
    EXPECT_FALSE(tab.pending_edits[0].carried_by.has_value());
    EXPECT_EQ(tab.pending_edits[1].carried_by, 1u);
    EXPECT_FALSE(tab.pending_edits[2].carried_by.has_value());

    // The result came back: the next one leaves with the next id.
    tab.in_flight.reset();
    dispatch_next_annotation_op(tab, nullptr, true);
    EXPECT_EQ(tab.executor->requests.back().id, 2u);
    EXPECT_EQ(tab.pending_edits[0].carried_by, 2u);

    // Another executor counts from 1 again.
    auto other = tab_with_queue({removal(3, "z")});
    dispatch_next_annotation_op(other, nullptr, true);
    EXPECT_EQ(other.in_flight, 1u);
}

TEST(RunAnnotationExecutorThread, AppliesRequestsAndPostsTheirResults) {
    auto tab = tab_with_queue({removal(0, "a")});
    int repaints = 0;
    tab.executor->repaint = [&] { ++repaints; };
    std::vector<std::string> applied;
    std::thread worker([&] {
        run_annotation_executor_thread(*tab.executor, [&](const AnnotationOp& op, core::document::OpenDocument*) {
            applied.push_back(op.annotation);
            return true;
        });
    });
    dispatch_next_annotation_op(tab, nullptr, true);
    {
        std::unique_lock guard(tab.executor->lock);
        tab.executor->message_done.wait(guard, [&] { return !tab.executor->results.empty(); });
        EXPECT_EQ(tab.executor->results.front().id, 1u);
        tab.executor->stop = true;
    }
    tab.executor->wake.notify_all();
    worker.join();
    EXPECT_EQ(applied, std::vector<std::string>{"a"});
    EXPECT_EQ(repaints, 1);
}

SelectionStyle selected(AnnotationStyle style) {
    SelectionStyle s;
    s.kind = 1;
    s.page = 2;
    s.annotation = "12 0 R";
    s.tool = 7;
    s.style = style;
    return s;
}

TEST(AnnotationStyleChangeOps, ClampsEachValueIntoItsRange) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float width, opacity, font_size;
        float want_width, want_opacity, want_font_size;
    };
    const Case cases[] = {
        {20, 0.5f, 12, 12, 0.5f, 12},
        {-3, 0.5f, 12, 0, 0.5f, 12},
        {inf, 0.5f, 12, 1, 0.5f, 12},
        {nan, 0, 12, 1, 0.1f, 12},
        {2, nan, 100, 2, 1, 72},
        {2, 3, 2, 2, 1, 6},
        {2, 0.5f, nan, 2, 0.5f, 14},
        {2, 0.5f, -inf, 2, 0.5f, 14},
    };
    for (const auto& c : cases) {
        AnnotationInspectorState inspector;
        ToolStyles tools;
        AnnotationStyle requested;
        requested.width = c.width;
        requested.opacity = c.opacity;
        requested.font_size = c.font_size;
        AnnotationStyle current;
        current.colour = {1, 1, 1}; // always differs: a change is built
        annotation_style_change_ops(inspector, selected(current), requested, tools);
        EXPECT_EQ(requested.width, c.want_width) << c.width;
        EXPECT_EQ(requested.opacity, c.want_opacity) << c.opacity;
        EXPECT_EQ(requested.font_size, c.want_font_size) << c.font_size;
    }
}

TEST(AnnotationStyleChangeOps, AStyleEqualOnceClampedChangesNothing) {
    AnnotationStyle current;
    current.width = 12;
    AnnotationInspectorState inspector;
    inspector.selection_marker = std::make_pair(std::uint64_t{2}, std::string("12 0 R"));
    ToolStyles tools;
    AnnotationStyle requested = current;
    requested.width = 15;
    EXPECT_TRUE(annotation_style_change_ops(inspector, selected(current), requested, tools).empty());
    EXPECT_TRUE(inspector.selection_marker.has_value()) << "inspector left untouched";
    EXPECT_TRUE(tools.empty());
    EXPECT_FALSE(inspector.cached_style.has_value());
}

TEST(AnnotationStyleChangeOps, ADifferenceBuildsTheToolAndAnnotationOperations) {
    AnnotationStyle current;
    current.font = {4, 0, "Helvetica"};
    AnnotationStyle requested = current;
    requested.font.name = "Helvetica-Bold";
    requested.fill = Rgb{255, 0, 0};
    AnnotationInspectorState inspector;
    inspector.selection_marker = std::make_pair(std::uint64_t{2}, std::string("12 0 R"));
    ToolStyles tools;
    const auto ops = annotation_style_change_ops(inspector, selected(current), requested, tools);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, AnnotationOpKind::SetToolStyle);
    EXPECT_EQ(ops[0].tool, 7);
    EXPECT_EQ(ops[1].kind, AnnotationOpKind::ModifyStyle);
    EXPECT_EQ(ops[1].annotation, "12 0 R");
    EXPECT_EQ(ops[1].change.font->name, "Helvetica-Bold");
    EXPECT_EQ(ops[1].change.fill, std::optional<std::optional<Rgb>>(Rgb{255, 0, 0}));
    EXPECT_FALSE(ops[1].change.width.has_value()) << "only what differs";
    EXPECT_FALSE(inspector.selection_marker.has_value());
    EXPECT_EQ(tools.at(7).font.name, "Helvetica-Bold");

    // A tool alone: only the tool's operation.
    SelectionStyle tool_only = selected(current);
    tool_only.kind = 0;
    requested.width = 3;
    EXPECT_EQ(annotation_style_change_ops(inspector, tool_only, requested, tools).size(), 1u);
}

TEST(AnnotationStyleChangeOps, ANaNWidthNeverEqualsAndLaterFieldsDoNotCount) {
    AnnotationStyle current;
    current.width = std::numeric_limits<float>::quiet_NaN();
    AnnotationStyle requested;
    AnnotationInspectorState inspector;
    ToolStyles tools;
    EXPECT_FALSE(annotation_style_change_ops(inspector, selected(current), requested, tools).empty());

    // Font variants other than 3 and 4 are equal by their variant alone.
    AnnotationStyle a;
    a.font = {2, 9, "x"};
    AnnotationStyle b;
    b.font = {2, 1, "y"};
    EXPECT_TRUE(annotation_style_change_ops(inspector, selected(a), b, tools).empty());
    EXPECT_FALSE(font_choice_equal({3, 1, ""}, {3, 2, ""}));
    EXPECT_FALSE(font_choice_equal({4, 0, "A"}, {4, 0, "a"}));
    EXPECT_FALSE(font_choice_equal({3, 1, ""}, {4, 1, ""}));
}

} // namespace
} // namespace quorvane::app::annotate
