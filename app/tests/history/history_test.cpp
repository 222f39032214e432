#include "app/src/history/history.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::history {
namespace {

HistoryEntry entry_of(std::size_t bytes, std::string label,
                      std::optional<std::vector<std::optional<std::uint64_t>>> markers = {}) {
    HistoryEntry entry;
    entry.snapshot.bytes = std::make_shared<const std::vector<std::uint8_t>>(bytes, 0x25);
    entry.label = std::move(label);
    entry.page_marks = std::move(markers);
    return entry;
}

TEST(History, EntrySizes) {
    EXPECT_EQ(history_entry_size(entry_of(100, "a")), 580u);
    EXPECT_EQ(
        history_entry_size(entry_of(0, "a", std::vector<std::optional<std::uint64_t>>(3))), 528u);
}

TEST(History, PushingDropsTheRedoSide) {
    History history;
    history_push_entry(history, entry_of(10, "a"));
    history_push_entry(history, entry_of(20, "b"));
    history.redo.push_back(history.undo.back()); // as an undo moves it
    history.undo.pop_back();
    history_push_entry(history, entry_of(30, "c"));
    EXPECT_TRUE(history.redo.empty());
    ASSERT_EQ(history.undo.size(), 2u);
    EXPECT_EQ(history.undo.back().label, "c");
    EXPECT_EQ(history.bytes, 490u + 510u);
    EXPECT_EQ(history.counter, 3u);
}

TEST(History, LimitsDropTheOldestEntries) {
    History history;
    history.max_entries = 3;
    for (int i = 0; i < 5; ++i) {
        history_push_entry(history, entry_of(0, std::to_string(i)));
    }
    ASSERT_EQ(history.undo.size(), 3u);
    EXPECT_EQ(history.undo.front().label, "2");
    EXPECT_EQ(history.bytes, 3 * 480u);

    History bytes;
    bytes.max_bytes = 2000;
    history_push_entry(bytes, entry_of(900, "a"));
    history_push_entry(bytes, entry_of(900, "b"));
    EXPECT_EQ(bytes.undo.size(), 1u); // 2 × 1380 > 2000
    EXPECT_EQ(bytes.undo.front().label, "b");
    history_push_entry(bytes, entry_of(5000, "huge"));
    EXPECT_EQ(bytes.undo.size(), 1u); // one entry always stays
}

TEST(History, DrainingCollapsesARange) {
    History history;
    const std::vector<std::optional<std::uint64_t>> marks{1, std::nullopt};
    history_push_entry(history, entry_of(1, "before"));
    history_push_entry(history, entry_of(10, "first", marks));
    history_push_entry(history, entry_of(20, "second", marks));
    history_push_entry(history, entry_of(30, "third", marks));
    history_push_entry(history, entry_of(40, "after"));
    history.saved_marker = 5; // saved after the last entry
    drain_history_range(history, 1, 4);
    ASSERT_EQ(history.undo.size(), 3u);
    EXPECT_EQ(history.undo[1].label, "first");
    EXPECT_EQ(history.undo[1].snapshot.bytes->size(), 10u); // the state from before the group
    EXPECT_EQ(history.undo[1].page_marks, std::optional(marks));
    EXPECT_EQ(history.undo[2].label, "after");
    EXPECT_EQ(history.counter, 3u);
    EXPECT_EQ(history.saved_marker, std::optional<std::uint64_t>(3));
    std::uint64_t total = 0;
    for (const auto& e : history.undo) {
        total += e.size;
    }
    EXPECT_EQ(history.bytes, total);
}

TEST(History, DrainingClearsAMarkerInsideTheRangeAndMismatchedPageMarkers) {
    History history;
    history_push_entry(history, entry_of(1, "a", std::vector<std::optional<std::uint64_t>>{1}));
    history_push_entry(history, entry_of(1, "b", std::vector<std::optional<std::uint64_t>>{2}));
    history_push_entry(history, entry_of(1, "c"));
    history.saved_marker = 2; // saved right after "b": inside the collapsed range
    drain_history_range(history, 0, 3);
    ASSERT_EQ(history.undo.size(), 1u);
    EXPECT_FALSE(history.saved_marker);
    EXPECT_FALSE(history.undo[0].page_marks);

    History unchanged;
    history_push_entry(unchanged, entry_of(1, "a"));
    history_push_entry(unchanged, entry_of(1, "b"));
    drain_history_range(unchanged, 1, 9); // nothing after the last entry
    drain_history_range(unchanged, 0, 1); // an empty range
    EXPECT_EQ(unchanged.undo.size(), 2u);
    EXPECT_EQ(unchanged.counter, 2u);
}

} // namespace
} // namespace quorvane::app::history
