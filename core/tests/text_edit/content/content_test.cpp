#include "core/src/text_edit/content/content.hpp"

#include "core/src/image_edit/sharing.hpp"
#include "core/src/pdf/filters.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::content {
namespace {

using pdf::Array;
using pdf::Dictionary;
using pdf::Name;
using pdf::Object;
using pdf::ObjectId;
using pdf::Stream;

Stream plain_stream(std::string content) {
    return Stream::with_content(Dictionary{}, std::move(content));
}

Stream flate_stream(std::string_view content) {
    Dictionary dict;
    dict.set("Filter", Object{Name{"FlateDecode"}});
    auto encoded = pdf::flate_encode(content, 6);
    EXPECT_TRUE(encoded.has_value());
    return Stream::with_content(std::move(dict), encoded ? *encoded : std::string());
}

// A page whose /Contents is the array of the given streams (stored as objects
// 10, 11, …) or, with `single`, the one reference.
struct PageFixture {
    pdf::Document document{};
    Dictionary page{};
};

PageFixture page_with_streams(std::vector<Stream> streams, bool single = false) {
    PageFixture fixture;
    Array contents{};
    std::uint32_t number = 10;
    for (Stream& stream : streams) {
        fixture.document.set_object(ObjectId{number, 0}, Object{std::move(stream)});
        contents.items.emplace_back(ObjectId{number, 0});
        ++number;
    }
    if (single && contents.items.size() == 1) {
        fixture.page.set("Contents", contents.items.front());
    } else {
        fixture.page.set("Contents", Object{std::move(contents)});
    }
    return fixture;
}

TEST(ReadPageContents, JoinsPiecesWithLineFeeds) {
    std::vector<Stream> streams;
    streams.push_back(plain_stream("q"));
    streams.push_back(plain_stream("Q"));
    const PageFixture f = page_with_streams(std::move(streams));
    const PageContents contents = read_page_contents(f.document, f.page);
    EXPECT_EQ(contents.bytes, "q\nQ");
    EXPECT_EQ(contents.pieces, (std::vector<ContentPiece>{{0, 0, 1}, {1, 2, 3}}));
}

TEST(ReadPageContents, EmptyPiecesKeepTheirPlace) {
    {
        std::vector<Stream> streams;
        streams.push_back(plain_stream(""));
        streams.push_back(plain_stream("BT"));
        const PageFixture f = page_with_streams(std::move(streams));
        const PageContents contents = read_page_contents(f.document, f.page);
        EXPECT_EQ(contents.bytes, "BT") << "no line feed before the first bytes";
        EXPECT_EQ(contents.pieces, (std::vector<ContentPiece>{{0, 0, 0}, {1, 0, 2}}));
    }
    {
        std::vector<Stream> streams;
        streams.push_back(plain_stream("a"));
        streams.push_back(plain_stream(""));
        streams.push_back(plain_stream("b"));
        const PageFixture f = page_with_streams(std::move(streams));
        const PageContents contents = read_page_contents(f.document, f.page);
        EXPECT_EQ(contents.bytes, "a\n\nb");
        EXPECT_EQ(contents.pieces, (std::vector<ContentPiece>{{0, 0, 1}, {1, 2, 2}, {2, 3, 4}}));
    }
}

TEST(ReadPageContents, MissingAndWrongElementsGiveEmptyPieces) {
    PageFixture f;
    f.document.set_object(ObjectId{10, 0}, Object{plain_stream("a")});
    f.document.set_object(ObjectId{12, 0}, Object{std::int64_t{5}});
    f.document.set_object(ObjectId{13, 0}, Object{plain_stream("b")});
    Array contents{};
    contents.items = {
        Object{ObjectId{10, 0}},
        Object{ObjectId{11, 0}},
        Object{ObjectId{12, 0}},
        Object{ObjectId{13, 0}}};
    f.page.set("Contents", Object{std::move(contents)});
    const PageContents contents_read = read_page_contents(f.document, f.page);
    EXPECT_EQ(contents_read.bytes, "a\n\n\nb");
    EXPECT_EQ(
        contents_read.pieces,
        (std::vector<ContentPiece>{{0, 0, 1}, {1, 2, 2}, {2, 3, 3}, {3, 4, 5}}));
}

TEST(ReadPageContents, SingleStreamAndUnreadableEntries) {
    std::vector<Stream> streams;
    streams.push_back(flate_stream("BT (x) Tj ET"));
    const PageFixture single = page_with_streams(std::move(streams), true);
    const PageContents contents = read_page_contents(single.document, single.page);
    EXPECT_EQ(contents.bytes, "BT (x) Tj ET");
    EXPECT_EQ(contents.pieces, (std::vector<ContentPiece>{{0, 0, 12}}));

    PageFixture none;
    EXPECT_TRUE(read_page_contents(none.document, none.page).pieces.empty());
    none.page.set("Contents", Object{ObjectId{99, 0}});
    const PageContents missing = read_page_contents(none.document, none.page);
    EXPECT_TRUE(missing.bytes.empty());
    EXPECT_TRUE(missing.pieces.empty());
    none.page.set("Contents", Object{Array{}});
    EXPECT_TRUE(read_page_contents(none.document, none.page).pieces.empty());
}

TEST(DecodeContentStreamBounded, FlateStreamOfNothingIsEmptyContent) {
    // The stored bytes of such a stream are a zlib header and checksum, not
    // content: they must not reach the content parser.
    const pdf::Document document;
    const Stream stream = flate_stream("");
    ASSERT_FALSE(stream.content.empty());
    const auto decoded = decode_content_stream_bounded(document, stream);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->empty());
}

