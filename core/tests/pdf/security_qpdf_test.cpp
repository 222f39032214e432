// The standard security handler against qpdf, an independent implementation:
// files qpdf encrypts decrypt here with the same passwords, and files encrypted
// here open in qpdf with the same passwords, the same file key and no warning.
#include "core/src/pdf/layer.hpp"
#include "core/src/pdf/security.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/tests/pdf/writer_qpdf.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::pdf {
namespace {

constexpr std::string_view content_bytes = "BT /F1 12 Tf 10 10 Td (Hello) Tj ET";
constexpr std::string_view metadata_bytes = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";

std::string source_pdf() {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", content_bytes);
    b.add_stream(5, "<< /Type /Metadata /Subtype /XML >>", metadata_bytes);
    b.add(6, "<< /Title (Secret title) /Keywords <00ff10> >>");
    return b.build("<< /Root 1 0 R /Info 6 0 R /ID [<0123456789abcdef0123456789abcdef> "
                   "<0123456789abcdef0123456789abcdef>] >>");
}

// ---- qpdf encrypts, the layer decrypts
// -------------------------------------------------------------

struct QpdfCase {
    std::string_view name;
    int r = 0;
    int v = 0;
    std::string qpdf_user{}; // bytes qpdf is given (PDFDocEncoding or UTF-8 by revision)
    std::string qpdf_owner{};
    std::string user{}; // the same passwords as typed (UTF-8)
    std::string owner{};
    quorvane::testing::QpdfCipher cipher = quorvane::testing::QpdfCipher::None;
    bool metadata_encrypted = true;
};

std::vector<QpdfCase> qpdf_cases() {
    using quorvane::testing::QpdfCipher;
    constexpr QpdfCipher r2 = QpdfCipher::Rc4Revision2;
    constexpr QpdfCipher r3 = QpdfCipher::Rc4Revision3;
    constexpr QpdfCipher r4_rc4 = QpdfCipher::Rc4Revision4;
    constexpr QpdfCipher r4_aes = QpdfCipher::Aes128;
    constexpr QpdfCipher r5 = QpdfCipher::Aes256Revision5;
    constexpr QpdfCipher r6 = QpdfCipher::Aes256;
    return {
        {"rc4_40_r2", 2, 1, "user", "owner", "user", "owner", r2},
        {"rc4_128_r3", 3, 2, "user", "owner", "user", "owner", r3},
        {"rc4_128_r4", 4, 4, "user", "owner", "user", "owner", r4_rc4},
        {"aes128_r4", 4, 4, "user", "owner", "user", "owner", r4_aes},
        {"aes128_r4_plain_metadata", 4, 4, "user", "owner", "user", "owner", r4_aes, false},
        {"aes128_r4_latin_passwords",
         4,
         4,
         "\xE9t\xE9",
         "\x80x",
         "\xC3\xA9t\xC3\xA9",
         "\xE2\x80\xA2x",
         r4_aes},
        {"aes256_r5", 5, 5, "user", "owner", "user", "owner", r5},
        {"aes256_r6", 6, 5, "user", "owner", "user", "owner", r6},
        {"aes256_r6_plain_metadata", 6, 5, "user", "owner", "user", "owner", r6, false},
        // SASLprep maps NBSP to a space: qpdf gets the prepared bytes.
        {"aes256_r6_saslprep",
         6,
         5,
         "p\xC3\xA4ss word",
         "own er",
         "p\xC3\xA4ss\xC2\xA0word",
         "own\xC2\xA0"
         "er",
         r6},
    };
}

void PrintTo(const QpdfCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::uint8_t> encrypt_with_qpdf(const QpdfCase& c) {
    return quorvane::testing::qpdf_rewrite_bytes(
        source_pdf(),
        {.cipher = c.cipher,
         .user = c.qpdf_user,
         .owner = c.qpdf_owner,
         .encrypt_metadata = c.metadata_encrypted,
         .object_streams = quorvane::testing::QpdfObjectStreams::Disable,
         .compress_streams = false});
}

const Dictionary* dict_at(const Document& doc, const Object* ref) {
    if (ref == nullptr) {
        return nullptr;
    }
    auto resolved = doc.dereference(*ref);
    if (!resolved) {
        return nullptr;
    }
    auto d = resolved->object->as_dict();
    if (d) {
        return *d;
    }
    auto s = resolved->object->as_stream();
    return s ? &(*s)->dict : nullptr;
}

const Stream* stream_at(const Document& doc, const Object* ref) {
    if (ref == nullptr) {
        return nullptr;
    }
    auto resolved = doc.dereference(*ref);
    if (!resolved) {
        return nullptr;
    }
    auto s = resolved->object->as_stream();
    return s ? *s : nullptr;
}

// qpdf renumbers objects, so values are found from the trailer down.
void expect_plain_source(const Document& doc) {
    const Dictionary* info = dict_at(doc, doc.trailer.get("Info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->get("Title")->as_string().value()->bytes, "Secret title");
    EXPECT_EQ(info->get("Keywords")->as_string().value()->bytes, std::string("\x00\xff\x10", 3));
    const Dictionary* catalog = dict_at(doc, doc.trailer.get("Root"));
    ASSERT_NE(catalog, nullptr);
    const Stream* metadata = stream_at(doc, catalog->get("Metadata"));
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(metadata->content, metadata_bytes);
    const Dictionary* pages = dict_at(doc, catalog->get("Pages"));
    ASSERT_NE(pages, nullptr);
    const Dictionary* page = dict_at(doc, &pages->get("Kids")->as_array().value()->items.at(0));
    ASSERT_NE(page, nullptr);
    const Stream* content = stream_at(doc, page->get("Contents"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->content, content_bytes);
}

class QpdfEncrypted : public ::testing::TestWithParam<QpdfCase> {};

TEST_P(QpdfEncrypted, DecryptsWithUserAndOwnerPasswords) {
    const QpdfCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = encrypt_with_qpdf(c);
    std::optional<std::string> key;
    for (const std::string& password : {c.user, c.owner}) {
        SCOPED_TRACE(password);
        auto parsed = layer_parse(bytes, password);
        ASSERT_TRUE(parsed) << parsed.error().message();
        ASSERT_TRUE(parsed->encryption);
        EXPECT_EQ(parsed->encryption->r, c.r);
        EXPECT_EQ(parsed->encryption->v, c.v);
        EXPECT_EQ(parsed->encryption->encrypt_metadata, c.metadata_encrypted);
        EXPECT_FALSE(parsed->document.is_encrypted());
        expect_plain_source(parsed->document);
        // Both passwords reach the same file key.
        if (key) {
            EXPECT_EQ(parsed->encryption->file_key, *key);
        }
        key = parsed->encryption->file_key;
    }
}

TEST_P(QpdfEncrypted, RefusesAWrongPasswordAndKeepsTheFileWithoutOne) {
    const QpdfCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = encrypt_with_qpdf(c);
    auto wrong = layer_parse(bytes, std::string_view("wrong"));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message(), "decryption error: incorrect password");

    auto none = layer_parse(bytes, std::nullopt);
    ASSERT_TRUE(none) << none.error().message();
    EXPECT_FALSE(none->encryption);
    EXPECT_TRUE(none->document.is_encrypted());
}

INSTANTIATE_TEST_SUITE_P(Pdf, QpdfEncrypted, ::testing::ValuesIn(qpdf_cases()), [](const auto& p) {
    return std::string(p.param.name);
});

TEST(QpdfEncryptedEmptyUserPassword, OpensWithoutAPassword) {
    QpdfCase c = qpdf_cases().at(3); // AES-128
    c.qpdf_user.clear();
    for (const auto cipher :
         {qpdf_cases().at(1).cipher, qpdf_cases().at(3).cipher, qpdf_cases().at(7).cipher}) {
        c.cipher = cipher;
        auto parsed = layer_parse(encrypt_with_qpdf(c), std::nullopt);
        ASSERT_TRUE(parsed) << parsed.error().message();
        ASSERT_TRUE(parsed->encryption);
        expect_plain_source(parsed->document);
    }
}

// ---- the layer encrypts, qpdf decrypts
// -------------------------------------------------------------

struct ProtectCase {
    std::string_view name;
    std::string user{}; // as typed (UTF-8)
    std::string owner{};
    std::string qpdf_user{}; // the bytes qpdf is given
    std::string qpdf_owner{};
    bool aes256 = false;
};

void PrintTo(const ProtectCase& c, std::ostream* os) {
    *os << c.name;
}

const ProtectCase protect_cases[] = {
    {"aes128", "user", "owner", "user", "owner", false},
    {"aes128_empty_user", "", "owner", "", "owner", false},
    {"aes128_latin", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC", "\xE9t\xE9", "\xA0", false},
    {"aes256", "user", "owner", "user", "owner", true},
    {"aes256_empty_user", "", "owner", "", "owner", true},
    {"aes256_saslprep",
     "a\xC2\xA0"
     "b\xC2\xAD",
     "\xE2\x85\xA8",
     "a b",
     "IX",
     true},
};

class OwnProtection : public ::testing::TestWithParam<ProtectCase> {};

TEST_P(OwnProtection, OpensInQpdfWithTheSamePasswordsAndKey) {
    const ProtectCase& c = GetParam();
    const std::string source = source_pdf();
    auto parsed = layer_parse(quorvane::testing::to_bytes(source), std::nullopt);
    ASSERT_TRUE(parsed) << parsed.error().message();
    const Document plain = parsed->document;

    constexpr std::int32_t permissions = -3904;
    const std::string first_id =
        plain.trailer.get("ID")->as_array().value()->items.at(0).as_string().value()->bytes;
    std::string file_key(32, '\0');
    for (std::size_t i = 0; i < file_key.size(); ++i) {
        file_key[i] = static_cast<char>(i * 7 + 1);
    }
    auto protection = c.aes256 ? new_protection_r6(c.user, c.owner, permissions, file_key)
                               : new_protection_r4(c.user, c.owner, permissions, first_id);
    ASSERT_TRUE(protection) << protection.error().message();
    Document doc = plain;
    ASSERT_TRUE(encrypt_document(doc, *protection));
    VectorSink sink;
    ASSERT_TRUE(write_object_level_document(doc, sink));

    for (const std::string& password : {c.qpdf_user, c.qpdf_owner}) {
        SCOPED_TRACE(password);
        testing::QpdfRead read = testing::read_with_qpdf(sink.bytes, password.c_str());
        ASSERT_TRUE(read.qpdf) << read.error;
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        int r = 0;
        int p = 0;
        ASSERT_TRUE(read.qpdf->isEncrypted(r, p));
        EXPECT_EQ(r, c.aes256 ? 6 : 4);
        EXPECT_EQ(p, permissions);
        EXPECT_EQ(read.qpdf->getEncryptionKey(), protection->file_key);
        EXPECT_EQ(read.qpdf->ownerPasswordMatched(), password == c.qpdf_owner);
        testing::expect_same_objects(plain, *read.qpdf);
    }
    testing::QpdfRead wrong = testing::read_with_qpdf(sink.bytes, "wrong");
    EXPECT_FALSE(wrong.qpdf);

    // And the layer reads its own file back.
    for (const std::string& password : {c.user, c.owner}) {
        auto back = layer_parse(sink.bytes, password);
        ASSERT_TRUE(back) << back.error().message();
        ASSERT_TRUE(back->encryption);
        EXPECT_EQ(back->encryption->file_key, protection->file_key);
        EXPECT_EQ(back->document.objects, plain.objects);
    }
}

INSTANTIATE_TEST_SUITE_P(Pdf, OwnProtection, ::testing::ValuesIn(protect_cases), [](const auto& p) {
    return std::string(p.param.name);
});

} // namespace
} // namespace quorvane::core::pdf
