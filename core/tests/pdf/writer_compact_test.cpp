#include "core/src/pdf/writer_compact.hpp"

#include "core/src/pdf/layer.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/tests/pdf/writer_qpdf.hpp"
#include "core/tests/pdf/writer_test_support.hpp"

#include <gtest/gtest.h>
#include <qpdf/QPDFXRefEntry.hh>

#include <cstdint>
#include <map>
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

// How qpdf found each object: type 1 (in the open) or 2 (in an object stream).
std::map<QPDFObjGen, QPDFXRefEntry> xref_of(QPDF& qpdf) {
    return qpdf.getXRefTable();
}

TEST(WriteCompactDocument, RaisesVersionToOnePointFive) {
    struct Case {
        std::string_view name;
        std::string version;
        std::string_view header;
    };
    const Case cases[] = {
        {"old", "1.4", "%PDF-1.5\n"},
        {"oldest", "1.0", "%PDF-1.5\n"},
        {"same", "1.5", "%PDF-1.5\n"},
        {"newer", "1.7", "%PDF-1.7\n"},
        {"two", "2.0", "%PDF-2.0\n"},
        {"two_digit_minor", "1.10", "%PDF-1.10\n"},
        {"unreadable", "x", "%PDF-1.5\n"},
        {"empty", "", "%PDF-1.5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = testing::varied_document(XrefForm::Table);
        doc.version = c.version;
        auto bytes = write_compact_document(doc, nullptr);
        ASSERT_TRUE(bytes) << bytes.error().message();
        EXPECT_TRUE(text_of(*bytes).starts_with(c.header));
    }
}

TEST(WriteCompactDocument, BinaryMarkKeptOrSupplied) {
    struct Case {
        std::string_view name;
        std::string mark;
        std::string_view second_line;
    };
    const Case cases[] = {
        {"own", "\x80\x81", "%\x80\x81\n"},
        {"none", "", "%\xE2\xE3\xCF\xD3\n"},
        {"not_binary", "abc", "%\xE2\xE3\xCF\xD3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = testing::varied_document(XrefForm::Table);
        doc.binary_mark = c.mark;
        auto bytes = write_compact_document(doc, nullptr);
        ASSERT_TRUE(bytes) << bytes.error().message();
        EXPECT_EQ(text_of(*bytes).substr(9, c.second_line.size()), c.second_line);
    }
}

TEST(WriteCompactDocument, PacksNonStreamObjectsForQpdf) {
    Document doc = testing::varied_document(XrefForm::Table);
    doc.version = "1.4";
    // Left over from the file the document was read from.
    doc.set_object({20, 0}, Object{Stream{dict({{"Type", name("ObjStm")}}), "", true}});
    doc.set_object({21, 0}, Object{dict({{"Type", name("Linearized")}})});
    doc.trailer.set("Prev", Object{999});
    doc.trailer.set("XRefStm", Object{888});
    auto bytes = write_compact_document(doc, nullptr);
    ASSERT_TRUE(bytes) << bytes.error().message();
    const std::string raw = text_of(*bytes);
    EXPECT_EQ(raw.find("Linearized"), std::string::npos);
    EXPECT_TRUE(raw.ends_with("\n%%EOF"));

    testing::QpdfRead read = testing::read_with_qpdf(*bytes);
    ASSERT_TRUE(read.qpdf) << read.error;
    EXPECT_EQ(read.warnings, std::vector<std::string>{});
    EXPECT_EQ(read.qpdf->getPDFVersion(), "1.5");
    QPDFObjectHandle trailer = read.qpdf->getTrailer();
    EXPECT_FALSE(trailer.hasKey("/Prev"));
    EXPECT_FALSE(trailer.hasKey("/XRefStm"));
    EXPECT_EQ(trailer.getKey("/Root").getObjGen(), QPDFObjGen(1, 0));
    EXPECT_EQ(trailer.getKey("/Info").getObjGen(), QPDFObjGen(6, 0));
    EXPECT_TRUE(trailer.getKey("/ID").isArray());

    doc.remove_object({20, 0});
    doc.remove_object({21, 0});
    testing::expect_same_objects(doc, *read.qpdf);

    const auto xref = xref_of(*read.qpdf);
    for (const auto& [id, object] : doc.objects) {
        SCOPED_TRACE(::testing::Message() << "object " << id.number << " " << id.generation);
        const auto it = xref.find(QPDFObjGen(static_cast<int>(id.number), id.generation));
        ASSERT_NE(it, xref.end());
        const bool in_the_open = object.kind() == Kind::Stream || id.generation != 0;
        EXPECT_EQ(it->second.getType(), in_the_open ? 1 : 2);
    }
    // Old object numbers 20 and 21 are gone; the object stream and the
    // cross-reference stream follow the highest number.
    EXPECT_FALSE(xref.contains(QPDFObjGen(20, 0)));
    EXPECT_FALSE(xref.contains(QPDFObjGen(21, 0)));
    EXPECT_EQ(xref.at(QPDFObjGen(1, 0)).getObjStreamNumber(), 22);
    EXPECT_EQ(xref.at(QPDFObjGen(23, 0)).getType(), 1);
    EXPECT_EQ(trailer.getKey("/Size").getIntValue(), 24);
}

TEST(WriteCompactDocument, ObjectStreamsHoldAtMostOneHundredObjects) {
    Document doc;
    doc.set_object({1, 0}, Object{dict({{"Type", name("Catalog")}, {"Pages", reference(2)}})});
    doc.set_object(
        {2, 0},
        Object{dict({{"Type", name("Pages")}, {"Kids", Object{Array{}}}, {"Count", Object{0}}})});
    for (std::uint32_t n = 3; n <= 250; ++n) {
        doc.set_object({n, 0}, Object{static_cast<std::int64_t>(n) * 3});
    }
    doc.trailer.set("Root", reference(1));
    auto bytes = write_compact_document(doc, nullptr);
    ASSERT_TRUE(bytes) << bytes.error().message();
    testing::QpdfRead read = testing::read_with_qpdf(*bytes);
    ASSERT_TRUE(read.qpdf) << read.error;
    EXPECT_EQ(read.warnings, std::vector<std::string>{});
    testing::expect_same_objects(doc, *read.qpdf);

    std::map<int, std::vector<int>> streams; // stream number -> indexes seen
    for (const auto& [og, entry] : xref_of(*read.qpdf)) {
        if (entry.getType() == 2) {
            streams[entry.getObjStreamNumber()].push_back(entry.getObjStreamIndex());
        }
    }
    ASSERT_EQ(streams.size(), 3U);
    EXPECT_EQ(streams.at(251).size(), 100U);
    EXPECT_EQ(streams.at(252).size(), 100U);
    EXPECT_EQ(streams.at(253).size(), 50U);
    EXPECT_EQ(read.qpdf->getObject(251, 0).getDict().getKey("/N").getIntValue(), 100);
}

TEST(WriteCompactDocument, EncryptsAgainForQpdf) {
    const Document doc = testing::varied_document(XrefForm::Table);
    for (const auto& [label, encryption] : testing::all_protections(testing::first_id_of(doc))) {
        SCOPED_TRACE(label);
        auto bytes = write_compact_document(doc, &encryption);
        ASSERT_TRUE(bytes) << bytes.error().message();
        const std::string raw = text_of(*bytes);
        EXPECT_EQ(raw.find("quorvane metadata") != std::string::npos, !encryption.encrypt_metadata);

        testing::QpdfRead read = testing::read_with_qpdf(*bytes, "user");
        ASSERT_TRUE(read.qpdf) << read.error;
        EXPECT_EQ(read.warnings, std::vector<std::string>{});
        int r = 0;
        int p = 0;
        ASSERT_TRUE(read.qpdf->isEncrypted(r, p));
        EXPECT_EQ(r, encryption.r);
        testing::expect_same_objects(doc, *read.qpdf);

        // The encryption dictionary is new object 10, in the open.
        const QPDFObjGen encrypt = read.qpdf->getTrailer().getKey("/Encrypt").getObjGen();
        EXPECT_EQ(encrypt, QPDFObjGen(10, 0));
        EXPECT_EQ(xref_of(*read.qpdf).at(encrypt).getType(), 1);
    }
}

TEST(WriteCompactDocument, EncryptionDictionaryIdKeptOnlyWhenFree) {
    const Document doc = testing::varied_document(XrefForm::Table);
    for (const auto& [old_id, written] :
         {std::pair{ObjectId{30, 0}, 30}, std::pair{ObjectId{3, 0}, 10}}) {
        SCOPED_TRACE(old_id.number);
        DocumentEncryption encryption = testing::aes256_protection();
        encryption.encrypt_dict_id = old_id;
        auto bytes = write_compact_document(doc, &encryption);
        ASSERT_TRUE(bytes) << bytes.error().message();
        testing::QpdfRead read = testing::read_with_qpdf(*bytes, "user");
        ASSERT_TRUE(read.qpdf) << read.error;
        EXPECT_EQ(read.warnings, std::vector<std::string>{});
        EXPECT_EQ(read.qpdf->getTrailer().getKey("/Encrypt").getObjGen(), QPDFObjGen(written, 0));
        testing::expect_same_objects(doc, *read.qpdf);
    }
}

TEST(WriteCompactDocument, RefusesDocumentStillEncrypted) {
    Document doc = testing::varied_document(XrefForm::Table);
    doc.set_object({10, 0}, Object{dict({{"Filter", name("Standard")}})});
    doc.trailer.set("Encrypt", reference(10));
    const DocumentEncryption encryption = testing::aes256_protection();
    auto bytes = write_compact_document(doc, &encryption);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().code, ObjectError::Code::Encryption);
}

// A document kept as parsed because its encryption changes nothing (identity
// crypt filters) still names its encryption dictionary: that one must not go
// into an object stream, where readers could not find it before decrypting.
TEST(WriteCompactDocument, IdentityEncryptionDictionaryStaysInTheOpen) {
    Document doc = testing::varied_document(XrefForm::Table);
    const std::string first_id = testing::first_id_of(doc);
    auto o = owner_value_r2_to_r4("owner", "", 4, 16);
    ASSERT_TRUE(o);
    const KeyInputsR2to4 in{.r = 4, .key_bytes = 16, .o = *o, .p = -4, .first_id = first_id};
    auto key = file_key_r2_to_r4("", in);
    ASSERT_TRUE(key);
    auto u = user_value_r2_to_r4(*key, 4, first_id);
    ASSERT_TRUE(u);
    doc.set_object(
        {10, 0},
        Object{dict(
            {{"Filter", name("Standard")},
             {"V", Object{4}},
             {"R", Object{4}},
             {"Length", Object{128}},
             {"O", Object{String{*o, StringFormat::Hexadecimal}}},
             {"U", Object{String{*u, StringFormat::Hexadecimal}}},
             {"P", Object{-4}},
             {"CF", Object{Dictionary{}}},
             {"StmF", name("Identity")},
             {"StrF", name("Identity")}})});
    doc.trailer.set("Encrypt", reference(10));
    auto bytes = write_compact_document(doc, nullptr);
    ASSERT_TRUE(bytes) << bytes.error().message();
    testing::QpdfRead read = testing::read_with_qpdf(*bytes);
    ASSERT_TRUE(read.qpdf) << read.error;
    EXPECT_EQ(read.warnings, std::vector<std::string>{});
    EXPECT_EQ(xref_of(*read.qpdf).at(QPDFObjGen(10, 0)).getType(), 1);
    doc.remove_object({10, 0});
    testing::expect_same_objects(doc, *read.qpdf);
}

TEST(WriteCompactDocument, SmallerThanFullWrite) {
    Document doc;
    doc.set_object({1, 0}, Object{dict({{"Type", name("Catalog")}, {"Pages", reference(2)}})});
    Array kids;
    for (std::uint32_t n = 3; n < 603; ++n) {
        kids.items.push_back(reference(n));
        doc.set_object(
            {n, 0},
            Object{dict(
                {{"Type", name("Page")},
                 {"Parent", reference(2)},
                 {"MediaBox", Object{Array{{Object{0}, Object{0}, Object{612}, Object{792}}}}}})});
    }
    doc.set_object(
        {2, 0},
        Object{dict(
            {{"Type", name("Pages")}, {"Kids", Object{std::move(kids)}}, {"Count", Object{600}}})});
    doc.trailer.set("Root", reference(1));
    auto full = write_document_bytes(doc, nullptr);
    auto compact = write_compact_document(doc, nullptr);
    ASSERT_TRUE(full && compact);
    EXPECT_LT(compact->size() * 4, full->size());
}

// A document read without its key keeps its strings encrypted for their ids:
// packed into object streams they would no longer decrypt.
TEST(WriteCompactDocument, StillEncipheredDocumentKeepsObjectsInTheOpen) {
    const Document doc = testing::varied_document(XrefForm::Table);
    const DocumentEncryption encryption = testing::rc4_protection(testing::first_id_of(doc));
    auto encrypted = write_document_bytes(doc, &encryption);
    ASSERT_TRUE(encrypted);
    auto as_read = layer_parse(*encrypted, std::nullopt);
    ASSERT_TRUE(as_read) << as_read.error().message();
    ASSERT_TRUE(as_read->document.is_encrypted());

    auto bytes = write_compact_document(as_read->document, nullptr);
    ASSERT_TRUE(bytes) << bytes.error().message();
    testing::QpdfRead read = testing::read_with_qpdf(*bytes, "user");
    ASSERT_TRUE(read.qpdf) << read.error;
    EXPECT_EQ(read.warnings, std::vector<std::string>{});
    testing::expect_same_objects(doc, *read.qpdf);
    for (const auto& [og, entry] : xref_of(*read.qpdf)) {
        EXPECT_NE(entry.getType(), 2) << og.unparse();
    }
}

// Rows of a table that alternate between object streams and offsets compress
// better without the Up predictor; a run of similar rows better with it.
TEST(WriteCompactDocument, XrefPredictorOnlyWhereItHelps) {
    struct Case {
        std::string_view name;
        bool alternate; // page dictionaries (packed) between content streams (in the open)
        bool predictor;
    };
    const Case cases[] = {{"alternating", true, false}, {"streams_only", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        doc.set_object({1, 0}, Object{dict({{"Type", name("Catalog")}})});
        for (std::uint32_t n = 2; n < 1000; ++n) {
            if (c.alternate && n % 2 == 0) {
                doc.set_object({n, 0}, Object{dict({{"Type", name("Page")}})});
            } else {
                doc.set_object({n, 0}, Object{Stream{Dictionary{}, "0 0 m 10 10 l S", true}});
            }
        }
        doc.trailer.set("Root", reference(1));
        auto bytes = write_compact_document(doc, nullptr);
        ASSERT_TRUE(bytes) << bytes.error().message();
        const std::string raw = text_of(*bytes);
        EXPECT_EQ(raw.find("/Predictor 12") != std::string::npos, c.predictor);
        testing::QpdfRead read = testing::read_with_qpdf(*bytes);
        ASSERT_TRUE(read.qpdf) << read.error;
        EXPECT_EQ(read.warnings, std::vector<std::string>{});
        testing::expect_same_objects(doc, *read.qpdf);
        auto back = layer_parse(*bytes, std::nullopt);
        ASSERT_TRUE(back) << back.error().message();
        for (const auto& [id, object] : doc.objects) {
            EXPECT_NE(back->document.find(id), nullptr) << id.number;
        }
    }
}

} // namespace
} // namespace quorvane::core::pdf