TEST(DecodeContentStreamBounded, BrokenFilterGivesStoredBytes) {
    const pdf::Document document;
    Dictionary dict;
    dict.set("Filter", Object{Name{"FlateDecode"}});
    const Stream broken = Stream::with_content(std::move(dict), "q 1 0 0 1 0 0 cm Q");
    EXPECT_EQ(decode_content_stream_bounded(document, broken), "q 1 0 0 1 0 0 cm Q");

    Dictionary unknown_dict;
    unknown_dict.set("Filter", Object{Name{"NoSuchDecode"}});
    const Stream unknown = Stream::with_content(std::move(unknown_dict), "BT ET");
    EXPECT_EQ(decode_content_stream_bounded(document, unknown), "BT ET");
}

struct ParmsCase {
    std::string_view name;
    std::string_view key;
    std::int64_t value;
    bool in_array;
    bool decoded;
};

const ParmsCase parms_cases[] = {
    {"colors_at_limit", "Colors", 256, false, true},
    {"colors_past_limit", "Colors", 257, false, false},
    {"columns_at_limit", "Columns", 1'048'576, false, true},
    {"columns_past_limit", "Columns", 1'048'577, false, false},
    {"columns_two_million", "Columns", 2'000'000, false, false},
    {"columns_past_limit_in_array", "Columns", 2'000'000, true, false},
};

TEST(DecodeContentStreamBounded, RefusesOversizedDecodeParameters) {
    for (const ParmsCase& c : parms_cases) {
        SCOPED_TRACE(c.name);
        const pdf::Document document;
        Stream stream = flate_stream("0 g");
        Dictionary parms;
        parms.set(std::string(c.key), Object{c.value});
        if (c.in_array) {
            Array array{};
            array.items = {Object{}, Object{std::move(parms)}};
            stream.dict.set("DecodeParms", Object{std::move(array)});
        } else {
            stream.dict.set("DecodeParms", Object{std::move(parms)});
        }
        const auto decoded = decode_content_stream_bounded(document, stream);
        EXPECT_EQ(decoded.has_value(), c.decoded);
        if (decoded) {
            EXPECT_EQ(*decoded, "0 g");
        }
    }
}

// A Flate stream of `size` zero bytes, compressed without holding them all.
std::string deflated_zeros(std::size_t size) {
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 1), Z_OK);
    std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> out(1 << 16);
    std::string result;
    std::size_t left = size;
    int flush = Z_NO_FLUSH;
    do {
        const std::size_t chunk = std::min(left, zeros.size());
        left -= chunk;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(chunk);
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            result.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return result;
}

TEST(DecodeContentStreamBounded, SkipsStreamsDecodingPastTheCap) {
    const pdf::Document document;
    Dictionary dict;
    dict.set("Filter", Object{Name{"FlateDecode"}});
    const Stream over = Stream::with_content(dict, deflated_zeros(max_content_stream_bytes + 1));
    EXPECT_FALSE(decode_content_stream_bounded(document, over).has_value());
    const Stream at = Stream::with_content(dict, deflated_zeros(max_content_stream_bytes));
    const auto decoded = decode_content_stream_bounded(document, at);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->size(), max_content_stream_bytes);
}

