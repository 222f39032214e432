#include "core/src/text_edit/writer/serialize.hpp"

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/layer.hpp"
#include "core/src/pdf/security.hpp"
#include "core/tests/pdf/writer_qpdf.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::writer {
namespace {

using namespace std::string_literals;
using pdf::Array;
using pdf::Dictionary;
using pdf::Name;
using pdf::Object;
using pdf::ObjectId;
using pdf::Stream;
using pdf::String;
using pdf::StringFormat;

Dictionary dict(std::vector<std::pair<std::string, Object>> entries) {
    Dictionary d;
    for (auto& [key, value] : entries) {
        d.set(key, std::move(value));
    }
    return d;
}

Array array(std::vector<Object> items) {
    Array a{};
    a.items = std::move(items);
    return a;
}

Stream stream_of(Dictionary d, std::string data) {
    Stream s{};
    s.dict = std::move(d);
    s.content = std::move(data);
    return s;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string text_of(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

struct TextCase {
    std::string_view name;
    Object object;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// The text of every kind of object, as the object syntax of edits fixes it.
std::vector<TextCase> text_cases() {
    return {
        {"null", Object{}, "null"},
        {"true", Object{true}, "true"},
        {"false", Object{false}, "false"},
        {"zero", Object{std::int64_t{0}}, "0"},
        {"negative_integer", Object{std::int64_t{-5}}, "-5"},
        {"largest_integer",
         Object{std::numeric_limits<std::int64_t>::max()},
         "9223372036854775807"},
        {"smallest_integer",
         Object{std::numeric_limits<std::int64_t>::min()},
         "-9223372036854775808"},
        {"real_integral", Object{3.0f}, "3"},
        {"real_half", Object{0.5f}, "0.5"},
        {"real_tenth", Object{0.1f}, "0.1"},
        {"real_large_fraction", Object{100000.5f}, "100000.5"},
        {"real_ten_billion", Object{1e10f}, "10000000000"},
        {"real_rounded_to_six", Object{1.2345678f}, "1.234568"},
        {"real_tiny", Object{1e-10f}, "0"},
        {"real_tiny_negative", Object{-1e-10f}, "0"},
        {"real_minus_tenth_of_micro", Object{-1e-7f}, "0"},
        {"real_negative_zero", Object{-0.0f}, "0"},
        {"real_nan", Object{std::nanf("")}, "0"},
        {"real_infinity", Object{std::numeric_limits<float>::infinity()}, "0"},
        {"real_negative", Object{-2.25f}, "-2.25"},
        {"name", Object{Name{"Type"}}, "/Type"},
        {"name_space", Object{Name{"A B"}}, "/A#20B"},
        {"name_hash", Object{Name{"a#b"}}, "/a#23b"},
        {"name_nul", Object{Name{"a\0b"s}}, "/a#00b"},
        {"name_utf8", Object{Name{"\xC3\xA9"}}, "/#C3#A9"},
        {"name_delimiters", Object{Name{"%()/<>[]{}"}}, "/#25#28#29#2F#3C#3E#5B#5D#7B#7D"},
        {"name_delete_and_tilde", Object{Name{"\x7F~"}}, "/#7F~"},
        {"name_empty", Object{Name{""}}, "/"},
        {"string_literal_as_hex", Object{String{"ab", StringFormat::Literal}}, "<6162>"},
        {"string_hex", Object{String{"\x01\xFE", StringFormat::Hexadecimal}}, "<01FE>"},
        {"string_empty", Object{String{"", StringFormat::Literal}}, "<>"},
        {"array",
         Object{array({Object{1}, Object{Name{"A"}}, Object{String{"A"}}})},
         "[1 /A <41>]"},
        {"array_empty", Object{Array{}}, "[]"},
        {"dictionary",
         Object{dict({{"Type", Object{Name{"Page"}}}, {"Count", Object{3}}})},
         "<</Type /Page /Count 3 >>"},
        {"dictionary_empty", Object{Dictionary{}}, "<<>>"},
        {"nested",
         Object{dict({{"A", Object{array({Object{dict({{"B", Object{1}}})}})}}})},
         "<</A [<</B 1 >>] >>"},
        {"reference", Object{ObjectId{12, 0}}, "12 0 R"},
        {"reference_high_generation", Object{ObjectId{7, 65535}}, "7 65535 R"},
        {"stream_length_corrected_in_place",
         Object{stream_of(dict({{"Length", Object{999}}, {"Type", Object{Name{"X"}}}}), "hello")},
         "<</Length 5 /Type /X >>\nstream\nhello\nendstream"},
        {"stream_length_added_last",
         Object{stream_of(dict({{"Type", Object{Name{"X"}}}}), "ab")},
         "<</Type /X /Length 2 >>\nstream\nab\nendstream"},
        {"stream_filter_and_data_kept",
         Object{stream_of(dict({{"Filter", Object{Name{"FlateDecode"}}}}), "x\xFF\0y"s)},
         "<</Filter /FlateDecode /Length 4 >>\nstream\nx\xFF\0y\nendstream"s},
    };
}

class ObjectText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ObjectText, IsFixed) {
    const TextCase& c = GetParam();
    std::string text = "kept ";
    write_pdf_object(text, c.object);
    EXPECT_EQ(text, "kept " + c.text) << "appends without touching what is there";
    std::vector<std::uint8_t> bytes;
    write_pdf_object(bytes, c.object);
    EXPECT_EQ(text_of(bytes), c.text) << "same bytes in a byte buffer";
}

INSTANTIATE_TEST_SUITE_P(Writer, ObjectText, ::testing::ValuesIn(text_cases()), [](const auto& p) {
    return std::string(p.param.name);
});

TEST(WritePdfObject, StreamObjectItselfIsNotChanged) {
    const Object stream{stream_of(dict({{"Length", Object{999}}}), "hello")};
    std::string text;
    write_pdf_object(text, stream);
    EXPECT_EQ(std::get<Stream>(stream.value).dict.get("Length")->as_integer().value_or(0), 999);
}

TEST(WritePdfDictionaryAndNames, DirectCalls) {
    std::string text;
    write_pdf_dictionary(text, dict({{"Size", Object{6}}, {"Root", Object{ObjectId{1, 0}}}}));
    EXPECT_EQ(text, "<</Size 6 /Root 1 0 R >>");
    std::string names;
    write_content_name(names, "F1");
    write_content_name(names, "Tavik Font");
    EXPECT_EQ(names, "/F1/Tavik#20Font");
}

// A file of exactly `size` bytes ending with the given tail.
std::vector<std::uint8_t> padded_file(std::size_t size, std::string_view tail) {
    std::string file(size - tail.size(), ' ');
    file += tail;
    return bytes_of(file);
}

TEST(BuildIncrementalUpdateSection, OneObjectSection) {
    const auto file = padded_file(1000, "startxref\n873\n%%EOF\n");
    const Dictionary trailer = dict({{"Size", Object{6}}, {"Root", Object{ObjectId{1, 0}}}});
    const std::vector<ChangedObject> objects = {{5, 0, Object{std::int64_t{42}}}};
    const auto section = writer::build_incremental_update_section(
        file, objects, IncrementalUpdateContext{.trailer = &trailer, .max_object_number = 5});
    ASSERT_TRUE(section.has_value());
    // "5 0 obj\n42\nendobj\n" is 18 bytes: the table starts at 1018.
    EXPECT_EQ(
        text_of(*section),
        "5 0 obj\n42\nendobj\nxref\n5 1\n0000001000 00000 n \n"
        "trailer\n<</Size 6 /Root 1 0 R /Prev 873 >>\nstartxref\n1018\n%%EOF\n");
}

TEST(BuildIncrementalUpdateSection, OrderSubsectionsAndDuplicates) {
    const auto file = padded_file(100, "startxref\n10\n%%EOF\r");
    const Dictionary trailer = dict({{"Size", Object{20}}});
    const std::vector<ChangedObject> objects = {
        {7, 1, Object{Name{"seven_one"}}},
        {3, 0, Object{Name{"three"}}},
        {4, 0, Object{Name{"four"}}},
        {9, 0, Object{Name{"nine"}}},
        {7, 0, Object{Name{"seven_zero"}}},
        {7, 0, Object{Name{"seven_again"}}},
    };
    const auto section = writer::build_incremental_update_section(
        file, objects, IncrementalUpdateContext{.trailer = &trailer, .max_object_number = 25});
    ASSERT_TRUE(section.has_value());
    const std::string text = text_of(*section);
    const std::string expected_objects = "\n3 0 obj\n/three\nendobj\n4 0 obj\n/four\nendobj\n"
                                         "7 0 obj\n/seven_zero\nendobj\n9 0 obj\n/nine\nendobj\n";
    ASSERT_EQ(text.substr(0, expected_objects.size()), expected_objects);
    EXPECT_EQ(
        text.substr(expected_objects.size()),
        "xref\n3 2\n0000000101 00000 n \n0000000123 00000 n \n7 1\n0000000144 00000 n \n"
        "9 1\n0000000171 00000 n \ntrailer\n<</Size 26 /Prev 10 >>\nstartxref\n" +
            std::to_string(100 + expected_objects.size()) + "\n%%EOF\n");
}

TEST(BuildIncrementalUpdateSection, EmptyListStillWritesTableAndTrailer) {
    const auto file = padded_file(50, "startxref\n9\n%%EOF\n");
    const Dictionary trailer = dict({{"Size", Object{30}}, {"Root", Object{ObjectId{1, 0}}}});
    const auto section = writer::build_incremental_update_section(
        file, {}, IncrementalUpdateContext{.trailer = &trailer, .max_object_number = 3});
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(
        text_of(*section),
        "xref\ntrailer\n<</Size 30 /Root 1 0 R /Prev 9 >>\nstartxref\n50\n%%EOF\n");
}

TEST(BuildIncrementalUpdateSection, TrailerOfCrossReferenceStreamKeepsOnlyItsEntries) {
    const auto file = padded_file(200, "startxref\n120\n%%EOF\n");
    const Dictionary trailer = dict({
        {"Type", Object{Name{"XRef"}}},
        {"Size", Object{1.5f}},
        {"W", Object{array({Object{1}, Object{2}, Object{1}})}},
        {"Index", Object{array({Object{0}, Object{9}})}},
        {"XRefStm", Object{77}},
        {"Root", Object{ObjectId{1, 0}}},
        {"Info", Object{ObjectId{2, 0}}},
        {"ID", Object{array({Object{String{"a"}}, Object{String{"b"}}})}},
        {"Filter", Object{Name{"FlateDecode"}}},
        {"Private", Object{true}},
    });
    const auto section = writer::build_incremental_update_section(
        file, {}, IncrementalUpdateContext{.trailer = &trailer, .max_object_number = 8});
    ASSERT_TRUE(section.has_value());
    EXPECT_NE(
        text_of(*section).find(
            "trailer\n<</Size 9 /Root 1 0 R /Info 2 0 R /ID [<61> <62>] /Prev 120 >>\n"),
        std::string::npos)
        << text_of(*section);
}

struct ErrorCase {
    std::string_view name;
    std::vector<std::uint8_t> file;
    bool encrypted;
    std::string text;
};

TEST(BuildIncrementalUpdateSection, FailuresAreDamagedStructureInFrench) {
    pdf::DocumentEncryption encryption;
    encryption.v = 4;
    encryption.r = 4;
    const Dictionary direct_encrypt = dict({{"Encrypt", Object{Dictionary{}}}});
    const std::vector<ErrorCase> cases = {
        {"no_startxref",
         bytes_of("%PDF-1.7\n"),
         false,
         "table des références croisées introuvable"},
        {"negative_offset",
         bytes_of("startxref\n-1\n%%EOF\n"),
         false,
         "table des références croisées introuvable"},
        {"offset_past_file",
         bytes_of("startxref\n900\n%%EOF\n"),
         false,
         "table des références croisées introuvable"},
        {"empty_file", {}, false, "table des références croisées introuvable"},
        {"direct_encrypt_dictionary",
         bytes_of("startxref\n1\n%%EOF\n"),
         true,
         "dictionnaire /Encrypt introuvable"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const IncrementalUpdateContext context{
            .trailer = &direct_encrypt, .encryption = c.encrypted ? &encryption : nullptr};
        const auto section = writer::build_incremental_update_section(c.file, {}, context);
        ASSERT_FALSE(section.has_value());
        EXPECT_TRUE(section.error().is<error::DamagedStructure>());
        EXPECT_EQ(
            error::to_string(section.error()),
            "structure du document endommagée ou non prise en charge : " + c.text);
        const auto appended = writer::append_incremental_update(c.file, {}, context);
        ASSERT_FALSE(appended.has_value());
        EXPECT_EQ(error::to_string(appended.error()), error::to_string(section.error()));
    }
}

TEST(BuildIncrementalUpdateSection, EncryptionFailureNamesTheHandlersError) {
    pdf::DocumentEncryption encryption;
    encryption.v = 4;
    encryption.r = 4;
    encryption.crypt_filters = {{"StdCF", pdf::CryptMethod::Unknown}};
    encryption.stream_filter = "StdCF";
    encryption.string_filter = "StdCF";
    encryption.encrypt_dict_id = ObjectId{9, 0};
    const auto file = bytes_of("startxref\n0\n%%EOF\n");
    const std::vector<ChangedObject> objects = {{3, 0, Object{String{"secret"}}}};
    const auto section = writer::build_incremental_update_section(
        file, objects, IncrementalUpdateContext{.encryption = &encryption, .max_object_number = 9});
    ASSERT_FALSE(section.has_value());
    const std::string text = error::to_string(section.error());
    EXPECT_TRUE(text.starts_with(
        "structure du document endommagée ou non prise en charge : chiffrement : encryption error"))
        << text;
}

TEST(LocateStartxrefOffset, ReadsTheLastKeywordNearTheEnd) {
    EXPECT_EQ(
        locate_startxref_offset(bytes_of("xxxx startxref\r\n  123\n%%EOF" + std::string(200, ' '))),
        123u);
    EXPECT_EQ(
        locate_startxref_offset(bytes_of("startxref 5 startxref 7" + std::string(10, ' '))), 7u);
    EXPECT_FALSE(locate_startxref_offset(bytes_of("startxref\n-1\n")).has_value());
    EXPECT_FALSE(locate_startxref_offset(bytes_of("startxref\0 1\n"s)).has_value())
        << "NUL is not skipped";
    std::string far = "startxref\n5\n" + std::string(65536, ' ');
    EXPECT_FALSE(locate_startxref_offset(bytes_of(far)).has_value());
    far.pop_back();
    far.pop_back();
    EXPECT_FALSE(locate_startxref_offset(bytes_of(far)).has_value()) << "keyword cut by the window";
}

// ---- qpdf reads what is appended -------------------------------------------------------------

std::string builder_file() {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", "0 0 1 rg 10 10 50 50 re f");
    b.add(5, "<< /Title (Quorvane) >>");
    return b.build("<< /Root 1 0 R /Info 5 0 R /ID [<00112233445566778899AABBCCDDEEFF> "
                   "<00112233445566778899AABBCCDDEEFF>] >>");
}

using quorvane::testing::QpdfCipher;

// The builder's file rewritten by qpdf, so the encryption (and the object
// streams) come from an independent writer.
std::vector<std::uint8_t> rewritten_by_qpdf(QpdfCipher cipher, bool object_streams) {
    using quorvane::testing::QpdfObjectStreams;
    return quorvane::testing::qpdf_rewrite_bytes(
        builder_file(),
        {.cipher = cipher,
         .object_streams =
             object_streams ? QpdfObjectStreams::Generate : QpdfObjectStreams::Preserve,
         .static_id = true});
}

struct QpdfCase {
    std::string_view name;
    QpdfCipher protection;
    bool object_streams;
};

TEST(AppendIncrementalUpdate, SectionsAreReadByQpdfWithoutWarnings) {
    const QpdfCase cases[] = {
        {"builder_plain", QpdfCipher::None, false},
        {"qpdf_object_streams", QpdfCipher::None, true},
        {"rc4_r3", QpdfCipher::Rc4Revision3, false},
        {"aes_r4", QpdfCipher::Aes128, false},
        {"aes_r6", QpdfCipher::Aes256, false},
        {"aes_r6_object_streams", QpdfCipher::Aes256, true},
    };
    for (const QpdfCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> file =
            c.protection == QpdfCipher::None && !c.object_streams
                ? bytes_of(builder_file())
                : rewritten_by_qpdf(c.protection, c.object_streams);
        const bool encrypted = c.protection != QpdfCipher::None;
        auto loaded = pdf::layer_parse(
            file, encrypted ? std::optional<std::string_view>("user") : std::nullopt);
        ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
        ASSERT_EQ(loaded->encryption.has_value(), encrypted);

        // A changed page (rotated) and a new stream with a string, as an edit writes them.
        const auto& document = loaded->document;
        // qpdf renumbers what it rewrites: find the page through the page tree.
        auto catalog = document.catalog();
        ASSERT_TRUE(catalog.has_value());
        auto pages =
            document.get_dictionary((*catalog)->get("Pages")->as_reference().value_or(ObjectId{}));
        ASSERT_TRUE(pages.has_value());
        const auto* kids = std::get_if<Array>(&(*pages)->get("Kids")->value);
        ASSERT_NE(kids, nullptr);
        const ObjectId page_id = kids->items.at(0).as_reference().value_or(ObjectId{});
        auto page = document.get_dictionary(page_id);
        ASSERT_TRUE(page.has_value());
        Dictionary rotated = **page;
        rotated.set("Rotate", Object{90});
        rotated.set("TavikNote", Object{String{"page édité", StringFormat::Literal}});
        const std::uint32_t new_number = document.max_id + 1;
        Dictionary stream_dict = dict(
            {{"Type", Object{Name{"XObject"}}},
             {"Subtype", Object{Name{"Form"}}},
             {"BBox", Object{array({Object{0}, Object{0}, Object{1}, Object{1}})}}});
        const std::vector<ChangedObject> objects = {
            {new_number, 0, Object{Stream::with_content(std::move(stream_dict), "0 0 1 1 re f")}},
            {page_id.number, page_id.generation, Object{std::move(rotated)}},
        };
        const IncrementalUpdateContext context{
            .trailer = &document.trailer,
            .encryption = loaded->encryption ? &*loaded->encryption : nullptr,
            .max_object_number = new_number,
        };
        auto updated = writer::append_incremental_update(file, objects, context);
        ASSERT_TRUE(updated.has_value()) << error::to_string(updated.error());
        ASSERT_EQ(
            std::vector<std::uint8_t>(
                updated->begin(), updated->begin() + static_cast<std::ptrdiff_t>(file.size())),
            file);

        pdf::testing::QpdfRead read =
            pdf::testing::read_with_qpdf(*updated, encrypted ? "user" : nullptr);
        ASSERT_TRUE(read.qpdf) << read.error;
        EXPECT_EQ(read.warnings, std::vector<std::string>{});
        QPDFObjectHandle qpdf_page =
            read.qpdf->getRoot().getKey("/Pages").getKey("/Kids").getArrayItem(0);
        EXPECT_EQ(
            qpdf_page.getObjGen(),
            QPDFObjGen(static_cast<int>(page_id.number), page_id.generation));
        EXPECT_EQ(qpdf_page.getKey("/Rotate").getIntValue(), 90);
        EXPECT_EQ(qpdf_page.getKey("/TavikNote").getStringValue(), "page édité");
        QPDFObjectHandle form = read.qpdf->getObject(static_cast<int>(new_number), 0);
        ASSERT_TRUE(form.isStream());
        const auto data = form.getRawStreamData();
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()),
            "0 0 1 1 re f");
        EXPECT_EQ(read.qpdf->getTrailer().getKey("/Size").getIntValue(), new_number + 1);
        // Objects the section did not touch still read through the earlier sections.
        EXPECT_EQ(
            read.qpdf->getTrailer().getKey("/Info").getKey("/Title").getStringValue(), "Quorvane");

        // And the object layer reads the same file back.
        auto reread = pdf::layer_parse(
            *updated, encrypted ? std::optional<std::string_view>("user") : std::nullopt);
        ASSERT_TRUE(reread.has_value()) << reread.error().message();
        auto reread_page = reread->document.get_dictionary(page_id);
        ASSERT_TRUE(reread_page.has_value());
        EXPECT_EQ((*reread_page)->get("Rotate")->as_integer().value_or(0), 90);
    }
}

} // namespace
} // namespace quorvane::core::text_edit::writer
