#include "core/src/pdf/recovery.hpp"

#include "core/src/pdf/layer.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/tests/pdf/parser_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {
namespace {

using quorvane::testing::PdfBuilder;
using testing::append_update;
using testing::bytes_of;
using testing::XrefStreamFile;

std::expected<ParsedFile, ObjectError> load(std::string_view file, const Limits& limits = {}) {
    auto parsed = parse_file(bytes_of(file), limits);
    if (parsed) {
        expand_object_streams(*parsed, limits);
    }
    return parsed;
}

std::string sample_classic() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", "0 0 1 rg 10 10 50 50 re f");
    b.add(5, "<< /Title (t) /Nested [[[1 2] << /A (x) >>]] >>");
    return append_update(b.build("<< /Root 1 0 R /Info 5 0 R >>"), {{5, "<< /Title (u) >>"}},
                         "/Root 1 0 R /Info 5 0 R", 6);
}

std::string sample_xref_stream() {
    XrefStreamFile x;
    x.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    x.pack(5, {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}, {3, "<< /Type /Page /Parent 2 0 R >>"},
               {4, "[(a) <62> 1.5 -2 /N 2 0 R]"}});
    return x.build("/Root 1 0 R", 6);
}

TEST(ScanObjectHeaders, FindsHeadersAndNothingElse) {
    const std::string text =
        "%PDF-1.7\n1 0 obj\nendobj\n 12 3 obj<<>>endobj x2 0 obj 4 0 objx 5\t0\r\nobj "
        "6 70000 obj 00007 00 obj";
    const auto headers = scan_object_headers(bytes_of(text), Limits{});
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[0], (ObjectHeader{{1, 0}, 9}));
    EXPECT_EQ(headers[1].id, (ObjectId{12, 3}));
    EXPECT_EQ(headers[2].id, (ObjectId{5, 0}));  // "x2 0 obj" and "objx" are not headers
    EXPECT_EQ(headers[3].id, (ObjectId{7, 0})); // generation above 65535 skipped
}

TEST(ScanObjectHeaders, NumbersAboveTheLimitAreIgnoredAndCountTowardsTheCap) {
    const std::string text = "1000000 0 obj 1 endobj 1000001 0 obj 2 endobj 3 0 obj 3 endobj";
    const auto headers = scan_object_headers(bytes_of(text), Limits{});
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].id.number, 1'000'000u);
    EXPECT_EQ(headers[1].id.number, 3u);
    Limits two;
    two.max_scanned_headers = 2;
    const auto capped = scan_object_headers(bytes_of(text), two);
    ASSERT_EQ(capped.size(), 1u); // the second header scanned was the ignored one
    EXPECT_EQ(capped[0].id.number, 1'000'000u);
}

TEST(Recovery, HeaderCapAtTheLimitAndOnePast) {
    std::string file = "%PDF-1.7\n";
    for (int n = 1; n <= 4; ++n) {
        file += std::to_string(n) + " 0 obj " + std::to_string(n) + " endobj\n";
    }
    Limits limits;
    limits.max_scanned_headers = 4;
    auto all = load(file, limits);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->document.objects.size(), 4u);
    limits.max_scanned_headers = 3;
    auto capped = load(file, limits);
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->document.objects.size(), 3u);
    EXPECT_EQ(capped->document.find({4, 0}), nullptr);
}

TEST(Recovery, ObjectsNumberedAboveOneMillionAreIgnored) {
    const std::string file =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
        "1000000 0 obj (kept) endobj\n1000001 0 obj (ignored) endobj\n"
        "4294967296 0 obj (too large for 32 bits) endobj\n"
        "trailer << /Root 1 0 R /Size 1000002 >>\n";
    auto f = load(file);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_TRUE(f->recovered);
    EXPECT_EQ(f->document.objects.size(), 3u);
    EXPECT_NE(f->document.find({1'000'000, 0}), nullptr);
    EXPECT_EQ(f->document.max_id, 1'000'000u);
}

TEST(Recovery, LaterDefinitionsWinUnlessTheyDoNotRead) {
    const std::string file =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /V 1 >> endobj\n"
        "2 0 obj (first) endobj\n"
        "1 0 obj << /Type /Catalog /V 2 >> endobj\n"
        "2 0 obj << /Broken ] endobj\n"
        "trailer << /Root 1 0 R >>\n";
    auto f = load(file);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_EQ(*(*f->document.catalog())->get("V"), Object{2});
    EXPECT_EQ(*f->document.find({2, 0}), Object{String{"first"}});
}

TEST(Recovery, MissingTrailerTakesTheLastCatalog) {
    std::string file = sample_classic();
    file.resize(file.find("xref")); // no table, no trailer, no startxref
    auto f = load(file);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_TRUE(f->recovered);
    auto catalog = f->document.catalog();
    ASSERT_TRUE(catalog) << catalog.error().message();
    EXPECT_EQ(*f->document.trailer.get("Root"), (Object{ObjectId{1, 0}}));
}

TEST(Recovery, TrailerNamingRootIsPreferredOverALaterOneWithout) {
    const std::string file =
        "%PDF-1.7\n1 0 obj << /Type /Catalog >> endobj\n"
        "trailer << /Root 1 0 R /Info 9 0 R >>\n"
        "trailer << /Size 3 >>\n";
    auto f = load(file);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->document.trailer.has("Info"));
}

TEST(Recovery, NothingFoundIsAnError) {
    for (const std::string_view file : {"%PDF-1.7\n", "%PDF-1.7\ntrailer << /Root 1 0 R >>\n%%EOF",
                                        "%PDF-1.7\n1 0 obj << ] endobj"}) {
        SCOPED_TRACE(file);
        auto f = load(file);
        ASSERT_FALSE(f);
        EXPECT_EQ(f.error().code, ObjectError::Code::Parse);
        EXPECT_NE(f.error().message().find("no objects found"), std::string::npos);
    }
}

