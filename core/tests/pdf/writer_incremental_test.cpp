#include "core/src/pdf/writer_incremental.hpp"

#include "core/src/pdf/writer_full.hpp"
#include "core/tests/pdf/writer_qpdf.hpp"
#include "core/tests/pdf/writer_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using testing::dict;
using testing::literal;
using testing::name;
using testing::reference;
using testing::text_of;

std::vector<std::uint8_t> byte_vector_of(std::string_view text) {
    return {text.begin(), text.end()};
}

// A file of exactly `size` bytes whose last "startxref" names `offset`.
std::vector<std::uint8_t> padded_file(std::size_t size, std::string_view tail) {
    std::string file(size - tail.size(), ' ');
    file += tail;
    return byte_vector_of(file);
}

std::string section(
    std::span<const std::uint8_t> file,
    std::vector<ChangedObject> objects,
    const IncrementalUpdateContext& context) {
    auto r = build_incremental_update_section(file, objects, context);
    EXPECT_TRUE(r) << r.error().message();
    return r ? text_of(*r) : std::string{};
}

TEST(BuildIncrementalUpdateSection, OneObjectExactBytes) {
    const auto file = padded_file(1000, "startxref\n873\n%%EOF\n");
    const Dictionary trailer = dict({{"Size", Object{6}}, {"Root", reference(1)}});
    const IncrementalUpdateContext context{.trailer = &trailer, .max_object_number = 5};
    // The object takes 32 bytes, so the table starts at 1032.
    EXPECT_EQ(
        section(file, {{5, 0, Object{dict({{"Type", name("Page")}})}}}, context),
        "5 0 obj\n<</Type /Page >>\nendobj\n"
        "xref\n5 1\n0000001000 00000 n \n"
        "trailer\n<</Size 6 /Root 1 0 R /Prev 873 >>\nstartxref\n1032\n%%EOF\n");
}

