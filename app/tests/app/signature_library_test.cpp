#include "app/src/app/signature_library.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app {
namespace {

constexpr std::string_view header = "quorvane-signatures 1\n";

std::string store(std::initializer_list<std::string_view> records) {
    std::string text(header);
    for (auto r : records) {
        text += r;
        text += '\n';
    }
    return text;
}

std::vector<std::string> names(const SignatureLibrary& library) {
    std::vector<std::string> out;
    for (const auto& e : library.entries) {
        out.push_back(e.record.name);
    }
    return out;
}

TEST(ParseSignatureStore, RecordsInTextOrderWithIdentifiersCountedFromTheEnd) {
    const std::string text = store({
        "ink\tA\t1.5\tff8000\t1,2 3,4;5,6",
        "png\tB\tiVBORw==",
        "ink\tC\t0.5\t0000FFtrailing\t0,0",
    });
    const auto library = parse_signature_store(text);
    ASSERT_EQ(names(library), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(library.entries[0].id, 2u);
    EXPECT_EQ(library.entries[1].id, 1u);
    EXPECT_EQ(library.entries[2].id, 0u);
    EXPECT_EQ(library.next_id, 3u);

    const auto& ink = std::get<InkSignature>(library.entries[0].record.kind);
    EXPECT_EQ(ink.width, 1.5f);
    EXPECT_EQ(ink.rgb, (std::array<std::uint8_t, 3>{0xff, 0x80, 0x00}));
    ASSERT_EQ(ink.strokes.size(), 2u);
    EXPECT_EQ(ink.strokes[0], (Stroke{{1, 2}, {3, 4}}));
    EXPECT_EQ(ink.strokes[1], (Stroke{{5, 6}}));
    EXPECT_EQ(
        std::get<ImageSignature>(library.entries[1].record.kind).png,
        (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(std::get<InkSignature>(library.entries[2].record.kind).rgb[2], 0xff);
}

TEST(ParseSignatureStore, ForeignOrEmptyTextsGiveAnEmptyLibrary) {
    const std::optional<std::string_view> cases[] = {
        std::nullopt,
        "",
        "quorvane-signatures 1",
        "quorvane-signatures 2\nink\tA\t1\t000000\t1,1\n",
        " quorvane-signatures 1\nink\tA\t1\t000000\t1,1\n",
    };
    for (const auto& text : cases) {
        const auto library = parse_signature_store(text);
        EXPECT_TRUE(library.entries.empty()) << text.value_or("(none)");
        EXPECT_EQ(library.next_id, 0u);
    }
    // A carriage return before the line feed is not part of the header.
    EXPECT_EQ(parse_signature_store("quorvane-signatures 1\r\npng\tX\tAAAA\r\n").entries.size(), 1u);
}

TEST(ParseSignatureStore, InvalidRecordsAreSkippedOneByOne) {
    const char* invalid[] = {
        "ink\tW\t0\t000000\t1,1",
        "ink\tW\t-1\t000000\t1,1",
        "ink\tW\tinf\t000000\t1,1",
        "ink\tW\tnan\t000000\t1,1",
        "ink\tW\tabc\t000000\t1,1",
        "ink\tW\t1\t00000\t1,1",
        "ink\tW\t1\t00g000\t1,1",
        "ink\tW\t1\t000000\t",
        "ink\tW\t1\t000000\t1;2",
        "ink\tW\t1\t000000",
        "png\tW\tAA AA",
        "png\tW",
        "gif\tW\tAAAA",
        "inks\tW\t1\t000000\t1,1",
        "",
    };
    for (const char* line : invalid) {
        const auto library = parse_signature_store(store({"png\tgood\tAAAA", line}));
        EXPECT_EQ(names(library), std::vector<std::string>{"good"}) << line;
        EXPECT_EQ(library.entries[0].id, 0u) << "ids count valid records only";
    }
    const auto half = parse_signature_store(store({"ink\tH\t0.5\t000000\t1,1"}));
    ASSERT_EQ(half.entries.size(), 1u);
    EXPECT_EQ(std::get<InkSignature>(half.entries[0].record.kind).width, 0.5f);
}

TEST(ParseSignatureStore, NamesAreUnescaped) {
    struct Case {
        const char* written;
        const char* name;
    };
    const Case cases[] = {
        {R"(a\tb)", "a\tb"},
        {R"(x\ny\rz)", "x\ny\rz"},
        {R"(a\\b)", "a\\b"},
        {R"(a\qb)", "aqb"},
        {"fin\\", "fin"},
    };
    for (const auto& c : cases) {
        const auto library = parse_signature_store(store({std::string("png\t") + c.written + "\tAAAA"}));
        ASSERT_EQ(library.entries.size(), 1u) << c.written;
        EXPECT_EQ(library.entries[0].record.name, c.name);
    }
}

TEST(UniqueLibraryName, TakesTheFirstFreeNumberFromTwo) {
    std::vector<SignatureLibraryEntry> entries{{{"A", ImageSignature{}}, 0}, {{"A 2", ImageSignature{}}, 1}};
    EXPECT_EQ(unique_library_name(entries, "A"), "A 3");
    EXPECT_EQ(unique_library_name(entries, "B"), "B");
    EXPECT_EQ(unique_library_name(entries, "A 2"), "A 2 2");
}

TEST(RenameLibraryEntry, TrimsAndRefusesEmptyOrUnchangedNames) {
    std::vector<SignatureLibraryEntry> entries{{{"A", ImageSignature{}}, 7}};
    EXPECT_FALSE(rename_library_entry(entries, 7, "   "));
    EXPECT_FALSE(rename_library_entry(entries, 7, " A "));
    EXPECT_FALSE(rename_library_entry(entries, 8, "B"));
    EXPECT_EQ(entries[0].record.name, "A");
    EXPECT_TRUE(rename_library_entry(entries, 7, "  Paraphe\t"));
    EXPECT_EQ(entries[0].record.name, "Paraphe");
}

} // namespace
} // namespace quorvane::app::app
