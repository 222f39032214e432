#include "core/src/object_io/object_io.hpp"

#include "core/src/object_io/page_listing.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/tests/engine/log_capture.hpp"
#include "core/tests/object_io/object_io_test_support.hpp"
#include "core/tests/object_io/qpdf_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::object_io {
namespace {

using quorvane::testing::LogCapture;
using quorvane::testing::PdfBuilder;
using quorvane::testing::to_bytes;
using testing::ref;

constexpr std::string_view root_warning =
    "warning racine de l'arbre des pages sans /Kids : lue comme l'unique page, comme PDFium";

std::string damaged_text(const error::CoreError& e) {
    const auto* damaged = e.get_if<error::DamagedStructure>();
    return damaged != nullptr ? damaged->text : "not DamagedStructure: " + error::to_string(e);
}

bool contains(const std::vector<std::uint8_t>& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// ---- load_object_document ---------------------------------------------------------------------

TEST(LoadObjectDocument, RootWithoutKidsIsReadAsTheOnlyPage) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Page /MediaBox [0 0 300 200] /Contents 3 0 R >>");
    b.add_stream(3, "<< >>", "0 0 m");
    LogCapture log(log_target);
    auto loaded = load_object_document(to_bytes(b.build("<< /Root 1 0 R >>")), std::nullopt);
    ASSERT_TRUE(loaded.has_value()) << damaged_text(loaded.error());
    EXPECT_TRUE(log.contains(root_warning));

    const pdf::Document& doc = loaded->document;
    const pdf::Object* pages = doc.catalog().value()->get("Pages");
    ASSERT_NE(pages, nullptr);
    const pdf::ObjectId root = pages->as_reference().value();
    EXPECT_NE(root, ref(2));
    EXPECT_EQ(*doc.get_dictionary(root).value()->get("Kids"), testing::ref_array({2}));
    const pdf::Dictionary& page = *doc.get_dictionary(ref(2)).value();
    EXPECT_EQ(*page.get("Parent"), pdf::Object{root});
    EXPECT_TRUE(page.has("MediaBox"));
    const PageTreeReading reading = page_tree_page_ids(doc);
    EXPECT_TRUE(reading.consistent);
    EXPECT_EQ(testing::describe_pages(reading.pages), (std::vector<std::string>{"2"}));
}

TEST(LoadObjectDocument, OtherTreesAreReturnedAsParsed) {
    struct Row {
        std::string_view name;
        std::vector<std::pair<int, std::string>> objects;
    };
    const std::vector<Row> rows = {
        {"pages_direct_dictionary",
         {{1, "<< /Type /Catalog /Pages << /Type /Page /MediaBox [0 0 1 1] >> >>"}}},
        {"pages_missing_object", {{1, "<< /Type /Catalog /Pages 7 0 R >>"}}},
        {"root_not_a_dictionary", {{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "[3 0 R]"}}},
        {"root_with_kids",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Page /Parent 2 0 R >>"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PdfBuilder b;
        for (const auto& [number, body] : row.objects) {
            b.add(number, body);
        }
        const auto bytes = to_bytes(b.build("<< /Root 1 0 R >>"));
        LogCapture log(log_target);
        auto loaded = load_object_document(bytes, std::nullopt);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(
            loaded->document.objects, pdf::layer_parse(bytes, std::nullopt)->document.objects);
        EXPECT_FALSE(log.contains(root_warning));
    }
}

TEST(LoadObjectDocument, LoadErrorsPassThrough) {
    auto loaded = load_object_document(to_bytes("not a pdf"), std::nullopt);
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(damaged_text(loaded.error()), "lecture : parse error: invalid file header");
}

// ---- serialize_object_document ----------------------------------------------------------------

TEST(SerializeObjectDocument, PlainDocumentRoundTrips) {
    const auto source = to_bytes(quorvane::testing::many_pages_pdf(3));
    auto loaded = load_object_document(source, std::nullopt);
    ASSERT_TRUE(loaded.has_value());
    const pdf::Document before = loaded->document;
    auto bytes = serialize_object_document(std::move(*loaded));
    ASSERT_TRUE(bytes.has_value());

    auto reloaded = load_object_document(*bytes, std::nullopt);
    ASSERT_TRUE(reloaded.has_value());
    EXPECT_EQ(reloaded->document.objects, before.objects);
    EXPECT_EQ(
        collect_page_tree_object_ids(reloaded->document).value(),
        collect_page_tree_object_ids(before).value());

    auto read = pdf::testing::read_with_qpdf(*bytes);
    ASSERT_NE(read.qpdf, nullptr) << read.error;
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.qpdf->getAllPages().size(), 3u);
    pdf::testing::expect_same_objects(before, *read.qpdf);
}

TEST(SerializeObjectDocument, CrossReferenceStreamFileKeepsItsFormWithoutObjectStreams) {
    const std::string source = quorvane::testing::many_pages_pdf(2);
    const std::vector<std::uint8_t> packed = quorvane::testing::qpdf_rewrite_bytes(
        source, {.object_streams = quorvane::testing::QpdfObjectStreams::Generate});
    ASSERT_TRUE(contains(packed, "/ObjStm"));

    auto loaded = load_object_document(packed, std::nullopt);
    ASSERT_TRUE(loaded.has_value());
    auto bytes = serialize_object_document(std::move(*loaded));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(contains(*bytes, "/Type /XRef"));
    EXPECT_FALSE(contains(*bytes, "/ObjStm"));
    EXPECT_FALSE(contains(*bytes, "\nxref\n"));
    const std::string_view tail = "%%EOF";
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), bytes->rbegin()));

    auto read = pdf::testing::read_with_qpdf(*bytes);
    ASSERT_NE(read.qpdf, nullptr) << read.error;
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.qpdf->getAllPages().size(), 2u);
}