TEST(ParseContentOperations, OperandsOperatorAndRange) {
    const auto operations =
        parse_content_operations("1 0 0 1 5 5 cm", image_edit::content_operation_appender());
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].operator_bytes, "cm");
    EXPECT_EQ(operations[0].operands.size(), 6u);
    EXPECT_EQ(operations[0].start, 0u);
    EXPECT_EQ(operations[0].end, 14u);
    EXPECT_FALSE(operations[0].inline_data.has_value());
    EXPECT_TRUE(parse_content_operations("5 5", image_edit::content_operation_appender()).empty());
}

TEST(ParseContentOperations, StrayDelimitersAndInlineImages) {
    const std::string_view content = "q ) 7 BI /W 1 /H 1 /CS /G /BPC 8 ID x EI ] Q";
    const auto operations =
        parse_content_operations(content, image_edit::content_operation_appender());
    ASSERT_EQ(operations.size(), 3u);
    EXPECT_EQ(operations[0].operator_bytes, "q");
    EXPECT_EQ(operations[0].end, 1u);
    // The operand before BI is dropped, but the image's range starts at it.
    EXPECT_EQ(operations[1].operator_bytes, "BI");
    EXPECT_EQ(operations[1].start, 4u);
    EXPECT_EQ(
        content.substr(operations[1].start, operations[1].end - operations[1].start),
        "7 BI /W 1 /H 1 /CS /G /BPC 8 ID x EI");
    ASSERT_TRUE(operations[1].inline_data.has_value());
    EXPECT_EQ(content.substr(operations[1].inline_data->start, 1), "x");
    ASSERT_EQ(operations[1].operands.size(), 1u);
    EXPECT_NE(operations[1].operands[0].dictionary(), nullptr);
    EXPECT_EQ(operations[2].operator_bytes, "Q");
    EXPECT_EQ(operations[2].start, content.size() - 1);
}

TEST(ParseContentOperations, VisitorSeesTheSameOperations) {
    const std::string_view content = "q 1 0 0 1 2 3 cm BI ID EI /X Do Q (x) Tj";
    const auto operations =
        parse_content_operations(content, image_edit::content_operation_appender());
    std::vector<std::string> seen;
    for_each_content_operation(content, [&](const ContentOperationView& view) {
        seen.push_back(
            std::string(view.operator_bytes) + (view.inline_image ? "*" : "") + "/" +
            std::to_string(view.operands.size()));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"q/0", "cm/6", "BI*/1", "Do/1", "Q/0", "Tj/1"}));
    EXPECT_EQ(operations.size(), seen.size());
}

