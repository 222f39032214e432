#include "core/src/pdf/writer_full.hpp"

#include "core/tests/pdf/writer_qpdf.hpp"
#include "core/tests/pdf/writer_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using namespace std::string_literals;

using testing::dict;
using testing::name;
using testing::reference;

// Catalog, an empty page tree and one integer object: small enough to spell
// out the whole file.
Document three_objects(XrefForm form) {
    Document doc;
    doc.version = "1.7";
    doc.binary_mark = "\xE2\xE3\xCF\xD3";
    doc.xref_form = form;
    doc.set_object({1, 0}, Object{dict({{"Type", name("Catalog")}, {"Pages", reference(2)}})});
    doc.set_object(
        {2, 0},
        Object{dict({{"Type", name("Pages")}, {"Kids", Object{Array{}}}, {"Count", Object{0}}})});
    doc.set_object({3, 0}, Object{42});
    doc.trailer.set("Root", reference(1));
    return doc;
}

std::string written(const Document& doc) {
    VectorSink sink;
    auto r = write_object_level_document(doc, sink);
    EXPECT_TRUE(r) << r.error().message();
    return {sink.bytes.begin(), sink.bytes.end()};
}

// Offsets: the header lines take 15 bytes, object 1 48 bytes, object 2 51,
// object 3 20, so the objects start at 15, 63, 114 and the xref at 134.
const std::string three_objects_body = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"
                                       "1 0 obj\n<</Type /Catalog /Pages 2 0 R >>\nendobj\n"
                                       "2 0 obj\n<</Type /Pages /Kids [] /Count 0 >>\nendobj\n"
                                       "3 0 obj\n 42 \nendobj\n";

TEST(WriteObjectLevelDocument, ClassicTableExactBytes) {
    const std::string expected = three_objects_body + "xref\n"
                                                      "0 4\n"
                                                      "0000000000 65535 f \n"
                                                      "0000000015 00000 n \n"
                                                      "0000000063 00000 n \n"
                                                      "0000000114 00000 n \n"
                                                      "trailer\n"
                                                      "<</Root 1 0 R /Size 4 >>"
                                                      "\nstartxref\n134\n%%EOF";
    EXPECT_EQ(written(three_objects(XrefForm::Table)), expected);
}

TEST(WriteObjectLevelDocument, XrefStreamExactBytes) {
    // Entries of 7 bytes: type, 4-byte offset, 2-byte generation; the stream
    // itself is object 4 at offset 134 (0x86).
    const std::string entries = "\x00\x00\x00\x00\x00\xFF\xFF"s + "\x01\x00\x00\x00\x0F\x00\x00"s +
                                "\x01\x00\x00\x00\x3F\x00\x00"s + "\x01\x00\x00\x00\x72\x00\x00"s +
                                "\x01\x00\x00\x00\x86\x00\x00"s;
    const std::string expected =
        three_objects_body +
        "4 0 obj\n<</Root 1 0 R /Type /XRef /Size 5 /W [1 4 2] /Index [0 5] /Length 35 >>"
        "\nstream\n" +
        entries +
        "\nendstream \nendobj\n"
        "\nstartxref\n134\n%%EOF";
    EXPECT_EQ(written(three_objects(XrefForm::Stream)), expected);
}