TEST(BuildIncrementalUpdateSection, LineFeedBeforeFirstObject) {
    struct Case {
        std::string_view name;
        std::string_view tail;
        bool line_feed;
    };
    const Case cases[] = {
        {"ends_with_lf", "startxref\n5\n%%EOF\n", false},
        {"ends_with_cr", "startxref\n5\n%%EOF\r", true},
        {"ends_with_eof", "startxref\n5\n%%EOF", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = padded_file(100, c.tail);
        const IncrementalUpdateContext context{.max_object_number = 1};
        const std::string out = section(file, {{1, 0, Object{true}}}, context);
        const std::string offset = c.line_feed ? "0000000101" : "0000000100";
        EXPECT_EQ(out.starts_with("\n1 0 obj\n"), c.line_feed);
        EXPECT_NE(out.find("1 1\n" + offset + " 00000 n \n"), std::string::npos);
    }
}

TEST(BuildIncrementalUpdateSection, SortsAndSplitsIntoSubsections) {
    const auto file = padded_file(500, "startxref\n10\n%%EOF\n");
    const IncrementalUpdateContext context{.max_object_number = 9};
    const std::string out = section(
        file,
        {{7, 0, literal("seven")},
         {3, 0, literal("three")},
         {4, 0, literal("four")},
         {9, 0, literal("nine")}},
        context);
    const std::size_t at3 = out.find("3 0 obj\n<7468726565>");
    const std::size_t at4 = out.find("4 0 obj\n<666F7572>");
    const std::size_t at7 = out.find("7 0 obj\n<736576656E>");
    const std::size_t at9 = out.find("9 0 obj\n<6E696E65>");
    ASSERT_NE(at3, std::string::npos);
    EXPECT_EQ(at3, 0U);
    EXPECT_LT(at3, at4);
    EXPECT_LT(at4, at7);
    EXPECT_LT(at7, at9);
    const auto entry = [](std::size_t at) { return fmt::format("{:010} 00000 n \n", 500 + at); };
    EXPECT_NE(
        out.find(
            "xref\n3 2\n" + entry(at3) + entry(at4) + "7 1\n" + entry(at7) + "9 1\n" + entry(at9) +
            "trailer\n"),
        std::string::npos);
}

TEST(BuildIncrementalUpdateSection, EachNumberOnceWithLowestGeneration) {
    const auto file = padded_file(100, "startxref\n1\n%%EOF\n");
    const IncrementalUpdateContext context{.max_object_number = 7};
    {
        const std::string out =
            section(file, {{7, 1, literal("one")}, {7, 0, literal("zero")}}, context);
        EXPECT_NE(out.find("7 0 obj\n<7A65726F>"), std::string::npos);
        EXPECT_EQ(out.find("7 1 obj"), std::string::npos);
        EXPECT_NE(out.find("xref\n7 1\n0000000100 00000 n \ntrailer"), std::string::npos);
    }
    {
        const std::string out =
            section(file, {{7, 0, literal("first")}, {7, 0, literal("second")}}, context);
        EXPECT_NE(out.find("7 0 obj\n<6669727374>"), std::string::npos);
        EXPECT_EQ(out.find("7365636F6E64"), std::string::npos);
    }
}

TEST(BuildIncrementalUpdateSection, TrailerSize) {
    struct Case {
        std::string_view name;
        Object old_size;
        std::uint32_t max_object_number;
        std::string_view size_text;
    };
    const Case cases[] = {
        {"grows_to_highest_plus_one", Object{20}, 25, "/Size 26 "},
        {"kept_when_larger", Object{30}, 25, "/Size 30 "},
        {"real_counts_as_absent", Object{40.0f}, 25, "/Size 26 "},
        {"missing", Object{}, 0, "/Size 1 "},
    };
    const auto file = padded_file(100, "startxref\n1\n%%EOF\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary trailer;
        if (!c.old_size.is_null()) {
            trailer.set("Size", c.old_size);
        }
        const IncrementalUpdateContext context{
            .trailer = &trailer, .max_object_number = c.max_object_number};
        EXPECT_NE(
            section(file, {}, context).find("trailer\n<<" + std::string(c.size_text)),
            std::string::npos);
    }
}

TEST(BuildIncrementalUpdateSection, TrailerOfXrefStreamFileKeepsOnlyItsEntries) {
    const auto file = padded_file(300, "startxref\n120\n%%EOF");
    const Dictionary trailer = dict(
        {{"Type", name("XRef")},
         {"Size", Object{9}},
         {"W", Object{Array{{Object{1}, Object{2}, Object{1}}}}},
         {"Index", Object{Array{{Object{0}, Object{9}}}}},
         {"Info", reference(2)},
         {"ID", Object{Array{{literal("a"), literal("b")}}}},
         {"Root", reference(1)},
         {"XRefStm", Object{77}},
         {"Filter", name("FlateDecode")},
         {"DecodeParms", Object{dict({{"Columns", Object{4}}})}},
         {"Length", Object{40}},
         {"Private", Object{true}},
         {"Prev", Object{10}}});
    const IncrementalUpdateContext context{.trailer = &trailer, .max_object_number = 8};
    const std::string out = section(file, {}, context);
    EXPECT_EQ(
        out,
        "\nxref\ntrailer\n<</Size 9 /Root 1 0 R /Info 2 0 R /ID [<61> <62>] /Prev 120 >>"
        "\nstartxref\n301\n%%EOF\n");
}

TEST(BuildIncrementalUpdateSection, EncryptEntry) {
    const auto file = padded_file(200, "startxref\n1\n%%EOF\n");
    DocumentEncryption with_id = testing::rc4_protection("id");
    with_id.encrypt_dict_id = ObjectId{12, 0};
    const DocumentEncryption without_id = testing::rc4_protection("id");
    const Dictionary by_reference = dict({{"Encrypt", reference(30)}});
    const Dictionary direct = dict({{"Encrypt", Object{dict({{"Filter", name("Standard")}})}}});
    const Dictionary none;

    struct Case {
        std::string_view name;
        const DocumentEncryption* encryption;
        const Dictionary* trailer;
        std::string_view expected; // the trailer's /Encrypt text, or "" for the error
    };
    const Case cases[] = {
        {"id_from_state", &with_id, &by_reference, "/Encrypt 12 0 R "},
        {"reference_from_trailer", &without_id, &by_reference, "/Encrypt 30 0 R "},
        {"direct_dictionary", &without_id, &direct, ""},
        {"missing", &without_id, &none, ""},
        {"not_encrypted", nullptr, &by_reference, "<</Size 1 /Prev 1 >>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IncrementalUpdateContext context{.trailer = c.trailer, .encryption = c.encryption};
        auto r = build_incremental_update_section(file, {}, context);
        if (c.expected.empty()) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().kind, IncrementalError::Kind::MissingEncryptReference);
        } else {
            ASSERT_TRUE(r) << r.error().message();
            EXPECT_NE(text_of(*r).find(c.expected), std::string::npos);
        }
    }
}

