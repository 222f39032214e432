#include "core/src/pdf/xref.hpp"

#include "core/src/pdf/parser.hpp"
#include "core/tests/pdf/parser_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {
namespace {

using quorvane::testing::PdfBuilder;
using testing::append_update;
using testing::bytes_of;
using testing::deflate;
using testing::put_big_endian;
using testing::startxref_of;
using testing::XrefStreamFile;

std::expected<ParsedFile, ObjectError> parse_expanded(std::string_view file) {
    auto parsed = parse_file(bytes_of(file));
    if (parsed) {
        expand_object_streams(*parsed);
    }
    return parsed;
}

std::int64_t integer_at(const Document& doc, std::uint32_t number) {
    const Object* o = doc.find({number, 0});
    return o == nullptr ? -1 : o->as_integer().value_or(-1);
}

std::string type_of(const Document& doc, std::uint32_t number) {
    const Object* o = doc.find({number, 0});
    if (o == nullptr) {
        return "";
    }
    const Dictionary* d = o->as_dict() ? *o->as_dict() : nullptr;
    if (d == nullptr && o->as_stream()) {
        d = &(*o->as_stream())->dict;
    }
    const Object* t = d == nullptr ? nullptr : d->get("Type");
    return t != nullptr && t->as_name() ? std::string(*t->as_name()) : "";
}

std::string three_object_file() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.add(3, "(three)");
    b.add(4, "4");
    return b.build("<< /Root 1 0 R /Info 3 0 R >>");
}

TEST(ReadFile, ClassicTable) {
    auto f = parse_expanded(three_object_file());
    ASSERT_TRUE(f) << f.error().message();
    const Document& doc = f->document;
    EXPECT_FALSE(f->recovered);
    EXPECT_TRUE(f->warnings.empty());
    EXPECT_EQ(doc.version, "1.7");
    EXPECT_EQ(doc.binary_mark, "\xE2\xE3\xCF\xD3");
    EXPECT_EQ(doc.xref_form, XrefForm::Table);
    EXPECT_EQ(doc.objects.size(), 4u);
    EXPECT_EQ(doc.max_id, 4u);
    EXPECT_EQ(type_of(doc, 1), "Catalog");
    EXPECT_EQ(integer_at(doc, 4), 4);
    EXPECT_EQ(*doc.trailer.get("Size"), Object{5});
    EXPECT_TRUE(doc.catalog());
}

TEST(ReadFile, HeaderVersionAndBinaryMark) {
    struct Row {
        std::string_view name;
        std::string head;
        std::string version;
        std::string mark;
    };
    const Row rows[] = {
        {"crlf", "%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n", "1.4", "\xE2\xE3\xCF\xD3"},
        {"cr_only", "%PDF-2.0\r%\x80\x81\r", "2.0", "\x80\x81"},
        {"ascii_comment_is_no_mark", "%PDF-1.7\n%comment\n", "1.7", ""},
        {"no_second_comment", "%PDF-1.5\n", "1.5", ""},
        {"trailing_spaces_trimmed", "%PDF-1.6  \n%\xFF\n", "1.6", "\xFF"},
        {"garbage_version_kept", "%PDF-1.x garbage\n", "1.x garbage", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string body = three_object_file();
        // A header of another length moves every offset, and the file is then
        // read by the scan: what matters here is only the header.
        const std::string file = r.head + body.substr(body.find("1 0 obj"));
        auto f = parse_expanded(file);
        ASSERT_TRUE(f) << f.error().message();
        EXPECT_EQ(f->document.version, r.version);
        EXPECT_EQ(f->document.binary_mark, r.mark);
        EXPECT_EQ(f->document.objects.size(), 4u);
    }
}

TEST(ReadFile, OffsetsCountFromAHeaderPrecededByJunk) {
    const std::string file = "JUNK BEFORE\n" + three_object_file();
    auto f = parse_expanded(file);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->recovered);
    EXPECT_TRUE(f->warnings.empty());
    EXPECT_EQ(f->document.objects.size(), 4u);
}

TEST(ReadFile, NoHeaderIsAnError) {
    std::string file = three_object_file();
    file[1] = 'X';
    auto f = parse_file(bytes_of(file));
    ASSERT_FALSE(f);
    EXPECT_EQ(f.error().message(), "parse error: invalid file header");
    EXPECT_FALSE(parse_file(bytes_of("")));
    // A header past the first 1024 bytes is not looked for.
    EXPECT_FALSE(parse_file(bytes_of(std::string(1024, ' ') + three_object_file())));
}