TEST(WriteObjectLevelDocument, FramesEachKindOfObject) {
    struct Case {
        std::string_view name;
        Object object;
        std::string_view body; // between "1 0 obj\n" and "\nendobj\n"
    };
    const Case cases[] = {
        {"null", Object{}, " null "},
        {"boolean", Object{false}, " false "},
        {"integer", Object{-7}, " -7 "},
        {"real", Object{1.5f}, " 1.5 "},
        {"reference", reference(9), " 9 0 R "},
        {"name", name("N"), "/N "},
        {"string", Object{String{"s", StringFormat::Literal}}, "(s)"},
        {"hex_string", Object{String{"s", StringFormat::Hexadecimal}}, "<73>"},
        {"array", Object{Array{{Object{1}}}}, "[1]"},
        {"dictionary", Object{dict({{"A", Object{1}}})}, "<</A 1 >>"},
        {"stream",
         Object{Stream{Dictionary{}, "q", true}},
         "<</Length 1 >>\nstream\nq\nendstream "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        doc.binary_mark = "";
        doc.set_object({1, 0}, c.object);
        const std::string out = written(doc);
        const std::string object_text = "1 0 obj\n" + std::string(c.body) + "\nendobj\n";
        EXPECT_EQ(out.substr(0, 11), "%PDF-1.7\n%\n");
        EXPECT_EQ(out.substr(11, object_text.size()), object_text);
        EXPECT_EQ(
            out.substr(11 + object_text.size()),
            "xref\n0 2\n0000000000 65535 f \n0000000011 00000 n \ntrailer\n<</Size 2 >>"
            "\nstartxref\n" +
                std::to_string(11 + object_text.size()) + "\n%%EOF");
    }
}

TEST(WriteObjectLevelDocument, LeavesOutLayoutObjectsAndSplitsSubsections) {
    Document doc = three_objects(XrefForm::Table);
    doc.set_object({4, 0}, Object{Stream{dict({{"Type", name("ObjStm")}}), "", true}});
    doc.set_object({5, 0}, Object{dict({{"Linearized", Object{1}}, {"Type", name("Linearized")}})});
    doc.set_object({6, 0}, Object{Stream{dict({{"Type", name("XRef")}}), "", true}});
    doc.set_object({7, 0}, Object{dict({{"Type", Object{String{"ObjStm"}}}})}); // not a name: kept
    // Numbers reserved above the last object are not claimed by /Size.
    doc.max_id = 9;
    const std::string out = written(doc);
    EXPECT_EQ(out.find("ObjStm >>"), std::string::npos);
    EXPECT_EQ(out.find("/Linearized"), std::string::npos);
    EXPECT_EQ(out.find("/XRef"), std::string::npos);
    const std::string object7 = "7 0 obj\n<</Type (ObjStm) >>\nendobj\n";
    const std::size_t at7 = out.find(object7);
    ASSERT_NE(at7, std::string::npos);
    const std::size_t xref = at7 + object7.size();
    const std::string entry7 = "0000000" + std::to_string(at7) + " 00000 n \n";
    ASSERT_EQ(entry7.size(), 20U);
    EXPECT_EQ(
        out.substr(xref),
        "xref\n0 4\n0000000000 65535 f \n0000000015 00000 n \n0000000063 00000 n \n"
        "0000000114 00000 n \n7 1\n" +
            entry7 + "trailer\n<</Root 1 0 R /Size 8 >>\nstartxref\n" + std::to_string(xref) +
            "\n%%EOF");
}

TEST(WriteObjectLevelDocument, BinaryMark) {
    struct Case {
        std::string_view name;
        std::string mark;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"lowest_high_byte", "\x80", true},
        {"all_high", "\xFF\xFE\x80", true},
        {"ascii", "abc", false},
        {"one_low_byte", "\xFF\x7F", false},
        {"nul", "\xE2\0"s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = three_objects(XrefForm::Table);
        doc.binary_mark = c.mark;
        VectorSink sink;
        auto r = write_object_level_document(doc, sink);
        const std::string out(sink.bytes.begin(), sink.bytes.end());
        if (c.valid) {
            ASSERT_TRUE(r) << r.error().message();
            EXPECT_EQ(out.substr(9, c.mark.size() + 2), "%" + c.mark + "\n");
        } else {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().message(), "Invalid binary mark");
            EXPECT_EQ(out, "%PDF-1.7\n");
        }
    }
}

// Fails the write at `fail_at` (counting from 0) with its own error.
class FailingSink final : public ByteSink {
public:
    explicit FailingSink(int fail_at)
        : fail_at_(fail_at) {}
    std::expected<void, ObjectError> write(std::span<const std::uint8_t> bytes) override {
        if (calls_++ == fail_at_) {
            return std::unexpected(ObjectError::write("disk full"));
        }
        received += bytes.size();
        return {};
    }
    std::size_t received = 0;

private:
    int fail_at_;
    int calls_ = 0;
};

