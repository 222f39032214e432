#include "core/src/document/open.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/view.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

namespace quorvane::core::document {
namespace {

using quorvane::testing::LogCapture;
using quorvane::testing::many_pages_pdf;
using quorvane::testing::PdfBuilder;
using quorvane::testing::to_bytes;

std::expected<OpenDocument, error::CoreError>
open(const std::string& bytes, std::optional<std::string> password = std::nullopt) {
    return open_document_with_engine(quorvane::testing::test_engine(), to_bytes(bytes), password);
}

// The engine document as the engine writes it, read at object level.
pdf::Document engine_copy(const OpenDocument& doc) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto bytes = object_io::save_pdfium_document_to_bytes(doc.engine_document->document());
    EXPECT_TRUE(bytes);
    auto loaded = object_io::load_object_document(*bytes, std::nullopt);
    EXPECT_TRUE(loaded);
    return loaded ? std::move(loaded->document) : pdf::Document{};
}

class OpenDocumentWithEngine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(quorvane::testing::test_engine().bindings); }
};

// ---- facts read from the bytes ------------------------------------------------

TEST(ReadByteFacts, Table) {
    const struct {
        std::string_view name;
        std::string_view bytes;
        bool links;
        bool images;
        bool user_unit;
        bool appearance_pass;
    } cases[] = {
        {"nothing", "%PDF-1.7 << /Type /Page >>", false, false, false, false},
        {"link", "/Subtype /Link", true, false, false, false},
        {"dests", "/Dests 4 0 R", true, false, false, false},
        {"object_streams_hide_everything", "/Type /ObjStm", true, false, true, true},
        {"image_then_space", "/Subtype /Image ", false, true, false, false},
        {"image_then_delimiter", "/Image/Width", false, true, false, false},
        {"image_at_the_end", "/ProcSet [/PDF] /Image", false, true, false, false},
        {"procedure_set_names",
         "/ProcSet [/PDF /ImageB /ImageC /ImageI]",
         false,
         false,
         false,
         false},
        {"image_b_then_image", "/ImageB /Image\n", false, true, false, false},
        {"user_unit", "/UserUnit 2", false, false, true, false},
        {"need_appearances", "/NeedAppearances true", false, false, false, true},
        {"signed", "/NeedAppearances true /ByteRange [0 1 2 3]", false, false, false, false},
        {"signed_object_streams", "/ObjStm /ByteRange", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteFacts facts = read_byte_facts(to_bytes(c.bytes));
        EXPECT_EQ(facts.names_links, c.links);
        EXPECT_EQ(facts.names_images, c.images);
        EXPECT_EQ(facts.may_use_user_unit, c.user_unit);
        EXPECT_EQ(facts.wants_appearance_pass, c.appearance_pass);
        EXPECT_EQ(bytes_may_use_user_unit(to_bytes(c.bytes)), c.user_unit);
    }
}

TEST_F(OpenDocumentWithEngine, FactsReachTheHandle) {
    auto plain = open(many_pages_pdf(2));
    ASSERT_TRUE(plain) << error::to_string(plain.error());
    EXPECT_EQ(plain->link_free_at, 0U);
    EXPECT_EQ(plain->image_free_at, 0U);
    EXPECT_FALSE(plain->may_use_user_unit);
    EXPECT_FALSE(plain->page_tree_checked);
    EXPECT_FALSE(plain->modified);

    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] /UserUnit 1 >>");
    b.add(4, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] >>");
    b.add(5, "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 >>");
    auto rich = open(b.build("<< /Root 1 0 R >>"));
    ASSERT_TRUE(rich);
    EXPECT_FALSE(rich->link_free_at.has_value());
    EXPECT_FALSE(rich->image_free_at.has_value());
    EXPECT_TRUE(rich->may_use_user_unit);
}

// ---- refusals -----------------------------------------------------------------

TEST_F(OpenDocumentWithEngine, NonPdfIsClassifiedAndRefused) {
    const struct {
        std::string_view name;
        std::string bytes;
        std::string_view text;
    } cases[] = {
        {"text", "Bonjour,\nceci n'est pas un document.\n", "ce fichier n'est pas un PDF (Text)"},
        {"png",
         std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
         "ce fichier n'est pas un PDF (Image)"},
        {"jpeg",
         std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11),
         "ce fichier n'est pas un PDF (Image)"},
        {"binary", std::string("\x01\x02\x00\x03zz", 6), "ce fichier n'est pas un PDF (Other)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LogCapture log("quorvane_core::engine");
        auto opened = open(c.bytes);
        ASSERT_FALSE(opened);
        EXPECT_TRUE(opened.error().is<error::NotPdf>());
        EXPECT_EQ(error::to_string(opened.error()), c.text);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(engine::engine_lock_depth(), 0U);
    }
}

