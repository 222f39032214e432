#include "core/src/pdf/layer.hpp"

#include "core/src/pdf/security.hpp"
#include "core/tests/pdf/parser_test_support.hpp"
#include "core/tests/pdf/writer_qpdf.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvane::core::pdf {
namespace {

using quorvane::testing::PdfBuilder;
using testing::bytes_of;

const std::string title = "Quarterly report";
const std::string xmp = "<?xpacket begin=''?><x:xmpmeta xmlns:x='adobe:ns:meta/'/><?xpacket end='w'?>";

// A small document with strings in several places (literal and UTF-16 text,
// a date, an annotation), a content stream and a metadata stream.
std::string source_document() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Annots [8 0 R] >>");
    b.add_stream(4, "<< >>", "BT /F1 12 Tf 10 10 Td (Hello) Tj ET");
    b.add(5, "<< /Title (" + title + ") /Author <FEFF00C9006D0069006C0065> /CreationDate (D:20240102030405Z) >>");
    b.add_stream(6, "<< /Type /Metadata /Subtype /XML >>", xmp);
    b.add(7, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Rotate 90 >>");
    b.add(8, "<< /Type /Annot /Subtype /Text /Rect [1 2 3.5 4] /Contents (note) /NM <0102> >>");
    return b.build("<< /Root 1 0 R /Info 5 0 R /ID [<00112233445566778899AABBCCDDEEFF> <00112233445566778899AABBCCDDEEFF>] >>");
}

enum class Crypt { None, R2Rc4, R3Rc4, R4Rc4, R4Aes, R4AesPlainMetadata, R5Aes, R6Aes };

struct WriteMode {
    std::string_view name;
    bool object_streams = false;
    bool linearize = false;
    Crypt crypt = Crypt::None;
    const char* user = "user";
};

quorvane::testing::QpdfCipher cipher_of(Crypt crypt) {
    using quorvane::testing::QpdfCipher;
    switch (crypt) {
    case Crypt::None:
        return QpdfCipher::None;
    case Crypt::R2Rc4:
        return QpdfCipher::Rc4Revision2;
    case Crypt::R3Rc4:
        return QpdfCipher::Rc4Revision3;
    case Crypt::R4Rc4:
        return QpdfCipher::Rc4Revision4;
    case Crypt::R4Aes:
    case Crypt::R4AesPlainMetadata:
        return QpdfCipher::Aes128;
    case Crypt::R5Aes:
        return QpdfCipher::Aes256Revision5;
    case Crypt::R6Aes:
        return QpdfCipher::Aes256;
    }
    return QpdfCipher::None;
}

std::string qpdf_written(const std::string& in, const WriteMode& m) {
    using quorvane::testing::QpdfObjectStreams;
    return quorvane::testing::qpdf_rewrite(
        in,
        {.cipher = cipher_of(m.crypt),
         .user = m.user,
         .encrypt_metadata = m.crypt != Crypt::R4AesPlainMetadata,
         .object_streams =
             m.object_streams ? QpdfObjectStreams::Generate : QpdfObjectStreams::Preserve,
         .compress_streams = false, // stream data stays comparable with the source
         .static_id = true,
         .linearize = m.linearize});
}

bool structural(const Object& object) {
    const auto* stream = std::get_if<Stream>(&object.value);
    if (stream == nullptr) {
        return false;
    }
    const Object* type = stream->dict.get("Type");
    const auto name = type != nullptr ? type->as_name() : std::unexpected(ObjectError{});
    return name && (*name == "ObjStm" || *name == "XRef");
}

// Both readers see the same objects with the same (decrypted) values;
// object and xref streams, whose data differs by design, are left out.
void expect_same_as_qpdf(const Document& ours, const std::string& file, const char* password) {
    testing::QpdfRead peer = testing::read_with_qpdf(bytes_of(file), password);
    ASSERT_TRUE(peer.qpdf) << peer.error;
    QPDFObjectHandle encrypt = peer.qpdf->getTrailer().getKey("/Encrypt");
    std::size_t compared = 0;
    for (QPDFObjectHandle& handle : peer.qpdf->getAllObjects()) {
        const Object theirs = testing::from_qpdf(handle);
        if (structural(theirs) || (encrypt.isIndirect() && handle.getObjGen() == encrypt.getObjGen())) {
            continue;
        }
        const ObjectId id{static_cast<std::uint32_t>(handle.getObjectID()),
                          static_cast<std::uint16_t>(handle.getGeneration())};
        SCOPED_TRACE(::testing::Message() << "object " << id.number << " " << id.generation);
        const Object* mine = ours.find(id);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(testing::canonical(*mine), theirs);
        ++compared;
    }
    std::size_t own = 0;
    for (const auto& [id, object] : ours.objects) {
        own += structural(object) ? 0 : 1;
    }
    EXPECT_EQ(compared, own);
    EXPECT_GE(compared, 8u);
}

const Dictionary& info_of(const Document& doc) {
    return **doc.get_dictionary(*doc.trailer.get("Info")->as_reference());
}

// The /Title bytes (the writer may have changed the string's form).
std::string title_of(const Document& doc) {
    auto s = info_of(doc).get("Title")->as_string();
    return s ? (*s)->bytes : "(not a string)";
}

// ---- files qpdf writes load with the same objects -------------------------------------------

const WriteMode plain_modes[] = {
    {.name = "classic"},
    {.name = "object_streams", .object_streams = true},
    {.name = "linearized", .linearize = true},
    {.name = "linearized_object_streams", .object_streams = true, .linearize = true},
};

void PrintTo(const WriteMode& m, std::ostream* os) {
    *os << m.name;
}

class QpdfWritten : public ::testing::TestWithParam<WriteMode> {};

TEST_P(QpdfWritten, LoadsWithTheSameObjects) {
    const WriteMode& m = GetParam();
    const std::string file = qpdf_written(source_document(), m);
    auto loaded = layer_parse(bytes_of(file), std::nullopt);
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_FALSE(loaded->encryption);
    const Document& doc = loaded->document;
    EXPECT_EQ(doc.xref_form, m.object_streams ? XrefForm::Stream : XrefForm::Table);
    EXPECT_TRUE(doc.catalog());
    EXPECT_EQ(title_of(doc), title);
    expect_same_as_qpdf(doc, file, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pdf, QpdfWritten, ::testing::ValuesIn(plain_modes), [](const auto& p) {
    return std::string(p.param.name);
});

// ---- encrypted files ------------------------------------------------------------------------

struct CryptCase {
    WriteMode mode;
    int v;
    int r;
};

const CryptCase crypt_cases[] = {
    {{.name = "r2_rc4_40", .crypt = Crypt::R2Rc4}, 1, 2},
    {{.name = "r3_rc4_128", .crypt = Crypt::R3Rc4}, 2, 3},
    {{.name = "r4_rc4", .crypt = Crypt::R4Rc4}, 4, 4},
    {{.name = "r4_aes128", .crypt = Crypt::R4Aes}, 4, 4},
    {{.name = "r4_aes128_object_streams", .object_streams = true, .crypt = Crypt::R4Aes}, 4, 4},
    {{.name = "r4_aes128_plain_metadata", .crypt = Crypt::R4AesPlainMetadata}, 4, 4},
    {{.name = "r5_aes256", .crypt = Crypt::R5Aes}, 5, 5},
    {{.name = "r6_aes256", .crypt = Crypt::R6Aes}, 5, 6},
    {{.name = "r6_aes256_object_streams_linearized", .object_streams = true, .linearize = true,
      .crypt = Crypt::R6Aes}, 5, 6},
};

void PrintTo(const CryptCase& c, std::ostream* os) {
    *os << c.mode.name;
}

class Encrypted : public ::testing::TestWithParam<CryptCase> {
protected:
    std::string file_ = qpdf_written(source_document(), GetParam().mode);
};

TEST_P(Encrypted, UserPasswordDecryptsAndAttachesTheEncryption) {
    const CryptCase& c = GetParam();
    auto loaded = layer_parse(bytes_of(file_), "user");
    ASSERT_TRUE(loaded) << loaded.error().message();
    ASSERT_TRUE(loaded->encryption);
    const DocumentEncryption& e = *loaded->encryption;
    EXPECT_EQ(e.v, c.v);
    EXPECT_EQ(e.r, c.r);
    EXPECT_EQ(e.encrypt_metadata, c.mode.crypt != Crypt::R4AesPlainMetadata);
    const Document& doc = loaded->document;
    EXPECT_FALSE(doc.trailer.has("Encrypt"));
    ASSERT_TRUE(e.encrypt_dict_id);
    EXPECT_EQ(doc.find(*e.encrypt_dict_id), nullptr);
    EXPECT_FALSE(doc.is_encrypted());
    EXPECT_EQ(title_of(doc), title);
    const Object* metadata = (*doc.catalog())->get("Metadata");
    auto stream = (*doc.get_object(*metadata->as_reference()))->as_stream();
    ASSERT_TRUE(stream);
    EXPECT_EQ((*stream)->content, xmp);
    expect_same_as_qpdf(doc, file_, "user");
}

TEST_P(Encrypted, OwnerPasswordGivesTheSameDocumentAndKey) {
    auto user = layer_parse(bytes_of(file_), "user");
    auto owner = layer_parse(bytes_of(file_), "owner");
    ASSERT_TRUE(user && owner) << (owner ? "" : owner.error().message());
    ASSERT_TRUE(owner->encryption);
    EXPECT_EQ(owner->encryption->file_key, user->encryption->file_key);
    EXPECT_EQ(owner->document.objects, user->document.objects);
}

TEST_P(Encrypted, NoPasswordReturnsTheDocumentAsParsed) {
    auto loaded = layer_parse(bytes_of(file_), std::nullopt);
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_FALSE(loaded->encryption);
    const Document& doc = loaded->document;
    EXPECT_TRUE(doc.trailer.has("Encrypt"));
    EXPECT_TRUE(doc.is_encrypted());
    if (!GetParam().mode.object_streams) {
        // Still enciphered.
        EXPECT_NE(title_of(doc), title);
    }
}

TEST_P(Encrypted, WrongPasswordFails) {
    auto loaded = layer_parse(bytes_of(file_), "wrong");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().code, ObjectError::Code::Decryption);
}

INSTANTIATE_TEST_SUITE_P(Pdf, Encrypted, ::testing::ValuesIn(crypt_cases), [](const auto& p) {
    return std::string(p.param.mode.name);
});

TEST(LayerParse, EmptyUserPasswordOpensWithoutAndDespiteAPassword) {
    for (const Crypt crypt : {Crypt::R3Rc4, Crypt::R4Aes, Crypt::R6Aes}) {
        SCOPED_TRACE(static_cast<int>(crypt));
        const std::string file =
            qpdf_written(source_document(), {.name = "", .object_streams = true, .crypt = crypt, .user = ""});
        for (const std::optional<std::string_view> password :
             {std::optional<std::string_view>{}, std::optional<std::string_view>{"anything"}}) {
            auto loaded = layer_parse(bytes_of(file), password);
            ASSERT_TRUE(loaded) << loaded.error().message();
            ASSERT_TRUE(loaded->encryption);
            EXPECT_EQ(title_of(loaded->document), title);
        }
    }
}

TEST(LayerParse, UnencryptedFileIgnoresThePassword) {
    const std::string file = source_document();
    auto loaded = layer_parse(bytes_of(file), "secret");
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->encryption);
    EXPECT_EQ(loaded->document.objects.size(), 8u);
}