TEST(ReadFile, XrefStreamWithObjectStreams) {
    XrefStreamFile x;
    x.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    x.pack(5, {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}, {3, "<< /Type /Page /Parent 2 0 R >>"},
               {4, "[1 (packed) 2 0 R]"}});
    const std::string file = x.build("/Root 1 0 R /ID [<01> <02>]", 6);
    auto f = parse_file(bytes_of(file));
    ASSERT_TRUE(f) << f.error().message();
    // Before expansion the packed objects are only listed.
    EXPECT_EQ(f->compressed.size(), 3u);
    EXPECT_EQ(f->compressed.at(4), (CompressedRef{5, 2}));
    EXPECT_EQ(f->document.find({2, 0}), nullptr);
    expand_object_streams(*f);
    const Document& doc = f->document;
    EXPECT_TRUE(f->warnings.empty());
    EXPECT_EQ(doc.xref_form, XrefForm::Stream);
    // The trailer is the cross-reference stream's own dictionary.
    EXPECT_EQ(*doc.trailer.get("Type"), Object{Name{"XRef"}});
    EXPECT_TRUE(doc.trailer.has("W"));
    EXPECT_TRUE(doc.trailer.has("ID"));
    EXPECT_EQ(type_of(doc, 2), "Pages");
    EXPECT_EQ(type_of(doc, 3), "Page");
    EXPECT_EQ(*doc.find({4, 0}),
              (Object{Array{{Object{1}, Object{String{"packed"}}, Object{ObjectId{2, 0}}}}}));
    // The object stream and the xref stream stay in the table.
    EXPECT_EQ(type_of(doc, 5), "ObjStm");
    EXPECT_EQ(type_of(doc, 6), "XRef");
    EXPECT_EQ(doc.max_id, 6u);
}

// A hand-made xref stream over `objects` (placed at `offsets`) with the given
// /W widths and /Index, uncompressed.
struct RawXrefStream {
    std::string widths;
    std::string index;
    std::string entries;
};

