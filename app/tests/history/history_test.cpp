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
    HistoryEntry selected = entry_of(10, "a");
    selected.context.page_selection = {1, 4, 7};
    EXPECT_EQ(history_entry_size(selected), 480u + 10u + 24u);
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

TEST(History, ANewHistoryIsSavedAndAPushMakesItModified) {
    History history;
    EXPECT_EQ(history.saved_marker, std::optional<std::uint64_t>(0));
    EXPECT_EQ(history.counter, 0u);
    EXPECT_FALSE(history_modified(history));
    history_push_entry(history, entry_of(1, "a"));
    EXPECT_TRUE(history_modified(history));
    history.saved_marker = history.counter;
    EXPECT_FALSE(history_modified(history));
}

TEST(History, APushPastAnUnreachableSaveForgetsIt) {
    History history;
    history_push_entry(history, entry_of(1, "a"));
    history_push_entry(history, entry_of(1, "b"));
    history.saved_marker = 2;
    // Two undos, as history_undo leaves the counter.
    history.redo.push_back(history.undo.back());
    history.undo.pop_back();
    history.redo.push_back(history.undo.back());
    history.undo.pop_back();
    history.counter = 0;
    EXPECT_TRUE(history_modified(history));
    history_push_entry(history, entry_of(1, "c"));
    EXPECT_FALSE(history.saved_marker.has_value());
    history.counter = 0; // back where the document was before "c"
    EXPECT_TRUE(history_modified(history));
}

TEST(History, AHundredEntriesKeepTheNewest) {
    History history;
    for (int i = 0; i < 101; ++i) {
        history_push_entry(history, entry_of(0, std::to_string(i)));
    }
    ASSERT_EQ(history.undo.size(), 100u);
    EXPECT_EQ(history.undo.front().label, "1");
    EXPECT_EQ(history.undo.back().label, "100");
    EXPECT_EQ(history.bytes, 100u * 480u);
    EXPECT_EQ(history.counter, 101u);
}

TEST(History, WithOnlyRedoEntriesTheFarthestGoesFirst) {
    History history;
    history.max_entries = 2;
    for (const char* label : {"far", "middle", "near"}) {
        HistoryEntry entry = entry_of(0, label);
        entry.size = history_entry_size(entry);
        history.bytes += entry.size;
        history.redo.push_back(std::move(entry));
    }
    EXPECT_EQ(history_enforce_limits(history), 2u);
    ASSERT_EQ(history.redo.size(), 2u);
    EXPECT_EQ(history.redo.front().label, "middle");
    EXPECT_EQ(history.redo.back().label, "near");
    EXPECT_EQ(history.bytes, 2u * 480u);
}

TEST(History, OneEntryLargerThanTheBudgetStays) {
    History history;
    history.max_bytes = 1000;
    history_push_entry(history, entry_of(10, "small"));
    history_push_entry(history, entry_of(5000, "huge"));
    ASSERT_EQ(history.undo.size(), 1u);
    EXPECT_EQ(history.undo.front().label, "huge");
    EXPECT_EQ(history.bytes, 5480u);
    EXPECT_EQ(history_enforce_limits(history), 1u);
}

TEST(History, InvertingAPageMap) {
    using Map = std::vector<std::optional<std::uint64_t>>;
    struct Case {
        std::uint64_t count;
        Map map;
        Map expected;
    };
    const Case cases[] = {
        // A page inserted at 1 of 3: the old pages 0, 1, 2 are now 0, 2, 3.
        {4, Map{0, 2, 3}, Map{0, std::nullopt, 1, 2}},
        // Page 1 of 3 deleted.
        {2, Map{0, std::nullopt, 1}, Map{0, 2}},
        // Two pages exchanged.
        {2, Map{1, 0}, Map{1, 0}},
        // Indices at or past the count are skipped.
        {2, Map{0, 5}, Map{0, std::nullopt}},
        {0, Map{0}, Map{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(invert_page_map(c.count, c.map), c.expected);
    }
}

TEST(History, JumpingBackDropsTheLaterEntriesAndAnUnreachableSave) {
    History history;
    for (const char* label : {"a", "b", "c", "d"}) {
        history_push_entry(history, entry_of(1, label));
    }
    history.redo.push_back(entry_of(1, "r"));
    history.saved_marker = 3;
    history_truncate(history, 2);
    ASSERT_EQ(history.undo.size(), 2u);
    EXPECT_EQ(history.undo.back().label, "b");
    EXPECT_TRUE(history.redo.empty());
    EXPECT_EQ(history.counter, 2u);
    EXPECT_FALSE(history.saved_marker.has_value());
    EXPECT_EQ(history.bytes, 2u * 481u);

    History kept;
    history_push_entry(kept, entry_of(1, "a"));
    history_push_entry(kept, entry_of(1, "b"));
    kept.saved_marker = 1;
    history_truncate(kept, 1);
    EXPECT_EQ(kept.saved_marker, std::optional<std::uint64_t>(1));
    EXPECT_FALSE(history_modified(kept));
}

} // namespace
} // namespace quorvane::app::history