TEST(LastSixOperandsAsMatrix, NeedsSixFiniteNumbers) {
    const auto ops = [](std::string_view text) {
        return parse_content_operations(text, image_edit::content_operation_appender())
            .at(0)
            .operands;
    };
    EXPECT_EQ(last_six_operands_as_matrix(ops("9 1 2 3 4 5 6 cm")), (Matrix{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(last_six_operands_as_matrix(ops("1 2 3 4 5 cm")).has_value());
    EXPECT_FALSE(last_six_operands_as_matrix(ops("1 2 3 /A 5 6 cm")).has_value());
    EXPECT_FALSE(last_six_operands_as_matrix(ops("1 2 3 4 5 6 /A cm")).has_value());
}

TEST(MultiplyMatrices, AppliesTheFirstMatrixFirst) {
    const Matrix scale = {2, 0, 0, 3, 0, 0};
    const Matrix move = {1, 0, 0, 1, 10, 20};
    // Scale then move: the point (1, 1) goes to (2, 3) and then (12, 23).
    EXPECT_EQ(multiply_matrices(scale, move), (Matrix{2, 0, 0, 3, 10, 20}));
    // Move then scale: (1, 1) goes to (11, 21) and then (22, 63).
    EXPECT_EQ(multiply_matrices(move, scale), (Matrix{2, 0, 0, 3, 20, 60}));
}

TEST(FormCtm, FormMatrixFirstThenCurrent) {
    pdf::Document document;
    Dictionary form;
    Array matrix{};
    matrix.items = {Object{2}, Object{0}, Object{0}, Object{2}, Object{1.5f}, Object{0}};
    document.set_object(ObjectId{5, 0}, Object{std::move(matrix)});
    form.set("Matrix", Object{ObjectId{5, 0}});
    EXPECT_EQ(
        form_ctm(document, form, Matrix{1, 0, 0, 1, 100, 200}), (Matrix{2, 0, 0, 2, 101.5f, 200}));
    Dictionary no_matrix;
    EXPECT_EQ(form_ctm(document, no_matrix, Matrix{1, 0, 0, 1, 7, 8}), (Matrix{1, 0, 0, 1, 7, 8}));
    Dictionary five;
    Array short_array{};
    short_array.items = {Object{1}, Object{0}, Object{0}, Object{1}, Object{0}};
    five.set("Matrix", Object{std::move(short_array)});
    EXPECT_EQ(form_ctm(document, five, Matrix{3, 0, 0, 3, 0, 0}), (Matrix{3, 0, 0, 3, 0, 0}));
}

PlacementCollector collect(std::string_view content, std::size_t max_depth = 256) {
    PlacementCollector collector;
    collector.max_depth = max_depth;
    for_each_content_operation(content, [&](const ContentOperationView& view) {
        collect_xobject_placements(collector, view);
    });
    return collector;
}

TEST(CollectXObjectPlacements, FollowsSaveRestoreAndCm) {
    const PlacementCollector collector =
        collect("q 2 0 0 2 0 0 cm /A Do q 1 0 0 1 5 5 cm /B Do Q /C Do Q /D Do 7 Do");
    ASSERT_EQ(collector.placements.size(), 4u);
    EXPECT_EQ(collector.placements[0], (XObjectPlacement{"A", {2, 0, 0, 2, 0, 0}}));
    EXPECT_EQ(collector.placements[1], (XObjectPlacement{"B", {2, 0, 0, 2, 10, 10}}));
    EXPECT_EQ(collector.placements[2], (XObjectPlacement{"C", {2, 0, 0, 2, 0, 0}}));
    EXPECT_EQ(collector.placements[3], (XObjectPlacement{"D", identity_matrix}));
}

TEST(CollectXObjectPlacements, SavesAtMostTheMaximum) {
    std::string content = "2 0 0 2 0 0 cm ";
    for (int i = 0; i < 300; ++i) {
        content += "q ";
    }
    content += "1 0 0 1 9 9 cm /X Do ";
    for (int i = 0; i < 300; ++i) {
        content += "Q ";
    }
    content += "/Y Do Q 3 0 0 3 0 0 cm /Z Do";
    const PlacementCollector collector = collect(content);
    ASSERT_EQ(collector.placements.size(), 3u);
    EXPECT_EQ(collector.placements[0].matrix, (Matrix{2, 0, 0, 2, 18, 18}));
    EXPECT_EQ(collector.placements[1].matrix, (Matrix{2, 0, 0, 2, 0, 0}));
    // A Q with nothing saved leaves the matrix as it is.
    EXPECT_EQ(collector.placements[2].matrix, (Matrix{6, 0, 0, 6, 0, 0}));
    EXPECT_TRUE(collector.stack.empty());
}

TEST(CollectXObjectPlacements, RestoresNothingBelowItsBaseDepth) {
    PlacementCollector collector;
    collector.stack = {Matrix{5, 0, 0, 5, 0, 0}};
    collector.base_depth = 1;
    for_each_content_operation("Q /X Do", [&](const ContentOperationView& view) {
        collect_xobject_placements(collector, view);
    });
    ASSERT_EQ(collector.placements.size(), 1u);
    EXPECT_EQ(collector.placements[0].matrix, identity_matrix);
}

TEST(CollectXObjectPlacements, CmWithANameAmongTheLastSixChangesNothing) {
    const PlacementCollector collector = collect("2 0 0 2 0 0 cm 1 0 0 1 /N 5 cm /X Do");
    ASSERT_EQ(collector.placements.size(), 1u);
    EXPECT_EQ(collector.placements[0].matrix, (Matrix{2, 0, 0, 2, 0, 0}));
}

TEST(XObjectNamesUsed, MatchesDoNamesOnly) {
    const std::vector<std::string> names = {"Im1", "Fm2"};
    const auto used = [&](std::string_view content) {
        bool flag = false;
        for_each_content_operation(content, [&](const ContentOperationView& view) {
            xobject_names_used(flag, names, view);
        });
        return flag;
    };
    EXPECT_TRUE(used("q /Fm2 Do Q"));
    EXPECT_FALSE(used("/Im1 gs /Im Do (Im1) Do"));
    EXPECT_FALSE(used("BI /Im1 Do ID x EI"));
}

} // namespace
} // namespace quorvane::core::text_edit::content