TEST(WriteObjectLevelDocument, StopsAtFirstFailingSinkWrite) {
    // Streams of 3 MiB make the writer hand several blocks to the sink.
    Document doc = three_objects(XrefForm::Table);
    doc.set_object({4, 0}, Object{Stream{Dictionary{}, std::string(3U << 20, 'a'), true}});
    doc.set_object({5, 0}, Object{Stream{Dictionary{}, std::string(3U << 20, 'b'), true}});
    for (const int fail_at : {0, 1}) {
        SCOPED_TRACE(fail_at);
        FailingSink sink(fail_at);
        auto r = write_object_level_document(doc, sink);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), ObjectError::write("disk full"));
        EXPECT_LT(sink.received, 6U << 20);
    }
}

TEST(WriteObjectLevelDocument, TrailerLosesOffsetsIntoTheOldFile) {
    Document doc = three_objects(XrefForm::Table);
    doc.trailer = dict(
        {{"Size", Object{99}},
         {"Root", reference(1)},
         {"Prev", Object{1234}},
         {"XRefStm", Object{567}},
         {"ID", Object{Array{{Object{String{"a"}}, Object{String{"b"}}}}}}});
    const std::string out = written(doc);
    EXPECT_NE(
        out.find("trailer\n<</Size 4 /Root 1 0 R /ID [(a) (b)] >>\nstartxref"), std::string::npos);

    doc.xref_form = XrefForm::Stream;
    doc.trailer.set("Filter", name("FlateDecode"));
    doc.trailer.set("DecodeParms", Object{dict({{"Predictor", Object{12}}})});
    doc.trailer.set("W", Object{Array{{Object{1}, Object{2}, Object{1}}}});
    const std::string streamed = written(doc);
    EXPECT_NE(
        streamed.find("4 0 obj\n<</Size 5 /Root 1 0 R /ID [(a) (b)] /W [1 4 2] /Type /XRef "
                      "/Index [0 5] /Length 35 >>\nstream\n"),
        std::string::npos);
}

TEST(WriteObjectLevelDocument, OneEntryPerObjectNumber) {
    Document doc = three_objects(XrefForm::Table);
    doc.set_object({3, 2}, Object{43});
    doc.set_object({0, 0}, Object{44});
    const std::string out = written(doc);
    EXPECT_EQ(out.find("3 2 obj"), std::string::npos);
    EXPECT_EQ(out.find("0 0 obj"), std::string::npos);
    EXPECT_NE(out.find("xref\n0 4\n"), std::string::npos);
}

TEST(WriteObjectLevelDocument, EndsWithEofWithoutLineFeed) {
    for (const XrefForm form : {XrefForm::Table, XrefForm::Stream}) {
        const std::string out = written(three_objects(form));
        EXPECT_TRUE(out.ends_with("\n%%EOF"));
    }
}

TEST(WriteObjectLevelDocument, QpdfReadsBothFormsWithoutWarnings) {
    for (const XrefForm form : {XrefForm::Table, XrefForm::Stream}) {
        SCOPED_TRACE(form == XrefForm::Table ? "table" : "stream");
        const Document doc = testing::varied_document(form);
        VectorSink sink;
        ASSERT_TRUE(write_object_level_document(doc, sink));
        testing::QpdfRead read = testing::read_with_qpdf(sink.bytes);
        ASSERT_TRUE(read.qpdf) << read.error;
        EXPECT_EQ(read.warnings, std::vector<std::string>{});
        testing::expect_same_objects(doc, *read.qpdf);
        EXPECT_EQ(read.qpdf->getTrailer().getKey("/Root").getObjGen(), QPDFObjGen(1, 0));
        EXPECT_EQ(
            read.qpdf->getTrailer().getKey("/Size").getIntValue(),
            form == XrefForm::Table ? 10 : 11);
    }
}