struct ProtectedCase {
    std::string_view name;
    testing::Protect protect;
};

void PrintTo(const ProtectedCase& c, std::ostream* os) {
    *os << c.name;
}

class SerializeProtected : public ::testing::TestWithParam<ProtectedCase> {};

TEST_P(SerializeProtected, EncryptedAgainWithTheSamePasswords) {
    const auto source = testing::encrypt_with_qpdf(
        quorvane::testing::many_pages_pdf(2), GetParam().protect, "user", "owner");
    auto loaded = load_object_document(source, "user");
    ASSERT_TRUE(loaded.has_value()) << damaged_text(loaded.error());
    ASSERT_TRUE(loaded->encryption.has_value());
    const pdf::DocumentEncryption encryption = *loaded->encryption;
    const pdf::Document plain = loaded->document;

    auto bytes = serialize_object_document(std::move(*loaded));
    ASSERT_TRUE(bytes.has_value()) << damaged_text(bytes.error());
    EXPECT_TRUE(contains(*bytes, "/Encrypt"));

    for (const char* password : {"user", "owner"}) {
        SCOPED_TRACE(password);
        auto read = pdf::testing::read_with_qpdf(*bytes, password);
        ASSERT_NE(read.qpdf, nullptr) << read.error;
        EXPECT_TRUE(read.warnings.empty());
        EXPECT_TRUE(read.qpdf->isEncrypted());
        EXPECT_EQ(read.qpdf->getAllPages().size(), 2u);
        pdf::Document without_encrypt = plain;
        pdf::testing::expect_same_objects(without_encrypt, *read.qpdf);
    }
    auto refused = pdf::testing::read_with_qpdf(*bytes, "wrong");
    EXPECT_EQ(refused.qpdf, nullptr);

    auto reloaded = load_object_document(*bytes, "owner");
    ASSERT_TRUE(reloaded.has_value()) << damaged_text(reloaded.error());
    ASSERT_TRUE(reloaded->encryption.has_value());
    EXPECT_EQ(reloaded->encryption->file_key, encryption.file_key);
    EXPECT_EQ(reloaded->encryption->o, encryption.o);
    EXPECT_EQ(reloaded->encryption->u, encryption.u);
    EXPECT_EQ(reloaded->document.objects, plain.objects);
}

INSTANTIATE_TEST_SUITE_P(
    ObjectIo,
    SerializeProtected,
    ::testing::Values(
        ProtectedCase{"rc4_40_r2", testing::protect_r2()},
        ProtectedCase{"rc4_128_r3", testing::protect_r3()},
        ProtectedCase{"aes128_r4", testing::protect_r4(true)},
        ProtectedCase{"aes128_r4_plain_metadata", testing::protect_r4(true, false)},
        ProtectedCase{"aes256_r6", testing::protect_r6()}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SerializeObjectDocument, Failures) {
    pdf::Document doc = testing::parse_document(quorvane::testing::many_pages_pdf(1));

    pdf::ObjectLevelDocument bad_mark{doc, std::nullopt};
    bad_mark.document.binary_mark = "\xE2z";
    auto written = serialize_object_document(std::move(bad_mark));
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(damaged_text(written.error()), "écriture : Invalid binary mark");

    // A document that still names its encryption dictionary cannot be encrypted again.
    auto protection = pdf::new_protection_r4("u", "o", -4, "0123456789abcdef");
    ASSERT_TRUE(protection.has_value());
    pdf::ObjectLevelDocument twice{doc, *protection};
    twice.document.set_object(ref(99), protection->encrypt_dictionary());
    twice.document.trailer.set("Encrypt", ref(99));
    auto encrypted = serialize_object_document(std::move(twice));
    ASSERT_FALSE(encrypted.has_value());
    EXPECT_EQ(
        damaged_text(encrypted.error()),
        "chiffrement : encryption error: document is already encrypted");
}

} // namespace
} // namespace quorvane::core::object_io
