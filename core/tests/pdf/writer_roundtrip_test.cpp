// What the writers produce, read back by the object layer's own parser, and
// files encrypted by qpdf carried through our decryption and re-encryption.
#include "core/src/pdf/layer.hpp"
#include "core/src/pdf/writer_compact.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/src/pdf/writer_incremental.hpp"
#include "core/tests/pdf/writer_qpdf.hpp"
#include "core/tests/pdf/writer_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using testing::dict;
using testing::literal;
using testing::name;
using testing::reference;

// Streams as a reader sees them: /Length is the stored size, in place or last.
Document with_lengths(Document doc) {
    for (auto& [id, object] : doc.objects) {
        if (auto* stream = std::get_if<Stream>(&object.value)) {
            stream->set_content(std::move(stream->content));
        }
    }
    return doc;
}

void expect_same_document(const Document& read, const Document& written) {
    const Document expected = with_lengths(written);
    const Document actual = with_lengths(read);
    EXPECT_EQ(actual.version, expected.version);
    for (const auto& [id, object] : expected.objects) {
        SCOPED_TRACE(::testing::Message() << "object " << id.number << " " << id.generation);
        const Object* found = actual.find(id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, object);
    }
    for (const char* key : {"Root", "Info", "ID"}) {
        SCOPED_TRACE(key);
        const Object* value = actual.trailer.get(key);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, *expected.trailer.get(key));
    }
}

// The record the parser rebuilt must encrypt exactly as the one we wrote with.
void expect_same_encryption(const DocumentEncryption& read, const DocumentEncryption& written) {
    DocumentEncryption a = read;
    DocumentEncryption b = written;
    a.encrypt_dict_id.reset();
    b.encrypt_dict_id.reset();
    EXPECT_EQ(a, b);
}

using Writer = std::function<std::expected<std::vector<std::uint8_t>, ObjectError>(
    const Document&, const DocumentEncryption*)>;

struct WriterCase {
    std::string_view name;
    XrefForm form;
    Writer write;
};

std::vector<WriterCase> writers() {
    return {
        {"full_table",
         XrefForm::Table,
         [](const Document& d, const DocumentEncryption* e) { return write_document_bytes(d, e); }},
        {"full_stream",
         XrefForm::Stream,
         [](const Document& d, const DocumentEncryption* e) { return write_document_bytes(d, e); }},
        {"compact",
         XrefForm::Table,
         [](const Document& d, const DocumentEncryption* e) {
             return write_compact_document(d, e);
         }},
    };
}

TEST(WriterRoundTrip, ParserReadsBackTheSameObjects) {
    for (const WriterCase& w : writers()) {
        SCOPED_TRACE(w.name);
        const Document doc = testing::varied_document(w.form);
        auto bytes = w.write(doc, nullptr);
        ASSERT_TRUE(bytes) << bytes.error().message();
        auto read = layer_parse(*bytes, std::nullopt);
        ASSERT_TRUE(read) << read.error().message();
        EXPECT_FALSE(read->encryption);
        expect_same_document(read->document, doc);
        if (w.name != "compact") {
            EXPECT_EQ(read->document.xref_form, w.form);
        }
    }
}

TEST(WriterRoundTrip, ParserDecryptsWhatWeEncrypted) {
    const Document doc = testing::varied_document(XrefForm::Table);
    for (const auto& [label, encryption] : testing::all_protections(testing::first_id_of(doc))) {
        for (const WriterCase& w : writers()) {
            SCOPED_TRACE(std::string(label) + " " + std::string(w.name));
            Document copy = doc;
            copy.xref_form = w.form;
            auto bytes = w.write(copy, &encryption);
            ASSERT_TRUE(bytes) << bytes.error().message();
            auto read = layer_parse(*bytes, "user");
            ASSERT_TRUE(read) << read.error().message();
            ASSERT_TRUE(read->encryption);
            expect_same_encryption(*read->encryption, encryption);
            EXPECT_EQ(read->encryption->encrypt_dict_id, (ObjectId{10, 0}));
            expect_same_document(read->document, copy);
        }
    }
}

// A small document for qpdf to encrypt: strings, a content stream, metadata.
std::string plain_source() {
    quorvane::testing::PdfBuilder b("1.6");
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", "BT /F1 12 Tf (secret page text) Tj ET");
    b.add(5, "<< /Title (Quorvane \\(test\\)) /Author <FEFF00E9> >>");
    b.add_stream(6, "<< /Type /Metadata /Subtype /XML >>", "<x:xmpmeta>clear metadata</x:xmpmeta>");
    return b.build("<< /Root 1 0 R /Info 5 0 R >>");
}

struct QpdfProtection {
    std::string_view name;
    quorvane::testing::QpdfWrite write;
    bool metadata_in_clear = false;
};