std::string file_with_raw_xref_stream(const RawXrefStream& raw, std::string_view root) {
    std::string out = "%PDF-1.5\n";
    out += "5 0 obj\n<< /Type /Catalog /Pages 6 0 R >>\nendobj\n";
    out += "6 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    const std::size_t xref = out.size();
    out += "7 0 obj\n<< /Type /XRef /Size 8 /W " + raw.widths + " " + raw.index + " /Root " +
           std::string(root) + " /Length " + std::to_string(raw.entries.size()) + " >>\nstream\n" +
           raw.entries + "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

TEST(ReadFile, XrefStreamIndexAndFieldWidths) {
    // Objects 5 and 6 follow the 9-byte header; the stream lists 0, then 5-6.
    const std::size_t o5 = 9;
    const std::size_t o6 = o5 + std::string_view("5 0 obj\n<< /Type /Catalog /Pages 6 0 R >>\nendobj\n").size();
    std::string narrow; // /W [1 2 1]
    narrow += std::string("\x00\x00\x00\xFF", 4);
    for (const std::size_t o : {o5, o6}) {
        narrow.push_back(1);
        put_big_endian(narrow, o, 2);
        narrow.push_back(0);
    }
    std::string no_type; // /W [0 3 0]: every entry is type 1, generation 0
    put_big_endian(no_type, 0, 3);
    put_big_endian(no_type, o5, 3);
    put_big_endian(no_type, o6, 3);
    const RawXrefStream rows[] = {
        {"[1 2 1]", "/Index [0 1 5 2]", narrow},
        {"[0 3 0]", "/Index [0 1 5 2]", no_type},
    };
    for (const RawXrefStream& raw : rows) {
        SCOPED_TRACE(raw.widths);
        const std::string file = file_with_raw_xref_stream(raw, "5 0 R");
        auto f = parse_expanded(file);
        ASSERT_TRUE(f) << f.error().message();
        EXPECT_FALSE(f->recovered) << (f->warnings.empty() ? "" : f->warnings.front());
        EXPECT_EQ(type_of(f->document, 5), "Catalog");
        EXPECT_EQ(type_of(f->document, 6), "Pages");
        EXPECT_EQ(f->document.find({7, 0}), nullptr); // not listed
    }
}

TEST(ReadFile, BadXrefStreamParametersFallBackOnRecovery) {
    const std::string entries = std::string("\x01\x00\x09\x00", 4);
    const RawXrefStream rows[] = {
        {"[1 99 1]", "/Index [5 1]", entries},                      // huge field
        {"[1 -2 1]", "/Index [5 1]", entries},                      // negative width
        {"[0 0 0]", "/Index [5 1]", entries},                       // no field at all
        {"[1 2]", "/Index [5 1]", entries},                         // two widths
        {"(abc)", "/Index [5 1]", entries},                         // not an array
        {"[1 2 1]", "/Index [5]", entries},                         // odd /Index
        {"[1 2 1]", "/Index [5 -1]", entries},                      // negative count
        {"[8 8 8]", "/Index [0 9223372036854775807]", entries},     // short data
    };
    for (const RawXrefStream& raw : rows) {
        SCOPED_TRACE(raw.widths + " " + raw.index);
        const std::string file = file_with_raw_xref_stream(raw, "5 0 R");
        auto f = parse_expanded(file);
        ASSERT_TRUE(f) << f.error().message();
        EXPECT_TRUE(f->recovered);
        EXPECT_EQ(f->document.xref_form, XrefForm::Stream);
        EXPECT_EQ(type_of(f->document, 5), "Catalog");
        EXPECT_TRUE(f->document.catalog());
    }
}

TEST(ReadFile, IncrementalUpdateLatestWins) {
    const std::string base = three_object_file();
    // Update: object 4 replaced, object 3 deleted, new object 5, new /Info.
    const std::string updated = append_update(
        base, {{3, ""}, {4, "44"}, {5, "(five)"}}, "/Root 1 0 R /Info 5 0 R", 6);
    auto f = parse_expanded(updated);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_FALSE(f->recovered);
    const Document& doc = f->document;
    EXPECT_EQ(integer_at(doc, 4), 44);
    EXPECT_EQ(doc.find({3, 0}), nullptr);
    EXPECT_EQ(*doc.trailer.get("Info"), (Object{ObjectId{5, 0}}));
    // The newest trailer is kept with its /Prev.
    EXPECT_EQ(*doc.trailer.get("Prev"), Object{static_cast<std::int64_t>(startxref_of(base))});
    EXPECT_EQ(doc.max_id, 5u);
}

TEST(ReadFile, PrevLoopEndsTheChain) {
    const std::string base = three_object_file();
    // An update restating every object whose /Prev points at itself.
    std::string looped = append_update(
        base,
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [] /Count 0 >>"},
         {3, "(three)"}, {4, "44"}},
        "/Root 1 0 R",
        5);
    const std::string prev = "/Prev " + std::to_string(startxref_of(base));
    looped.replace(looped.rfind(prev), prev.size(), "/Prev " + std::to_string(startxref_of(looped)));
    auto f = parse_expanded(looped);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_FALSE(f->recovered);
    ASSERT_FALSE(f->warnings.empty());
    EXPECT_NE(f->warnings.front().find("/Prev loop"), std::string::npos);
    EXPECT_EQ(integer_at(f->document, 4), 44);
}

TEST(ReadFile, PrevLoopBetweenTwoSections) {
    // The first section's /Prev is a fixed-width placeholder, filled in with
    // the update's offset once the update is appended.
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.add(3, "3");
    const std::string placeholder = "/Prev 0000000000";
    const std::string base = b.build("<< /Root 1 0 R " + placeholder + " >>");
    std::string file = append_update(base, {{3, "33"}}, "/Root 1 0 R", 4);
    char filled[32];
    std::snprintf(filled, sizeof filled, "/Prev %010zu", startxref_of(file));
    file.replace(file.find(placeholder), placeholder.size(), filled);
    auto f = parse_expanded(file);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_FALSE(f->recovered);
    EXPECT_TRUE(f->document.catalog());
    EXPECT_EQ(integer_at(f->document, 3), 33);
    ASSERT_FALSE(f->warnings.empty());
    EXPECT_NE(f->warnings.front().find("/Prev loop"), std::string::npos);
}

