#include "core/src/object_io/load.hpp"

#include "core/src/pdf/password.hpp"
#include "core/src/pdf/security_algorithms.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/tests/object_io/object_io_test_support.hpp"
#include "core/tests/object_io/qpdf_support.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane::core::object_io {
namespace {

using testing::encrypt_with_qpdf;
using testing::plain_source_pdf;
using testing::Protect;

const std::string first_id("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff", 16);

std::string damaged_structure_text(const error::CoreError& e) {
    const auto* damaged = e.get_if<error::DamagedStructure>();
    return damaged != nullptr ? damaged->text : "not DamagedStructure: " + error::to_string(e);
}

// Values found from the trailer down (qpdf renumbers objects).
const pdf::Object* resolve(const pdf::Document& doc, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto r = doc.dereference(*object);
    return r ? r->object : nullptr;
}

const pdf::Dictionary* dict_of(const pdf::Document& doc, const pdf::Object* object) {
    const pdf::Object* resolved = resolve(doc, object);
    return resolved != nullptr ? std::get_if<pdf::Dictionary>(&resolved->value) : nullptr;
}

// Empty when the document does not lead to them.
std::string first_page_content(const pdf::Document& doc) {
    const pdf::Dictionary* root = dict_of(doc, doc.trailer.get("Root"));
    const pdf::Dictionary* pages = root != nullptr ? dict_of(doc, root->get("Pages")) : nullptr;
    const pdf::Object* kids = pages != nullptr ? resolve(doc, pages->get("Kids")) : nullptr;
    const auto* array = kids != nullptr ? std::get_if<pdf::Array>(&kids->value) : nullptr;
    if (array == nullptr || array->items.empty()) {
        return {};
    }
    const pdf::Dictionary* page = dict_of(doc, &array->items.front());
    const pdf::Object* content = page != nullptr ? resolve(doc, page->get("Contents")) : nullptr;
    const auto* stream = content != nullptr ? std::get_if<pdf::Stream>(&content->value) : nullptr;
    return stream != nullptr ? stream->content : std::string();
}

std::string info_title(const pdf::Document& doc) {
    const pdf::Dictionary* info = dict_of(doc, doc.trailer.get("Info"));
    const pdf::Object* title = info != nullptr ? info->get("Title") : nullptr;
    const auto* string = title != nullptr ? std::get_if<pdf::String>(&title->value) : nullptr;
    return string != nullptr ? string->bytes : std::string();
}

void expect_plain(const pdf::ObjectLevelDocument& loaded) {
    EXPECT_FALSE(loaded.document.trailer.has("Encrypt"));
    EXPECT_EQ(first_page_content(loaded.document), testing::content_bytes);
    EXPECT_EQ(info_title(loaded.document), testing::title_text);
}

std::vector<std::uint8_t> without_header(std::vector<std::uint8_t> bytes) {
    const auto eol = std::find(bytes.begin(), bytes.end(), std::uint8_t{'\n'});
    bytes.erase(bytes.begin(), eol + 1);
    return bytes;
}

// ---- files protected by qpdf ------------------------------------------------------------------

struct QpdfProtectedCase {
    std::string_view name;
    Protect protect;
    int r = 0;
    std::string user; // bytes given to qpdf, also what the user types
    std::string owner;
    std::string wrong_password_text; // the failure a wrong password gives
};

void PrintTo(const QpdfProtectedCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string owner_unsupported = "mot de passe propriétaire non pris en charge";
const std::string aes256_wrong = "déchiffrement : decryption error: incorrect password";

std::vector<QpdfProtectedCase> protected_cases() {
    return {
        {"rc4_40_r2", testing::protect_r2(), 2, "user", "owner", owner_unsupported},
        {"rc4_128_r3", testing::protect_r3(), 3, "user", "owner", owner_unsupported},
        {"rc4_128_r4", testing::protect_r4(false), 4, "user", "owner", owner_unsupported},
        {"aes128_r4", testing::protect_r4(true), 4, "user", "owner", owner_unsupported},
        {"aes128_r4_plain_metadata",
         testing::protect_r4(true, false),
         4,
         "user",
         "owner",
         owner_unsupported},
        {"aes256_r5", testing::protect_r5(), 5, "user", "owner", aes256_wrong},
        {"aes256_r6", testing::protect_r6(), 6, "user", "owner", aes256_wrong},
    };
}

class LoadProtected : public ::testing::TestWithParam<QpdfProtectedCase> {
protected:
    void SetUp() override {
        const QpdfProtectedCase& c = GetParam();
        bytes_ = encrypt_with_qpdf(plain_source_pdf(), c.protect, c.user, c.owner);
    }
    std::vector<std::uint8_t> bytes_;
};

TEST_P(LoadProtected, UserAndOwnerPasswordsGiveTheSameDocumentAndKey) {
    const QpdfProtectedCase& c = GetParam();
    auto as_user = load_object_document_decrypting(bytes_, c.user);
    ASSERT_TRUE(as_user.has_value()) << damaged_structure_text(as_user.error());
    auto as_owner = load_object_document_decrypting(bytes_, c.owner);
    ASSERT_TRUE(as_owner.has_value()) << damaged_structure_text(as_owner.error());
    for (const auto* loaded : {&*as_user, &*as_owner}) {
        ASSERT_TRUE(loaded->encryption.has_value());
        EXPECT_EQ(loaded->encryption->r, c.r);
        expect_plain(*loaded);
    }
    EXPECT_EQ(as_owner->encryption->file_key, as_user->encryption->file_key);
    EXPECT_EQ(as_owner->document.objects, as_user->document.objects);
}

TEST_P(LoadProtected, NoPasswordOrAWrongOneFails) {
    const QpdfProtectedCase& c = GetParam();
    auto none = load_object_document_decrypting(bytes_, std::nullopt);
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(
        damaged_structure_text(none.error()), "document chiffré sans mot de passe utilisable");
    for (const std::string password : {"wrong", ""}) {
        SCOPED_TRACE(password);
        auto wrong = load_object_document_decrypting(bytes_, password);
        ASSERT_FALSE(wrong.has_value());
        EXPECT_EQ(damaged_structure_text(wrong.error()), c.wrong_password_text);
    }
}

TEST_P(LoadProtected, HeaderlessCopyOpensThroughTheRepairedCopy) {
    const QpdfProtectedCase& c = GetParam();
    auto loaded = load_object_document_decrypting(without_header(bytes_), c.user);
    ASSERT_TRUE(loaded.has_value()) << damaged_structure_text(loaded.error());
    ASSERT_TRUE(loaded->encryption.has_value());
    expect_plain(*loaded);
}

INSTANTIATE_TEST_SUITE_P(
    ObjectIo, LoadProtected, ::testing::ValuesIn(protected_cases()), [](const auto& p) {
        return std::string(p.param.name);
    });

TEST(LoadObjectDocumentDecrypting, EmptyUserPasswordOpensWithoutPassword) {
    for (const Protect& protect :
         {testing::protect_r3(), testing::protect_r4(true), testing::protect_r6()}) {
        const auto bytes = encrypt_with_qpdf(plain_source_pdf(), protect, "", "owner");
        for (const std::optional<std::string_view> password :
             {std::optional<std::string_view>(), std::optional<std::string_view>("owner")}) {
            auto loaded = load_object_document_decrypting(bytes, password);
            ASSERT_TRUE(loaded.has_value()) << damaged_structure_text(loaded.error());
            ASSERT_TRUE(loaded->encryption.has_value());
            expect_plain(*loaded);
        }
    }
}

TEST(LoadObjectDocumentDecrypting, UnencryptedFileIgnoresThePassword) {
    const auto bytes = quorvane::testing::to_bytes(plain_source_pdf());
    for (const std::optional<std::string_view> password :
         {std::optional<std::string_view>(), std::optional<std::string_view>("anything")}) {
        auto loaded = load_object_document_decrypting(bytes, password);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_FALSE(loaded->encryption.has_value());
        expect_plain(*loaded);
    }
}

TEST(LoadObjectDocumentDecrypting, UnreadableBytes) {
    struct Row {
        std::string_view name;
        std::string bytes;
        std::string text;
    };
    const Row rows[] = {
        {"not_a_pdf", "hello world", "lecture : parse error: invalid file header"},
        {"empty", "", "lecture : parse error: invalid file header"},
        // A header but nothing else: the repair finds no catalog.
        {"header_only",
         "%PDF-1.7\n%%EOF",
         "lecture : parse error: no startxref; no objects found in the file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto loaded = load_object_document_decrypting(quorvane::testing::to_bytes(row.bytes), "x");
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(damaged_structure_text(loaded.error()), row.text);
    }
}

TEST(LoadObjectDocumentDecrypting, HeaderlessPlainFileOpens) {
    const auto bytes = without_header(quorvane::testing::to_bytes(plain_source_pdf()));
    auto loaded = load_object_document_decrypting(bytes, std::nullopt);
    ASSERT_TRUE(loaded.has_value()) << damaged_structure_text(loaded.error());
    EXPECT_FALSE(loaded->encryption.has_value());
    expect_plain(*loaded);
}

// ---- encryption built by the object layer, for cases qpdf does not write ----------------------

struct Built {
    pdf::Document document;
    pdf::DocumentEncryption encryption;
};

Built plain_document_and(pdf::DocumentEncryption encryption) {
    return {testing::parse_document(plain_source_pdf()), std::move(encryption)};
}

// Encrypts the document, lets `edit` change the stored encryption dictionary, writes the file.
std::vector<std::uint8_t>
write_encrypted(Built built, const std::function<void(pdf::Dictionary&)>& edit = {}) {
    EXPECT_TRUE(pdf::encrypt_document(built.document, built.encryption).has_value());
    if (edit) {
        const pdf::ObjectId id = built.document.trailer.get("Encrypt")->as_reference().value();
        edit(*built.document.get_dictionary_mut(id).value());
    }
    pdf::VectorSink sink;
    EXPECT_TRUE(pdf::write_object_level_document(built.document, sink).has_value());
    return sink.bytes;
}

TEST(LoadObjectDocumentDecrypting, IdentityOnlyEncryptionIsReadAsParsed) {
    auto protection = pdf::new_protection_r4("user", "owner", -4, first_id);
    ASSERT_TRUE(protection.has_value());
    protection->stream_filter = "Identity";
    protection->string_filter = "Identity";
    protection->crypt_filters.clear();
    const auto bytes = write_encrypted(plain_document_and(*protection));

    for (const std::optional<std::string_view> password :
         {std::optional<std::string_view>(), std::optional<std::string_view>("wrong")}) {
        auto loaded = load_object_document_decrypting(bytes, password);
        ASSERT_TRUE(loaded.has_value()) << damaged_structure_text(loaded.error());
        EXPECT_FALSE(loaded->encryption.has_value());
        EXPECT_TRUE(loaded->document.is_encrypted()); // /Encrypt kept
        EXPECT_EQ(first_page_content(loaded->document), testing::content_bytes);
    }
    auto with_user = load_object_document_decrypting(bytes, "user");
    ASSERT_TRUE(with_user.has_value());
    ASSERT_TRUE(with_user->encryption.has_value());
    expect_plain(*with_user);
}

// Without /Length, the owner key is 128 bits for /V 4 and 40 bits otherwise;
// the file key keeps the handler's length.
TEST(LoadObjectDocumentDecrypting, OwnerPasswordWithoutLengthEntry) {
    auto r4 = pdf::new_protection_r4("user", "owner", -4, first_id);
    ASSERT_TRUE(r4.has_value());

    pdf::DocumentEncryption r3;
    r3.v = 2;
    r3.r = 3;
    r3.key_length_bits = 40;
    r3.p = -4;
    r3.o = pdf::owner_value_r2_to_r4("owner", "user", 3, 5).value();
    r3.file_key = pdf::file_key_r2_to_r4(
                      "user", {.r = 3, .key_bytes = 5, .o = r3.o, .p = r3.p, .first_id = first_id})
                      .value();
    r3.u = pdf::user_value_r2_to_r4(r3.file_key, 3, first_id).value();

    for (const pdf::DocumentEncryption& encryption : {*r4, r3}) {
        SCOPED_TRACE(encryption.v);
        const auto bytes = write_encrypted(
            plain_document_and(encryption), [](pdf::Dictionary& d) { d.remove("Length"); });
        auto as_owner = load_object_document_decrypting(bytes, "owner");
        ASSERT_TRUE(as_owner.has_value()) << damaged_structure_text(as_owner.error());
        ASSERT_TRUE(as_owner->encryption.has_value());
        EXPECT_EQ(as_owner->encryption->file_key, encryption.file_key);
        expect_plain(*as_owner);
    }
}

TEST(LoadObjectDocumentDecrypting, EncryptEntryWrittenDirectlyIsNotAnEncryption) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    const auto bytes = quorvane::testing::to_bytes(b.build(
        "<< /Root 1 0 R /Encrypt << /Filter /Standard /V 2 /R 3 /O (x) /U (y) /P -4 >> >>"));
    auto loaded = load_object_document_decrypting(bytes, std::nullopt);
    ASSERT_TRUE(loaded.has_value()) << damaged_structure_text(loaded.error());
    EXPECT_FALSE(loaded->encryption.has_value());
    EXPECT_TRUE(loaded->document.trailer.has("Encrypt"));
}

// ---- owner passwords typed with characters outside ASCII --------------------------------------

TEST(OwnerPasswordCandidates, Utf8ThenSingleBytes) {
    struct Row {
        std::string_view name;
        std::string typed;
        std::vector<std::string> candidates;
    };
    const Row rows[] = {
        {"ascii", "owner", {"owner"}},
        {"empty", "", {""}},
        {"latin1", "p\xC3\xA4ss", {"p\xC3\xA4ss", "p\xE4ss"}},
        {"above_ff", "p\xE2\x82\xAC", {"p\xE2\x82\xAC"}},
        {"mixed_above_ff", "\xC3\xA4\xE2\x82\xAC", {"\xC3\xA4\xE2\x82\xAC"}},
        {"invalid_utf8", "a\xFF", {"a\xFF"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(owner_password_candidates(row.typed), row.candidates);
    }
}

TEST(LoadObjectDocumentDecrypting, OwnerPasswordTriedAsUtf8AndAsLatin1) {
    struct Row {
        std::string_view name;
        std::string owner_bytes; // what the file was protected with
        std::string typed;
    };
    const Row rows[] = {
        {"latin1_bytes", "p\xE4ss", "p\xC3\xA4ss"},
        {"utf8_bytes", "p\xC3\xA4ss", "p\xC3\xA4ss"},
        {"utf8_above_ff", "p\xE2\x82\xAC", "p\xE2\x82\xAC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto bytes =
            encrypt_with_qpdf(plain_source_pdf(), testing::protect_r3(), "user", row.owner_bytes);
        auto loaded = load_object_document_decrypting(bytes, row.typed);
        ASSERT_TRUE(loaded.has_value()) << damaged_structure_text(loaded.error());
        expect_plain(*loaded);
    }
}

TEST(LoadObjectDocumentDecrypting, RecoveredUserPasswordMustHaveAText) {
    struct Row {
        std::string_view name;
        std::string user_bytes;
        bool opens;
    };
    const Row rows[] = {
        // é is the same byte in PDFDocEncoding and Latin-1.
        {"latin1_same_in_pdfdoc", "\xE9t\xE9", true},
        // 0x80 is a bullet in PDFDocEncoding, a control character in Latin-1.
        {"byte_read_differently", "\x80x", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto bytes = encrypt_with_qpdf(
            plain_source_pdf(), testing::protect_r4(true), row.user_bytes, "owner");
        auto loaded = load_object_document_decrypting(bytes, "owner");
        if (row.opens) {
            ASSERT_TRUE(loaded.has_value()) << damaged_structure_text(loaded.error());
            expect_plain(*loaded);
        } else {
            ASSERT_FALSE(loaded.has_value());
            EXPECT_EQ(
                damaged_structure_text(loaded.error()),
                "mot de passe utilisateur non représentable");
        }
    }
}

TEST(UserPasswordTextFromPadded, SplitsWhereThePaddingBegins) {
    const std::string padding(pdf::password_padding());
    struct Row {
        std::string_view name;
        std::string padded;
        std::optional<std::string> text;
    };
    const std::vector<Row> rows = {
        {"short_password", "user" + padding.substr(0, 28), "user"},
        {"empty_password", padding, ""},
        {"full_32_bytes", std::string(32, 'a'), std::string(32, 'a')},
        {"latin1_bytes", "\xE9t\xE9" + padding.substr(0, 29), "\xC3\xA9t\xC3\xA9"},
        // Longer than /O usually is: the split must leave at most 32 bytes.
        {"long_with_padding_after_32",
         std::string(32, 'b') + padding.substr(0, 8),
         std::string(32, 'b')},
        {"long_without_padding", std::string(40, 'c'), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(user_password_text_from_padded(row.padded), row.text);
    }
}

// ---- AES-256 passwords and SASLprep -----------------------------------------------------------

TEST(AttemptWithSaslprepRetry, RetriesOnlyWithADifferentPreparedForm) {
    struct Row {
        std::string_view name;
        std::string password;
        bool first_succeeds;
        std::vector<std::string> attempts;
    };
    const Row rows[] = {
        {"first_attempt_succeeds",
         "a\xC2\xA0"
         "b",
         true,
         {"a\xC2\xA0"
          "b"}},
        {"nbsp_becomes_space",
         "a\xC2\xA0"
         "b",
         false,
         {"a\xC2\xA0"
          "b",
          "a b"}},
        {"soft_hyphen_removed",
         "a\xC2\xAD"
         "b",
         false,
         {"a\xC2\xAD"
          "b",
          "ab"}},
        {"already_prepared", "ab", false, {"ab"}},
        {"prohibited_character", "a\x07", false, {"a\x07"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> attempts;
        auto result = attempt_with_saslprep_retry(
            row.password,
            [&](std::string_view text)
                -> std::expected<pdf::ObjectLevelDocument, error::CoreError> {
                attempts.emplace_back(text);
                if (row.first_succeeds && attempts.size() == 1) {
                    return pdf::ObjectLevelDocument{};
                }
                return std::unexpected(error::core_error_damaged_structure(
                    "attempt " + std::to_string(attempts.size())));
            });
        EXPECT_EQ(attempts, row.attempts);
        if (!row.first_succeeds) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(
                damaged_structure_text(result.error()),
                "attempt " + std::to_string(attempts.size()));
        }
    }
}

TEST(LoadObjectDocumentDecrypting, Aes256PasswordIsPreparedWithSaslprep) {
    // The file's password is stored prepared ("a b"); the user types a no-break space.
    const auto bytes = encrypt_with_qpdf(plain_source_pdf(), testing::protect_r6(), "a b", "owner");
    auto loaded = load_object_document_decrypting(
        bytes,
        "a\xC2\xA0"
        "b");
    ASSERT_TRUE(loaded.has_value()) << damaged_structure_text(loaded.error());
    expect_plain(*loaded);
}

// ---- one parse with a password ----------------------------------------------------------------

TEST(LoadObjectDocumentWithPassword, Outcomes) {
    const auto r3 = encrypt_with_qpdf(plain_source_pdf(), testing::protect_r3(), "user", "owner");
    auto ok = load_object_document_with_password(r3, "user");
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok->encryption.has_value());

    auto wrong = load_object_document_with_password(r3, "nope");
    ASSERT_FALSE(wrong.has_value());
    EXPECT_EQ(
        damaged_structure_text(wrong.error()),
        "déchiffrement : decryption error: incorrect password");

    // /Encrypt names an object that is no dictionary: the layer does not decrypt,
    // and the document still has /Encrypt.
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.add(3, "42");
    auto kept = load_object_document_with_password(
        quorvane::testing::to_bytes(b.build("<< /Root 1 0 R /Encrypt 3 0 R >>")), "user");
    ASSERT_FALSE(kept.has_value());
    EXPECT_EQ(damaged_structure_text(kept.error()), "déchiffrement impossible");
}

TEST(ComputeFileKeyR2ToR4, MatchesTheLayerAndNeedsAnId) {
    const auto bytes =
        encrypt_with_qpdf(plain_source_pdf(), testing::protect_r3(), "user", "owner");
    auto loaded = pdf::layer_parse(bytes, "user");
    ASSERT_TRUE(loaded.has_value());
    auto key = compute_file_key_r2_to_r4(*loaded->encryption, loaded->document, "user");
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, loaded->encryption->file_key);

    pdf::Document without_id = loaded->document;
    without_id.trailer.remove("ID");
    auto missing = compute_file_key_r2_to_r4(*loaded->encryption, without_id, "user");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "decryption error: the trailer has no /ID string");
}

} // namespace
} // namespace quorvane::core::object_io