TEST(BuildIncrementalUpdateSection, EncryptionFailureCarriesHandlerError) {
    const auto file = padded_file(200, "startxref\n1\n%%EOF\n");
    DocumentEncryption broken = testing::aes128_protection("id");
    broken.crypt_filters["StdCF"] = CryptMethod::Unknown;
    const IncrementalUpdateContext context{.encryption = &broken, .max_object_number = 3};
    const std::vector<ChangedObject> objects = {{3, 0, literal("secret")}};
    auto r = build_incremental_update_section(file, objects, context);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, IncrementalError::Kind::Encryption);
    EXPECT_EQ(r.error().message(), r.error().cause.message());
    EXPECT_FALSE(r.error().cause.message().empty());
}

TEST(BuildIncrementalUpdateSection, MissingStartxrefFails) {
    const IncrementalUpdateContext context{};
    for (const std::string_view file : {"", "%PDF-1.7\n%%EOF\n", "startxref\n-1\n"}) {
        auto r = build_incremental_update_section(byte_vector_of(file), {}, context);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, IncrementalError::Kind::MissingStartxref);
    }
}

TEST(LocateStartxrefOffset, Cases) {
    struct Case {
        std::string_view name;
        std::string file;
        std::optional<std::uint64_t> offset;
    };
    const std::string far = "startxref\n5\n" + std::string(65'536, ' ');
    const std::string near = "startxref\n5\n" + std::string(65'536 - 12, ' ');
    const std::string padding(200, ' ');
    const Case cases[] = {
        {"plain", padding + "startxref\n123\n%%EOF\n", 123},
        {"cr_lf_spaces", padding + "startxref\r\n  123\n%%EOF", 123},
        {"tab_form_feed", padding + "startxref\t\f7", 7},
        {"nul_not_skipped", padding + std::string("startxref\0 7", 12), std::nullopt},
        {"negative", padding + "startxref\n-1\n%%EOF", std::nullopt},
        {"no_digits", padding + "startxref\n%%EOF", std::nullopt},
        {"at_end", padding + "startxref", std::nullopt},
        {"equal_to_length", std::string(10, ' ') + "startxref 22", std::nullopt},
        {"below_length", std::string(10, ' ') + "startxref 21", 21},
        {"overflow", padding + "startxref 99999999999999999999999", std::nullopt},
        {"later_keyword_wins", padding + "startxref 10\nstartxref 20\n", 20},
        {"keyword_beyond_64k", far, std::nullopt},
        {"keyword_at_64k_boundary", near, 5},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(locate_startxref_offset(byte_vector_of(c.file)), c.offset);
    }
}

TEST(SortChangedObjects, StableByNumberThenGeneration) {
    const std::vector<ChangedObject> objects = {
        {5, 1, literal("a")}, {2, 0, literal("b")}, {5, 0, literal("c")}, {5, 1, literal("d")}};
    std::vector<const ChangedObject*> order;
    for (const ChangedObject& o : objects) {
        order.push_back(&o);
    }
    sort_changed_objects(order);
    const std::vector<const ChangedObject*> expected = {
        &objects[1], &objects[2], &objects[0], &objects[3]};
    EXPECT_EQ(order, expected);
}

TEST(AppendIncrementalUpdate, KeepsFileAndAppendsSection) {
    const auto file = padded_file(100, "startxref\n1\n%%EOF\n");
    const IncrementalUpdateContext context{.max_object_number = 2};
    const std::vector<ChangedObject> objects = {{2, 0, Object{7}}};
    auto whole = append_incremental_update(file, objects, context);
    auto alone = build_incremental_update_section(file, objects, context);
    ASSERT_TRUE(whole && alone);
    std::vector<std::uint8_t> expected = file;
    expected.insert(expected.end(), alone->begin(), alone->end());
    EXPECT_EQ(*whole, expected);

    auto failed = append_incremental_update(byte_vector_of("no keyword"), objects, context);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, IncrementalError::Kind::MissingStartxref);
}

// The changes qpdf must see after the update: a new Producer, a new object
// reached from the catalog, and a replaced content stream.
std::vector<ChangedObject> edits() {
    return {
        {6, 0, Object{dict({{"Producer", literal("edited (twice)")}})}},
        {1,
         0,
         Object{
             dict({{"Type", name("Catalog")}, {"Pages", reference(2)}, {"Extra", reference(11)}})}},
        {11, 0, Object{dict({{"Note", Object{String{"new\xFF", StringFormat::Hexadecimal}}}})}},
        {5, 0, Object{Stream{Dictionary{}, "1 0 0 rg 0 0 10 10 re f", true}}},
    };
}

void expect_edits_seen(QPDF& qpdf) {
    for (const ChangedObject& change : edits()) {
        SCOPED_TRACE(change.number);
        EXPECT_EQ(
            testing::from_qpdf(qpdf.getObject(static_cast<int>(change.number), 0)),
            testing::canonical(change.value));
    }
}

TEST(AppendIncrementalUpdate, QpdfReadsUpdateOfEachFileForm) {
    // A classic file made by the test builder, and our own writes with a table
    // and with a cross-reference stream (the section's table then names the
    // stream through /Prev).
    quorvane::testing::PdfBuilder builder;
    builder.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    builder.add(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    builder.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 5 0 R >>");
    builder.add_stream(5, "<< >>", "0 0 1 rg");
    builder.add(6, "<< /Producer (builder) >>");
    const std::string built = builder.build("<< /Root 1 0 R /Info 6 0 R >>");
    const Dictionary built_trailer =
        dict({{"Size", Object{7}}, {"Root", reference(1)}, {"Info", reference(6)}});

    struct Case {
        std::string_view name;
        std::vector<std::uint8_t> file;
        Dictionary trailer;
    };
    std::vector<Case> cases;
    cases.push_back({"builder_table", byte_vector_of(built), built_trailer});
    for (const XrefForm form : {XrefForm::Table, XrefForm::Stream}) {
        const Document doc = testing::varied_document(form);
        auto written = write_document_bytes(doc, nullptr);
        ASSERT_TRUE(written);
        cases.push_back(
            {form == XrefForm::Table ? "our_table" : "our_stream", *written, doc.trailer});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IncrementalUpdateContext context{.trailer = &c.trailer, .max_object_number = 11};
        auto updated = append_incremental_update(c.file, edits(), context);
        ASSERT_TRUE(updated) << updated.error().message();
        testing::QpdfRead read = testing::read_with_qpdf(*updated);
        ASSERT_TRUE(read.qpdf) << read.error;
        EXPECT_EQ(read.warnings, std::vector<std::string>{});
        expect_edits_seen(*read.qpdf);
        EXPECT_EQ(read.qpdf->getTrailer().getKey("/Size").getIntValue(), 12);
    }
}

TEST(AppendIncrementalUpdate, EncryptedSectionsReadByQpdf) {
    const Document doc = testing::varied_document(XrefForm::Table);
    for (auto [label, encryption] : testing::all_protections(testing::first_id_of(doc))) {
        SCOPED_TRACE(label);
        encryption.encrypt_dict_id = ObjectId{10, 0};
        auto file = write_document_bytes(doc, &encryption);
        ASSERT_TRUE(file) << file.error().message();
        Dictionary trailer = doc.trailer;
        trailer.set("Size", Object{11});
        const IncrementalUpdateContext context{
            .trailer = &trailer, .encryption = &encryption, .max_object_number = 11};
        auto updated = append_incremental_update(*file, edits(), context);
        ASSERT_TRUE(updated) << updated.error().message();
        const std::string section_text(
            updated->begin() + static_cast<std::ptrdiff_t>(file->size()), updated->end());
        EXPECT_EQ(section_text.find("1 0 0 rg"), std::string::npos);
        EXPECT_NE(section_text.find("/Encrypt 10 0 R /Prev "), std::string::npos);

        testing::QpdfRead read = testing::read_with_qpdf(*updated, "user");
        ASSERT_TRUE(read.qpdf) << read.error;
        EXPECT_EQ(read.warnings, std::vector<std::string>{});
        expect_edits_seen(*read.qpdf);
        // Objects the section did not touch still decrypt under the old section.
        EXPECT_EQ(
            testing::from_qpdf(read.qpdf->getObject(9, 3)), testing::literal("generation three"));
    }
}

} // namespace
} // namespace quorvane::core::pdf