// An /Encrypt that is not a reference to a dictionary is no encryption: the
// document comes back as parsed, whatever the password.
TEST(LayerParse, EncryptThatIsNotAReferenceToADictionary) {
    const std::string encrypts[] = {
        "/Encrypt << /Filter /Standard /V 2 /R 3 /O <00> /U <00> /P -4 >>",
        "/Encrypt 9 0 R",
        "/Encrypt 3 0 R",
    };
    for (const std::string& e : encrypts) {
        SCOPED_TRACE(e);
        PdfBuilder b;
        b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        b.add(3, "(a string, not a dictionary)");
        auto loaded = layer_parse(bytes_of(b.build("<< /Root 1 0 R " + e + " >>")), "pw");
        ASSERT_TRUE(loaded) << loaded.error().message();
        EXPECT_FALSE(loaded->encryption);
        EXPECT_TRUE(loaded->document.trailer.has("Encrypt"));
        EXPECT_EQ(*loaded->document.find({3, 0}), Object{String{"a string, not a dictionary"}});
    }
}

// Identity crypt filters with a user password the empty text does not match:
// without a password the data, in clear, comes back as parsed.
TEST(LayerParse, IdentityOnlyEncryptionWithoutPasswordComesBackAsParsed) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.add(3, "<< /Title (clear) >>");
    b.add(4, "<< /Filter /Standard /V 4 /R 4 /Length 128 /CF << /StdCF << /CFM /AESV2 /Length 16 >> >> "
             "/StmF /Identity /StrF /Identity /O <" + std::string(64, 'A') + "> /U <" + std::string(64, 'B') +
             "> /P -4 >>");
    const std::string file =
        b.build("<< /Root 1 0 R /Info 3 0 R /Encrypt 4 0 R /ID [<0011> <0011>] >>");
    auto loaded = layer_parse(bytes_of(file), std::nullopt);
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_FALSE(loaded->encryption);
    EXPECT_TRUE(loaded->document.is_encrypted());
    EXPECT_EQ(title_of(loaded->document), "clear");
    EXPECT_TRUE(is_identity_only_encryption(**loaded->document.get_dictionary({4, 0})));
    // A wrong password is a failure of the layer; the engine's loading goes on
    // with the document as parsed in that case.
    EXPECT_FALSE(layer_parse(bytes_of(file), "wrong"));
}