TEST(ReadFile, HybridFileReadsTheXrefStmStream) {
    // Objects 1-2 in the open; 3 and 4 in object stream 5; the classic table
    // lists 3 and 4 as free, the /XRefStm stream gives their places.
    std::string out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> at;
    const auto add = [&](int n, const std::string& body) {
        at[n] = out.size();
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    add(1, "<< /Type /Catalog /Pages 2 0 R /Extra 4 0 R >>");
    add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    const std::string three = "<< /Type /Page /Parent 2 0 R >>\n";
    const std::string packed_header = "3 0 4 " + std::to_string(three.size()) + " ";
    const std::string packed = packed_header + three + "(four)";
    const std::string data = deflate(packed);
    add(5, "<< /Type /ObjStm /N 2 /First " + std::to_string(packed_header.size()) +
               " /Filter /FlateDecode /Length " + std::to_string(data.size()) + " >>\nstream\n" +
               data + "\nendstream");
    std::string entries;
    for (int n : {3, 4}) {
        entries.push_back(2);
        put_big_endian(entries, 5, 4);
        put_big_endian(entries, static_cast<std::uint64_t>(n - 3), 2);
    }
    at[6] = out.size();
    out += "6 0 obj\n<< /Type /XRef /Size 7 /W [1 4 2] /Index [3 2] /Length " +
           std::to_string(entries.size()) + " >>\nstream\n" + entries + "\nendstream\nendobj\n";
    const std::size_t xref = out.size();
    char line[32];
    out += "xref\n0 7\n0000000000 65535 f \n";
    for (int n = 1; n <= 6; ++n) {
        if (n == 3 || n == 4) {
            out += "0000000000 00001 f \n";
        } else {
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", at[n]);
            out += line;
        }
    }
    out += "trailer\n<< /Size 7 /Root 1 0 R /XRefStm " + std::to_string(at[6]) +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    auto f = parse_expanded(out);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_FALSE(f->recovered);
    EXPECT_EQ(f->document.xref_form, XrefForm::Table);
    EXPECT_EQ(type_of(f->document, 3), "Page");
    EXPECT_EQ(*f->document.find({4, 0}), Object{String{"four"}});
    EXPECT_TRUE(f->document.trailer.has("XRefStm")); // kept in the trailer
}

TEST(ReadFile, EntriesAtWrongOffsetsAreFoundByScanning) {
    std::string file = three_object_file();
    // Without the 6-byte binary comment every object starts 6 bytes before
    // its entry's offset; startxref is moved along, so only the entries are wrong.
    const std::string sx = "startxref\n" + std::to_string(startxref_of(file));
    file.replace(file.find(sx), sx.size(), "startxref\n" + std::to_string(startxref_of(file) - 6));
    file.erase(9, 6);
    auto f = parse_expanded(file);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_FALSE(f->recovered);
    EXPECT_EQ(f->document.objects.size(), 4u);
    EXPECT_EQ(f->warnings.size(), 4u);
    EXPECT_NE(f->warnings.front().find("found away from its cross-reference offset"), std::string::npos);
}

TEST(ReadFile, BadStartxrefRecovers) {
    const std::string good = three_object_file();
    const std::string sx = "startxref\n" + std::to_string(startxref_of(good));
    const std::string replacements[] = {
        "startxref\n17",          // middle of an object
        "startxref\n999999999",   // beyond the end
        "startxref\n-5",          // negative
        "startxref\nabc",         // not a number
        "startxref\n18446744073709551616", // too large for 64 bits
    };
    for (const std::string& r : replacements) {
        SCOPED_TRACE(r);
        std::string file = good;
        file.replace(file.find(sx), sx.size(), r);
        auto f = parse_expanded(file);
        ASSERT_TRUE(f) << f.error().message();
        EXPECT_TRUE(f->recovered);
        EXPECT_EQ(f->document.objects.size(), 4u);
        EXPECT_EQ(f->document.xref_form, XrefForm::Table);
        EXPECT_EQ(*f->document.trailer.get("Info"), (Object{ObjectId{3, 0}}));
        EXPECT_NE(f->warnings.front().find("objects recovered by scanning"), std::string::npos);
    }
}

TEST(ReadFile, XrefStreamOnlyFileWithBadStartxrefRecoversItsTrailerAndPackedObjects) {
    XrefStreamFile x;
    x.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    x.pack(5, {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}, {3, "<< /Type /Page /Parent 2 0 R >>"}});
    x.add(4, "<< /Title (t) >>");
    std::string file = x.build("/Root 1 0 R /Info 4 0 R", 6);
    const std::string sx = "startxref\n" + std::to_string(startxref_of(file));
    file.replace(file.find(sx), sx.size(), "startxref\n3");
    auto f = parse_expanded(file);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_TRUE(f->recovered);
    EXPECT_EQ(f->document.xref_form, XrefForm::Stream);
    EXPECT_EQ(*f->document.trailer.get("Type"), Object{Name{"XRef"}});
    EXPECT_EQ(*f->document.trailer.get("Info"), (Object{ObjectId{4, 0}}));
    EXPECT_EQ(type_of(f->document, 2), "Pages");
    EXPECT_EQ(type_of(f->document, 3), "Page");
    EXPECT_TRUE(f->document.catalog());
}