TEST_F(OpenDocumentWithEngine, Passwords) {
    const std::string plain = many_pages_pdf(2);
    const std::string encrypted = quorvane::testing::qpdf_encrypt(plain, "user", "owner");
    const std::string required = "le document est protégé : mot de passe manquant ou incorrect";

    auto none = open(encrypted);
    ASSERT_FALSE(none);
    EXPECT_EQ(error::to_string(none.error()), required);
    auto wrong = open(encrypted, std::string("nope"));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(error::to_string(wrong.error()), required);

    auto user = open(encrypted, std::string("user"));
    ASSERT_TRUE(user) << error::to_string(user.error());
    EXPECT_EQ(user->password, "user");
    EXPECT_EQ(engine::document_page_count(*user), 2U);

    auto owner = open(encrypted, std::string("owner"));
    ASSERT_TRUE(owner) << error::to_string(owner.error());
    EXPECT_EQ(owner->password, "owner");
    EXPECT_EQ(owner->permissions, DocumentPermissions{});
}

TEST_F(OpenDocumentWithEngine, EmptyPasswordIsAPassword) {
    const std::string encrypted = quorvane::testing::qpdf_encrypt(
        many_pages_pdf(1), "", "owner", {.print = false, .extract = false});
    auto given = open(encrypted, std::string());
    ASSERT_TRUE(given) << error::to_string(given.error());
    ASSERT_TRUE(given->password.has_value());
    EXPECT_EQ(*given->password, "");
    EXPECT_FALSE(given->permissions.print);
    auto absent = open(encrypted);
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->password.has_value());
}

// ---- damaged files ----------------------------------------------------------------

TEST_F(OpenDocumentWithEngine, DamagedFilesOpen) {
    const std::string file = many_pages_pdf(3);
    const std::size_t body = file.find("1 0 obj");
    // Offsets far beyond the end of the file in every in-use entry.
    const std::string bad_offsets =
        std::regex_replace(file, std::regex("[0-9]{10} 00000 n"), "0099999999 00000 n");
    // The trailer dictionary cut short before startxref.
    std::string cut_trailer = file;
    const std::size_t trailer = cut_trailer.find("trailer\n");
    cut_trailer.replace(
        trailer, cut_trailer.find("startxref") - trailer, "trailer\n<< /Root 1 0 R /Si\n");
    // A cross-reference table far beyond the engine's object-number limit.
    std::string out_of_range = file;
    std::string bogus = "xref\n25165820 10\n";
    for (int i = 0; i < 10; ++i) {
        bogus += "0000000000 65535 f \n";
    }
    out_of_range.insert(out_of_range.find("xref\n0 "), bogus);

    const struct {
        std::string_view name;
        std::string bytes;
    } cases[] = {
        {"missing_header", file.substr(body)},
        {"offsets_out_of_range", bad_offsets},
        {"cut_trailer", cut_trailer},
        {"xref_beyond_object_limit", out_of_range},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = open(c.bytes);
        ASSERT_TRUE(opened) << error::to_string(opened.error());
        EXPECT_EQ(engine::document_page_count(*opened), 3U);
        auto image = engine::render_page_bitmap(*opened, 2, 61);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->height, 79U); // 792 × 61 / 612, rounded
    }
}

TEST_F(OpenDocumentWithEngine, TruncatedFileReportsItsRecoverablePages) {
    const std::string file = many_pages_pdf(4);
    // Cut inside the content stream of the last page: three pages arrived whole.
    const std::string truncated = file.substr(0, file.find("10 0 obj") + 20);
    const LogCapture log("quorvane_core::engine");
    auto opened = open(truncated);
    ASSERT_FALSE(opened);
    EXPECT_EQ(error::to_string(opened.error()), "fichier PDF incomplet : 3 page(s) récupérable(s)");
    EXPECT_EQ(engine::engine_lock_depth(), 0U);
}

TEST_F(OpenDocumentWithEngine, UnreadablePageTreeIsRebuiltFlat) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
    // Listed, but no reader can parse it: a page the engine cannot open.
    b.add(9, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] (never closed");
    const LogCapture log("quorvane_core::engine");
    auto opened = open(b.build("<< /Root 1 0 R >>"));
    ASSERT_TRUE(opened) << error::to_string(opened.error());
    EXPECT_TRUE(
        log.contains("warning pages illisibles par PDFium : arbre des pages reconstruit à plat"));
    EXPECT_EQ(engine::document_page_count(*opened), 2U);
    EXPECT_EQ(engine::page_size_points(*opened, 1).value(), (engine::PageSize{612, 792}));
}

// ---- signatures -------------------------------------------------------------------