// A string that cannot be AES data (3 bytes) is kept as stored; the rest of
// the document is decrypted.
TEST(LayerParse, ObjectThatFailsToDecryptIsKeptAsStored) {
    const std::string encrypted = qpdf_written(source_document(), {.name = "", .crypt = Crypt::R4Aes});
    QPDF qpdf;
    qpdf.processMemoryFile("encrypted", encrypted.data(), encrypted.size(), "user");
    QPDFObjectHandle trailer = qpdf.getTrailer();
    const std::string entries = "/Root " + trailer.getKey("/Root").unparse() + " /Info " +
                                trailer.getKey("/Info").unparse() + " /Encrypt " +
                                trailer.getKey("/Encrypt").unparse() + " /ID " +
                                trailer.getKey("/ID").unparse();
    const int next = static_cast<int>(qpdf.getObjectCount()) + 1;
    const std::string updated = testing::append_update(encrypted, {{next, "<414243>"}}, entries, next + 1);
    auto loaded = layer_parse(bytes_of(updated), "user");
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_EQ(*loaded->document.find({static_cast<std::uint32_t>(next), 0}),
              (Object{String{"ABC", StringFormat::Hexadecimal}}));
    EXPECT_EQ(title_of(loaded->document), title);
}

TEST(LayerParse, FailsOnlyForUnreadableBytes) {
    auto none = layer_parse(bytes_of("not a pdf"), std::nullopt);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "parse error: invalid file header");
}

} // namespace
} // namespace quorvane::core::pdf