TEST(Recovery, DeepNestingLosesOnlyThatObject) {
    const std::string file = "%PDF-1.7\n1 0 obj << /Type /Catalog >> endobj\n2 0 obj " +
                             std::string(150, '[') + std::string(150, ']') +
                             " endobj\n3 0 obj (ok) endobj\ntrailer << /Root 1 0 R >>\n";
    auto f = load(file);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->document.find({2, 0}), nullptr);
    EXPECT_NE(f->document.find({3, 0}), nullptr);
}

TEST(Recovery, ReferenceCyclesLoadAndFailOnlyWhenFollowed) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "3 0 R");
    b.add(3, "2 0 R");
    b.add(4, "4 0 R");
    auto f = load(b.build("<< /Root 1 0 R >>"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->document.get_object({2, 0}).error().code, ObjectError::Code::ReferenceLimit);
    EXPECT_EQ(f->document.get_object({4, 0}).error().code, ObjectError::Code::ReferenceLimit);
}

TEST(Recovery, StreamsWithoutEndstreamAreSkipped) {
    const std::string file =
        "%PDF-1.7\n1 0 obj << /Type /Catalog >> endobj\n"
        "2 0 obj << /Length 5 >> stream\nabc"; // cut inside the stream
    auto f = load(file);
    ASSERT_TRUE(f);
    EXPECT_NE(f->document.find({1, 0}), nullptr);
    EXPECT_EQ(f->document.find({2, 0}), nullptr);
}

bool has_warning(const ParsedFile& f, std::string_view text) {
    for (const std::string& w : f.warnings) {
        if (w.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Headers nested in literal strings: each header's object spans the rest of
// the file, so reading them all would take time in the square of its size.
TEST(ParseWork, OverlappingObjectsInRecoveryStopAtTheBudget) {
    std::string file = "%PDF-1.7\n";
    for (int i = 1; i <= 3000; ++i) {
        file += std::to_string(i) + " 0 obj (";
    }
    file += std::string(3000, ')');
    Limits limits;
    limits.parse_work_factor = 2;
    limits.parse_work_slack_bytes = 0;
    auto f = load(file, limits);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_TRUE(has_warning(*f, "work limit reached"));
    EXPECT_LT(f->document.objects.size(), 10u);
    EXPECT_NE(f->document.find({1, 0}), nullptr); // the first, outermost object is read
}

// A cross-reference stream whose many entries all point at one large object.
TEST(ParseWork, ManyEntriesAtOneLargeObjectStopAtTheBudget) {
    std::string out = "%PDF-1.7\n";
    const std::size_t catalog = out.size();
    out += "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    const std::size_t big = out.size();
    out += "2 0 obj (" + std::string(200'000, 'x') + ") endobj\n";
    std::string entries;
    const int count = 100'000;
    for (int n = 0; n < count; ++n) {
        entries.push_back(1);
        testing::put_big_endian(entries, n == 1 ? catalog : big, 4);
        testing::put_big_endian(entries, 0, 2);
    }
    const std::string data = testing::deflate(entries);
    const std::size_t xref = out.size();
    out += std::to_string(count) + " 0 obj << /Type /XRef /Size " + std::to_string(count) +
           " /W [1 4 2] /Root 1 0 R /Filter /FlateDecode /Length " + std::to_string(data.size()) +
           " >>\nstream\n" + data + "\nendstream endobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF";
    auto f = load(out);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_FALSE(f->recovered);
    EXPECT_TRUE(has_warning(*f, "work limit reached"));
    EXPECT_TRUE(f->document.catalog());
    EXPECT_EQ((*f->document.find({2, 0})).kind(), Kind::String);
}

// Every prefix of a file loads to a value: a document or an error.
TEST(Recovery, EveryTruncationEndsInAValue) {
    for (const std::string& file : {sample_classic(), sample_xref_stream()}) {
        std::size_t documents = 0;
        for (std::size_t n = 0; n <= file.size(); ++n) {
            const std::string cut = file.substr(0, n);
            auto r = layer_parse(bytes_of(cut), std::nullopt);
            if (r) {
                ++documents;
                for (const auto& [id, object] : r->document.objects) {
                    EXPECT_LE(id.number, r->document.max_id);
                }
            } else {
                EXPECT_EQ(r.error().code, ObjectError::Code::Parse);
            }
        }
        // Once the first object is complete there is always something to show.
        EXPECT_GT(documents, file.size() / 2);
    }
}

TEST(Recovery, GarbageEndsInAValue) {
    std::mt19937 random(1234); // fixed seed: the same bytes on every run
    for (int round = 0; round < 200; ++round) {
        std::string file = "%PDF-1.7\n";
        const std::size_t size = 1 + random() % 2000;
        // Mostly PDF-like words, so that the parser goes deep into them.
        static constexpr std::string_view words[] = {
            "obj ", "endobj ", "stream\n", "endstream ", "<<", ">>", "[", "]", "1 ", "0 ", "R ",
            "/Type ", "/ObjStm ", "/XRef ", "/W [1 2 1] ", "/Length ", "xref\n", "trailer ",
            "startxref ", "(", ")", "<", ">", "%", "\n", "/Root 1 0 R ", "/Prev 9 ", "/N 3 "};
        while (file.size() < size) {
            if (random() % 4 == 0) {
                file.push_back(static_cast<char>(random() & 0xFF));
            } else {
                file += words[random() % std::size(words)];
            }
        }
        auto r = layer_parse(bytes_of(file), std::nullopt);
        if (!r) {
            EXPECT_FALSE(r.error().message().empty());
        }
    }
}

} // namespace
} // namespace quorvane::core::pdf