TEST_F(OpenDocumentWithEngine, SignedFileIsOpenedUnchanged) {
    PdfBuilder b;
    b.add(
        1,
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 6 0 R] /NeedAppearances true "
        "/SigFlags 3 >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 6 0 R] >>");
    b.add(
        4, "<< /FT /Sig /T (s) /V 5 0 R /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /P 3 0 R >>");
    b.add(5, "<< /Type /Sig /Contents <0102030405> /ByteRange [0 10 20 30] >>");
    b.add(6, "<< /FT /Btn /T (box) /Type /Annot /Subtype /Widget /Rect [10 10 30 30] /P 3 0 R >>");
    const std::string file = b.build("<< /Root 1 0 R >>");
    auto opened = open(file);
    ASSERT_TRUE(opened) << error::to_string(opened.error());
    EXPECT_EQ(opened->signature_state.tag, signatures::SignatureTag::Signed);
    EXPECT_EQ(opened->signature_state.signed_length, file.size());
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const auto& held = opened->engine_document->document().bytes();
    EXPECT_EQ(std::string(held.begin(), held.end()), file);
    EXPECT_TRUE(opened->appearances_created.empty());
}

// ---- the appearance pass ------------------------------------------------------

// A form asking for appearances, with an unchecked check box whose widget
// has no /AP and a text field holding `text`.
std::string need_appearances_pdf(std::string_view text_value, std::string_view need = "true") {
    PdfBuilder b;
    b.add(
        1,
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] /NeedAppearances " +
            std::string(need) + " /DA (/Helv 0 Tf 0 g) >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R] >>");
    b.add(
        4,
        "<< /FT /Btn /T (box) /V /Off /Type /Annot /Subtype /Widget /Rect [10 10 30 30] /P 3 0 R "
        "/MK << /BC [0] >> >>");
    b.add(
        5,
        "<< /FT /Tx /T (name) /V " + std::string(text_value) +
            " /Type /Annot /Subtype /Widget /Rect [50 10 150 30] /P 3 0 R >>");
    return b.build("<< /Root 1 0 R >>");
}

TEST_F(OpenDocumentWithEngine, MissingCheckBoxAppearanceIsWritten) {
    const LogCapture log("quorvane_core::engine");
    auto opened = open(need_appearances_pdf("(Ada Lovelace)"));
    ASSERT_TRUE(opened) << error::to_string(opened.error());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(opened->appearances_created.empty()); // the writer reported nothing undrawable
    const pdf::Document copy = engine_copy(*opened);
    auto box = copy.get_dictionary({4, 0});
    ASSERT_TRUE(box);
    ASSERT_TRUE((*box)->has("AP"));
    auto ap = copy.dereference(*(*box)->get("AP"));
    ASSERT_TRUE(ap);
    auto normal = copy.dereference(*(*ap->object->as_dict())->get("N"));
    ASSERT_TRUE(normal);
    const pdf::Dictionary& states = **normal->object->as_dict();
    EXPECT_TRUE(states.has("Yes"));
    EXPECT_TRUE(states.has("Off"));
    EXPECT_EQ(*(*box)->get("AS")->as_name(), "Off");
    // Only WinAnsi text: /NeedAppearances stays for the viewer.
    auto catalog = copy.catalog();
    ASSERT_TRUE(catalog);
    auto acroform = copy.dereference(*(*catalog)->get("AcroForm"));
    EXPECT_TRUE((*acroform->object->as_dict())->has("NeedAppearances"));
}

TEST_F(OpenDocumentWithEngine, TextBeyondWinAnsiFailsThePassAndOpensAsGiven) {
    const std::string file = need_appearances_pdf("<FEFF03A9>"); // Ω
    const LogCapture log("quorvane_core::engine");
    auto opened = open(file);
    ASSERT_TRUE(opened) << error::to_string(opened.error());
    EXPECT_TRUE(log.contains(
        "warning apparences manquantes du formulaire non créées : police « Helv » inutilisable : "
        "police indisponible : apparences de texte non disponibles dans cette version"));
    EXPECT_TRUE(opened->appearances_created.empty());
    // The check box was not written either: the document is the given one.
    const pdf::Document copy = engine_copy(*opened);
    auto box = copy.get_dictionary({4, 0});
    ASSERT_TRUE(box);
    EXPECT_FALSE((*box)->has("AS"));
}

TEST_F(OpenDocumentWithEngine, FormWithoutNeedAppearancesIsNotRewritten) {
    const std::string file = need_appearances_pdf("(x)", "false");
    const LogCapture log("quorvane_core::engine");
    auto opened = open(file);
    ASSERT_TRUE(opened) << error::to_string(opened.error());
    EXPECT_TRUE(log.lines().empty());
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const auto& held = opened->engine_document->document().bytes();
    EXPECT_EQ(std::string(held.begin(), held.end()), file);
}

} // namespace
} // namespace quorvane::core::document