std::string raw_text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// qpdf decrypts what we encrypted again, with the user password, and finds
// every value; the metadata stream stays readable in the file only when the
// handler says so.
TEST(WriteDocumentBytes, EncryptsAgainForQpdf) {
    const Document doc = testing::varied_document(XrefForm::Table);
    for (const auto& [label, encryption] : testing::all_protections(testing::first_id_of(doc))) {
        for (const XrefForm form : {XrefForm::Table, XrefForm::Stream}) {
            SCOPED_TRACE(std::string(label) + (form == XrefForm::Table ? " table" : " stream"));
            Document copy = doc;
            copy.xref_form = form;
            auto bytes = write_document_bytes(copy, &encryption);
            ASSERT_TRUE(bytes) << bytes.error().message();
            const std::string raw = raw_text(*bytes);
            EXPECT_EQ(raw.find("generation three"), std::string::npos);
            EXPECT_EQ(raw.find("10 10 50 50 re"), std::string::npos);
            EXPECT_EQ(
                raw.find("quorvane metadata") != std::string::npos, !encryption.encrypt_metadata);

            testing::QpdfRead read = testing::read_with_qpdf(*bytes, "user");
            ASSERT_TRUE(read.qpdf) << read.error;
            EXPECT_EQ(read.warnings, std::vector<std::string>{});
            int r = 0;
            int p = 0;
            ASSERT_TRUE(read.qpdf->isEncrypted(r, p));
            EXPECT_EQ(r, encryption.r);
            EXPECT_EQ(p, encryption.p);
            testing::expect_same_objects(doc, *read.qpdf);
        }
    }
}

TEST(WriteDocumentBytes, AesVectorsAreFreshOnEveryWrite) {
    const Document doc = testing::varied_document(XrefForm::Table);
    const DocumentEncryption encryption = testing::aes256_protection();
    auto first = write_document_bytes(doc, &encryption);
    auto second = write_document_bytes(doc, &encryption);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
}

TEST(WriteDocumentBytes, EncryptionDictionaryKeepsItsIdOnlyWhenFree) {
    const Document doc = testing::varied_document(XrefForm::Table);
    struct Case {
        std::string_view name;
        std::optional<ObjectId> old_id;
        ObjectId written_id;
    };
    const Case cases[] = {
        {"free_old_id", ObjectId{20, 0}, ObjectId{20, 0}},
        {"old_id_taken_by_page", ObjectId{4, 0}, ObjectId{10, 0}},
        {"no_old_id", std::nullopt, ObjectId{10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentEncryption encryption = testing::aes128_protection(testing::first_id_of(doc));
        encryption.encrypt_dict_id = c.old_id;
        auto bytes = write_document_bytes(doc, &encryption);
        ASSERT_TRUE(bytes) << bytes.error().message();
        testing::QpdfRead read = testing::read_with_qpdf(*bytes, "user");
        ASSERT_TRUE(read.qpdf) << read.error;
        EXPECT_EQ(read.warnings, std::vector<std::string>{});
        const QPDFObjGen encrypt = read.qpdf->getTrailer().getKey("/Encrypt").getObjGen();
        EXPECT_EQ(encrypt, QPDFObjGen(static_cast<int>(c.written_id.number), 0));
        testing::expect_same_objects(doc, *read.qpdf);
    }
}

TEST(WriteDocumentBytes, RefusesDocumentStillEncrypted) {
    Document doc = testing::varied_document(XrefForm::Table);
    doc.set_object({10, 0}, Object{dict({{"Filter", name("Standard")}})});
    doc.trailer.set("Encrypt", reference(10));
    const DocumentEncryption encryption = testing::aes128_protection(testing::first_id_of(doc));
    auto bytes = write_document_bytes(doc, &encryption);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().code, ObjectError::Code::Encryption);
}

TEST(WriteDocumentBytes, PlainWriteMatchesSinkWrite) {
    const Document doc = testing::varied_document(XrefForm::Stream);
    VectorSink sink;
    ASSERT_TRUE(write_object_level_document(doc, sink));
    auto bytes = write_document_bytes(doc, nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, sink.bytes);
}

} // namespace
} // namespace quorvane::core::pdf
