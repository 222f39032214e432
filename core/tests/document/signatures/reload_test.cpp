#include "core/src/document/signatures/reload.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::document::signatures {
namespace {

using quorvane::testing::handle_loaded;
using quorvane::testing::LogCapture;
using quorvane::testing::many_pages_pdf;
using quorvane::testing::to_bytes;

constexpr std::string_view signed_line =
    "info document signé réécrit : les signatures ne survivront pas à l'enregistrement";

int pages_of(const OpenDocument& doc) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    return doc.engine_document->document().page_count();
}

float first_page_width(const engine::EngineDocument& shared) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    FS_SIZEF size{};
    shared.document().bindings().call<&engine::PdfiumFunctions::FPDF_GetPageSizeByIndexF>(
        shared.document().handle(), 0, &size);
    return size.width;
}

class Reload : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(quorvane::testing::test_engine().bindings); }
};

TEST_F(Reload, InstallsTheRewriteForEveryHolder) {
    OpenDocument doc = handle_loaded(many_pages_pdf(2, "[0 0 612 792]"));
    const engine::EngineDocumentPtr worker_share = doc.engine_document;
    const auto old_units = doc.page_user_units.get();
    const auto old_structure = doc.has_structure_tree;
    doc.form_state->lock()->page_has_widgets = std::vector<std::uint8_t>{0, 0};
    const std::uint64_t text_generation = doc.page_text_cache->generation.load();

    auto installed =
        reload_engine_document_checked(doc, to_bytes(many_pages_pdf(2, "[0 0 300 300]")), 2, false);
    ASSERT_TRUE(installed) << error::to_string(installed.error());
    EXPECT_EQ(first_page_width(*worker_share), 300.0F);
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 1U);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.edit_counter, 1U);
    EXPECT_EQ(doc.change_generation.load(), 1U);
    EXPECT_TRUE(doc.page_tree_checked);
    EXPECT_NE(doc.page_user_units.get(), old_units);
    EXPECT_NE(doc.has_structure_tree, old_structure);
    EXPECT_FALSE(doc.form_state->lock()->page_has_widgets.has_value());
    EXPECT_EQ(doc.page_text_cache->generation.load(), text_generation + 1);
}

TEST_F(Reload, RewriteThatChangesTheStructureIsRefused) {
    const std::string plain = many_pages_pdf(3);
    const std::string refused =
        "structure du document endommagée ou non prise en charge : la réécriture modifierait la "
        "structure du document";
    const struct {
        std::string_view name;
        std::string current;
        std::optional<std::string> password;
        std::string rewrite;
        std::uint64_t expected_pages;
    } cases[] = {
        {"page_lost", plain, std::nullopt, many_pages_pdf(2), 3},
        {"count_not_expected", plain, std::nullopt, plain, 4},
        {"encryption_lost",
         quorvane::testing::qpdf_encrypt(plain, "user", "owner"),
         "user",
         plain,
         3},
        {"encryption_gained",
         plain,
         std::nullopt,
         quorvane::testing::qpdf_encrypt(plain, "", "owner"),
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDocument doc = handle_loaded(c.current, c.password);
        auto installed =
            reload_engine_document_checked(doc, to_bytes(c.rewrite), c.expected_pages, false);
        ASSERT_FALSE(installed);
        EXPECT_EQ(error::to_string(installed.error()), refused);
        EXPECT_EQ(pages_of(doc), 3);
        EXPECT_EQ(doc.engine_document->structural_changes.load(), 0U);
        EXPECT_EQ(doc.change_generation.load(), 0U);
        EXPECT_FALSE(doc.modified);
    }
}

TEST_F(Reload, LoadFailureIsReturned) {
    OpenDocument doc = handle_loaded(many_pages_pdf(1));
    auto installed = reload_engine_document_checked(doc, to_bytes("not a pdf at all\n"), 1, false);
    ASSERT_FALSE(installed);
    EXPECT_EQ(error::to_string(installed.error()), "ce fichier n'est pas un PDF (Text)");
    EXPECT_EQ(doc.edit_counter, 0U);
}

TEST_F(Reload, SignedDocumentRewrittenInFullWarnsOnce) {
    const std::string file = quorvane::testing::signature_field_pdf(
        "<< /Type /Sig /Contents <01> /ByteRange [0 1 2 3] >>");
    OpenDocument doc = handle_loaded(file);
    ASSERT_EQ(doc.signature_state.tag, SignatureTag::Signed);
    {
        const LogCapture log("quorvane_core::document::signatures");
        ASSERT_TRUE(reload_engine_document_checked(doc, to_bytes(file), 1, true));
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(doc.signature_state.tag, SignatureTag::Signed);
    }
    const LogCapture log("quorvane_core::document::signatures");
    ASSERT_TRUE(reload_engine_document_checked(doc, to_bytes(file), 1, false));
    ASSERT_TRUE(reload_engine_document_checked(doc, to_bytes(file), 1, false));
    EXPECT_TRUE(log.contains(signed_line));
    EXPECT_EQ(log.lines().size(), 1U);
    EXPECT_EQ(doc.signature_state.tag, SignatureTag::Lost);
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 3U);
}

TEST(ResolveCatalogEntry, Shapes) {
    pdf::Document doc;
    pdf::Dictionary catalog;
    catalog.set("ViewerPreferences", pdf::ObjectId{5, 0});
    catalog.set("Names", pdf::Dictionary{});
    catalog.set("Direct", pdf::Object{3});
    catalog.set("Broken", pdf::ObjectId{6, 0});
    catalog.set("Missing", pdf::ObjectId{99, 0});
    doc.set_object({1, 0}, catalog);
    pdf::Dictionary prefs;
    prefs.set("HideToolbar", true);
    doc.set_object({5, 0}, prefs);
    doc.set_object({6, 0}, pdf::Object{7});
    doc.trailer.set("Root", pdf::ObjectId{1, 0});

    auto referenced = resolve_catalog_entry(doc, "ViewerPreferences");
    ASSERT_TRUE(referenced);
    EXPECT_TRUE((*referenced)->has("HideToolbar"));
    EXPECT_TRUE(resolve_catalog_entry(doc, "Names"));

    auto broken = resolve_catalog_entry(doc, "Broken");
    ASSERT_FALSE(broken);
    const std::string text = error::to_string(broken.error());
    EXPECT_TRUE(text.contains("Dictionary") && text.contains("Integer")) << text;

    for (std::string_view key : {"Direct", "Missing", "Absent"}) {
        SCOPED_TRACE(key);
        auto replaced = resolve_catalog_entry(doc, key);
        ASSERT_TRUE(replaced);
        EXPECT_TRUE((*replaced)->empty());
        EXPECT_TRUE((*doc.catalog())->get(key)->as_dict());
    }
}

} // namespace
} // namespace quorvane::core::document::signatures