TEST(ReadFile, TableThatDoesNotLeadToTheCatalogIsReplacedByRecovery) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    const std::string file = b.build("<< /Root 9 0 R >>") + "9 0 obj\n<< /Type /Catalog /Pages 2 0 R /Mark 1 >>\nendobj\n";
    auto f = parse_expanded(file);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_TRUE(f->recovered);
    auto catalog = f->document.catalog();
    ASSERT_TRUE(catalog) << catalog.error().message();
    EXPECT_TRUE((*catalog)->has("Mark"));
}

TEST(ReadFile, MaxIdFollowsASaneSize) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    struct Row {
        std::string size;
        std::uint32_t max_id;
    };
    const Row rows[] = {{"/Size 40", 39}, {"/Size 1", 2}, {"/Size 1000001", 1'000'000},
                        {"/Size 1000002", 2}, {"/Size 99999999999999", 2}, {"/Size -4", 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.size);
        auto f = parse_expanded(b.build("<< /Root 1 0 R " + r.size + " >>"));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->document.max_id, r.max_id);
    }
}

TEST(ReadFile, DamagedObjectStreamsLeaveTheirObjectsOut) {
    struct Row {
        std::string_view name;
        std::string dict; // of object stream 5, without /Length
        std::string data;
        bool three_found;
    };
    const std::string header = "3 0 4 5 ";
    const std::string body = "(aaa)(bbb)";
    const Row rows[] = {
        {"first_beyond_data", "/Type /ObjStm /N 2 /First 999", header + body, false},
        {"n_larger_than_pairs", "/Type /ObjStm /N 50 /First 8", header + body, true},
        {"n_negative", "/Type /ObjStm /N -1 /First 8", header + body, false},
        {"no_first", "/Type /ObjStm /N 2", header + body, false},
        {"bad_flate", "/Type /ObjStm /N 2 /First 8 /Filter /FlateDecode", "not flate", false},
        {"unknown_filter", "/Type /ObjStm /N 2 /First 8 /Filter /Nope", header + body, false},
        {"offset_beyond_data", "/Type /ObjStm /N 2 /First 10", "3 0 4 500 " + body, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // pack() lists 3 and 4 in object stream 5; the stream is then
        // replaced by the damaged one.
        XrefStreamFile y;
        y.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
        y.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        y.pack(5, {{3, "(aaa)"}, {4, "(bbb)"}});
        y.add(5, "<< " + r.dict + " /Length " + std::to_string(r.data.size()) + " >>\nstream\n" +
                     r.data + "\nendstream");
        auto f = parse_expanded(y.build("/Root 1 0 R", 6));
        ASSERT_TRUE(f) << f.error().message();
        EXPECT_FALSE(f->recovered);
        EXPECT_EQ(f->document.find({3, 0}) != nullptr, r.three_found);
        if (!r.three_found) {
            EXPECT_FALSE(f->warnings.empty());
        }
        EXPECT_TRUE(f->document.catalog());
    }
}

TEST(ReadFile, ObjectStreamEntryWithWrongIndexIsFoundByNumber) {
    XrefStreamFile x;
    x.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    x.pack(5, {{2, "<< /Type /Pages /Kids [] /Count 0 >>"}, {3, "(three)"}});
    std::string file = x.build("/Root 1 0 R", 6);
    auto f = parse_file(bytes_of(file));
    ASSERT_TRUE(f);
    f->compressed[3].index = 0; // listed at the wrong index
    expand_object_streams(*f);
    EXPECT_EQ(*f->document.find({3, 0}), Object{String{"three"}});
}

TEST(FindStartxref, TakesTheLastOne) {
    EXPECT_EQ(find_startxref(bytes_of("startxref 10 startxref\n 20\n%%EOF")), 20u);
    EXPECT_EQ(find_startxref(bytes_of("startxref")), std::nullopt);
    EXPECT_EQ(find_startxref(bytes_of("nothing")), std::nullopt);
}

} // namespace
} // namespace quorvane::core::pdf