std::vector<QpdfProtection> qpdf_protections() {
    using quorvane::testing::QpdfCipher;
    using quorvane::testing::QpdfObjectStreams;
    return {
        {"rc4_128_r3", {.cipher = QpdfCipher::Rc4Revision3, .static_id = true}},
        {"rc4_128_r4", {.cipher = QpdfCipher::Rc4Revision4, .static_id = true}},
        {"aes_128_metadata_in_clear",
         {.cipher = QpdfCipher::Aes128, .encrypt_metadata = false, .static_id = true},
         true},
        {"aes_256_object_streams",
         {.cipher = QpdfCipher::Aes256,
          .object_streams = QpdfObjectStreams::Generate,
          .static_id = true}},
        {"aes_256_metadata_in_clear",
         {.cipher = QpdfCipher::Aes256, .encrypt_metadata = false, .static_id = true},
         true},
    };
}

std::vector<std::uint8_t> encrypted_by_qpdf(const QpdfProtection& protection) {
    return quorvane::testing::qpdf_rewrite_bytes(plain_source(), protection.write);
}

// qpdf encrypts, we decrypt and write again with the same key (full, compact
// and incremental), and qpdf decrypts our output with the same passwords.
TEST(WriterRoundTrip, QpdfEncryptedFilesWrittenAgain) {
    for (const QpdfProtection& protection : qpdf_protections()) {
        SCOPED_TRACE(protection.name);
        const std::vector<std::uint8_t> source = encrypted_by_qpdf(protection);
        auto loaded = layer_parse(source, "user");
        ASSERT_TRUE(loaded) << loaded.error().message();
        ASSERT_TRUE(loaded->encryption);
        const Document& doc = loaded->document;
        const DocumentEncryption& encryption = *loaded->encryption;

        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> outputs;
        for (const WriterCase& w : writers()) {
            Document copy = doc;
            copy.xref_form = w.form;
            auto bytes = w.write(copy, &encryption);
            ASSERT_TRUE(bytes) << bytes.error().message();
            outputs.emplace_back(w.name, std::move(*bytes));
        }
        // qpdf numbers objects its own way: find the two to edit.
        const ObjectId info = std::get<ObjectId>(doc.trailer.get("Info")->value);
        std::optional<ObjectId> contents;
        for (const auto& [id, object] : doc.objects) {
            const auto* page = std::get_if<Dictionary>(&object.value);
            if (page != nullptr && page->get("Type") != nullptr &&
                *page->get("Type") == name("Page")) {
                contents = std::get<ObjectId>(page->get("Contents")->value);
            }
        }
        ASSERT_TRUE(contents);
        const std::vector<ChangedObject> edits = {
            {info.number, info.generation, Object{dict({{"Title", literal("edited")}})}},
            {contents->number,
             contents->generation,
             Object{Stream{Dictionary{}, "BT (new secret) Tj ET", true}}}};
        const IncrementalUpdateContext context{
            .trailer = &doc.trailer, .encryption = &encryption, .max_object_number = doc.max_id};
        auto updated = append_incremental_update(source, edits, context);
        ASSERT_TRUE(updated) << updated.error().message();
        outputs.emplace_back("incremental", *updated);

        for (const auto& [label, bytes] : outputs) {
            SCOPED_TRACE(label);
            const std::string raw(bytes.begin(), bytes.end());
            EXPECT_EQ(raw.find("secret"), std::string::npos);
            EXPECT_EQ(
                raw.find("clear metadata") != std::string::npos, protection.metadata_in_clear);
            for (const char* password : {"user", "owner"}) {
                SCOPED_TRACE(password);
                testing::QpdfRead read = testing::read_with_qpdf(bytes, password);
                ASSERT_TRUE(read.qpdf) << read.error;
                EXPECT_EQ(read.warnings, std::vector<std::string>{});
                EXPECT_EQ(read.qpdf->getEncryptionKey(), encryption.file_key);
                Document expected = doc;
                if (label == "incremental") {
                    for (const ChangedObject& edit : edits) {
                        expected.set_object({edit.number, edit.generation}, edit.value);
                    }
                }
                for (const auto& [id, object] : expected.objects) {
                    if (object.kind() == Kind::Stream) {
                        const auto* type = std::get<Stream>(object.value).dict.get("Type");
                        if (type != nullptr && (*type == name("ObjStm") || *type == name("XRef"))) {
                            continue; // qpdf's own layout objects, not ours to compare
                        }
                    }
                    SCOPED_TRACE(::testing::Message() << "object " << id.number);
                    EXPECT_EQ(
                        testing::from_qpdf(read.qpdf->getObject(
                            static_cast<int>(id.number), static_cast<int>(id.generation))),
                        testing::canonical(object));
                }
            }
        }
    }
}

} // namespace
} // namespace quorvane::core::pdf
