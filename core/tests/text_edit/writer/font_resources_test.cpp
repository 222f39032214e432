#include "core/src/text_edit/writer/font_resources.hpp"

#include "core/src/pdf/writer_full.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/writer/subset_font.hpp"
#include "core/tests/text_edit/fonts/font_test_pdf.hpp"
#include "tests/support/poppler_peer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::text_edit::writer {
namespace {

using fonts::testing::TestObject;

// Object 3 is the page, 4 its resources (/F1 -> 6 Helvetica, /F7 -> 7
// Times-Roman, /Tavik1 -> 7), 8 a form XObject without resources, 9 a second
// page inheriting /Resources 10 from the page tree node 2.
pdf::Document resources_document() {
    return fonts::testing::parse_test_pdf(fonts::testing::build_pdf({
        {"<< /Type /Catalog /Pages 2 0 R >>"},
        {"<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 /Resources 10 0 R >>"},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 4 0 R /Contents 5 0 R "
         ">>"},
        {"<< /Font << /F1 6 0 R /F7 7 0 R /Tavik1 7 0 R >> >>"},
        {"<< >>", "BT /F1 12 Tf (x) Tj ET"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>"},
        {"<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>", "q Q"},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >>"},
        {"<< /Font << /F1 6 0 R >> >>"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
    }));
}

layout::TextStyle document_style(std::string name, std::optional<pdf::ObjectId> ref) {
    layout::TextStyle style;
    style.font_name = std::move(name);
    style.font_ref = ref;
    style.font = fonts::missing_font();
    return style;
}

std::string text_of(const error::CoreError& e) {
    return error::to_string(e);
}

const pdf::Dictionary& font_dictionary(const pdf::Document& document, pdf::ObjectId resources) {
    return *pdf::dictionary_of(*(*document.get_dictionary(resources))->get("Font"));
}

TEST(FontResources, DocumentFontsKeepOrGainANames) {
    const struct {
        const char* name;
        layout::TextStyle style;
        std::string slot;
        bool adds;
    } cases[] = {
        {"listed under its own name", document_style("F1", pdf::ObjectId{6, 0}), "F1", false},
        {"listed under another name", document_style("F3", pdf::ObjectId{7, 0}), "F7", false},
        {"the name is taken by another font",
         document_style("F1", pdf::ObjectId{11, 0}),
         "Tavik2",
         true},
        {"absent and its name free", document_style("F5", pdf::ObjectId{11, 0}), "F5", true},
        {"a direct dictionary listed by name", document_style("F7", std::nullopt), "F7", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pdf::Document document = resources_document();
        const pdf::Document before = document;
        ObjectEditJournal journal = begin_object_edit(document);
        const std::vector<layout::TextStyle> styles = {
            c.style, document_style("F9", pdf::ObjectId{6, 0})};
        const auto slots = ensure_font_resources(
            document,
            journal,
            InsertionPoint{{3, 0}, std::nullopt},
            styles,
            {},
            std::vector<StyleTextUse>{{0, "abc"}});
        ASSERT_TRUE(slots.has_value()) << text_of(slots.error());
        ASSERT_EQ(slots->size(), 2U);
        EXPECT_EQ((*slots)[0].resource_name, c.slot);
        EXPECT_TRUE((*slots)[0].document_font);
        EXPECT_FALSE((*slots)[1].resource_name); // a style no line uses
        const pdf::Dictionary& fonts = font_dictionary(document, {4, 0});
        if (c.adds) {
            ASSERT_NE(fonts.get(c.slot), nullptr);
            EXPECT_EQ(*fonts.get(c.slot), pdf::Object{*c.style.font_ref});
            EXPECT_EQ(fonts.size(), 4U);
        } else {
            EXPECT_EQ(document.objects, before.objects);
            EXPECT_TRUE(journal.entries.empty());
        }
        apply_object_changes(journal, document);
        EXPECT_EQ(document.objects, before.objects);
    }
}

TEST(FontResources, RefusalsLeaveTheirTexts) {
    const api::FaceKey not_loaded{api::InstalledFaceKey{"/nulle/part.ttf", 0}};
    const api::FaceKey sans{api::BuiltinFaceKey{false, false, 0}};
    const struct {
        const char* name;
        InsertionPoint point;
        layout::TextStyle style;
        std::optional<api::FaceKey> face;
        std::string text;
        std::string error;
    } cases[] = {
        {"direct dictionary not listed",
         {{3, 0}, std::nullopt},
         document_style("F4", std::nullopt),
         std::nullopt,
         "abc",
         "police définie directement dans un autre flux que le point d'insertion"},
        {"form without resources",
         {{3, 0}, pdf::ObjectId{8, 0}},
         document_style("F1", pdf::ObjectId{6, 0}),
         std::nullopt,
         "abc",
         "XObject de formulaire sans ressources propres"},
        {"unreadable page",
         {{40, 0}, std::nullopt},
         document_style("F1", pdf::ObjectId{6, 0}),
         std::nullopt,
         "a",
         "page illisible"},
        {"character the face lacks",
         {{3, 0}, std::nullopt},
         document_style("", std::nullopt),
         sans,
         "a\xE4\xB8\x80",
         "caractère « \xE4\xB8\x80 » absent des polices disponibles"},
        {"installed face not loaded",
         {{3, 0}, std::nullopt},
         document_style("", std::nullopt),
         not_loaded,
         "a",
         "programme de police pas encore chargé"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pdf::Document document = resources_document();
        ObjectEditJournal journal = begin_object_edit(document);
        std::vector<StyleFontRequest> requests(1);
        if (c.face) {
            requests[0] = StyleFontRequest{true, *c.face};
        }
        const auto slots = ensure_font_resources(
            document,
            journal,
            c.point,
            std::vector{c.style},
            requests,
            std::vector<StyleTextUse>{{0, c.text}});
        ASSERT_FALSE(slots.has_value());
        EXPECT_EQ(
            text_of(slots.error()),
            "structure du document endommagée ou non prise en charge : " + c.error);
    }
}

TEST(FontResources, OneSubsetPerFaceReadsBackAsTheTextWritten) {
    pdf::Document document = resources_document();
    ObjectEditJournal journal = begin_object_edit(document);
    const api::FaceKey serif{api::BuiltinFaceKey{false, false, 1}};
    const std::vector<layout::TextStyle> styles = {
        document_style("", std::nullopt),
        document_style("", std::nullopt),
        document_style("F1", pdf::ObjectId{6, 0})};
    const std::vector<StyleFontRequest> requests = {{true, serif}, {true, serif}, {}};
    const auto slots = ensure_font_resources(
        document,
        journal,
        InsertionPoint{{3, 0}, std::nullopt},
        styles,
        requests,
        std::vector<StyleTextUse>{{0, "Déjà vu"}, {2, "x"}, {1, "€ 12"}});
    ASSERT_TRUE(slots.has_value()) << text_of(slots.error());
    // Tavik1 is taken: the face is named Tavik2, once, for both styles.
    EXPECT_EQ((*slots)[0].resource_name, "Tavik2");
    EXPECT_EQ((*slots)[1].resource_name, "Tavik2");
    EXPECT_FALSE((*slots)[0].document_font);
    EXPECT_EQ((*slots)[2].resource_name, "F1");
    const pdf::Dictionary& fonts = font_dictionary(document, {4, 0});
    EXPECT_EQ(fonts.size(), 4U);
    const auto font_id = std::get<pdf::ObjectId>(fonts.get("Tavik2")->value);

    // Read back through the program's own font loader: the codes the slot's
    // font writes decode to the same text, with the face's widths.
    const std::string text = "Déjà vu € 12";
    const auto codes = (*slots)[0].font->encode(text);
    ASSERT_TRUE(codes.has_value());
    const pdf::Dictionary* dictionary = *document.get_dictionary(font_id);
    const fonts::LoadedFont loaded = fonts::load_pdf_font_guarded(document, *dictionary);
    ASSERT_NE(loaded.font, nullptr);
    EXPECT_FALSE(loaded.font->problem()) << *loaded.font->problem();
    std::string decoded;
    const auto glyphs = loaded.font->decode(*codes);
    for (const auto& glyph : glyphs) {
        decoded += glyph.text;
    }
    EXPECT_EQ(decoded, text);
    const auto reference = (*slots)[0].font->decode(*codes);
    ASSERT_EQ(glyphs.size(), reference.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_NEAR(glyphs[i].width, reference[i].width, 0.5F) << i;
    }
    EXPECT_TRUE(loaded.kind.starts_with("Type0"));
    EXPECT_EQ(loaded.program_format, 1); // an embedded TrueType program

    // The program is a subset: far smaller than the face it was cut from.
    const auto face = api::embedded_fallback_font(serif);
    const pdf::Object* descendant =
        &std::get<pdf::Array>(dictionary->get("DescendantFonts")->value).items[0];
    const pdf::Dictionary* cid =
        *document.get_dictionary(std::get<pdf::ObjectId>(descendant->value));
    const pdf::Dictionary* descriptor =
        *document.get_dictionary(std::get<pdf::ObjectId>(cid->get("FontDescriptor")->value));
    const auto* file = std::get_if<pdf::Stream>(
        &document.find(std::get<pdf::ObjectId>(descriptor->get("FontFile2")->value))->value);
    ASSERT_NE(file, nullptr);
    EXPECT_LT(file->content.size() * 4, face->face().bytes().data.size());

    // An independent reader shows the same text from the written file.
    std::string hex;
    for (const char c : *codes) {
        hex += fmt::format("{:02X}", static_cast<unsigned char>(c));
    }
    pdf::Document shown = document;
    shown.set_object(
        {5, 0}, pdf::Stream::with_content({}, "BT /Tavik2 20 Tf 72 700 Td <" + hex + "> Tj ET"));
    const auto bytes = pdf::write_document_bytes(std::move(shown), nullptr);
    ASSERT_TRUE(bytes.has_value());
    const std::string extracted = quorvane::testing::pdftotext_text(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    EXPECT_NE(extracted.find(text), std::string::npos) << extracted;

    apply_object_changes(journal, document);
    EXPECT_EQ(document.objects, resources_document().objects);
}

TEST(FontResources, InheritedResourcesAreCopiedBeforeAnEntryIsAdded) {
    pdf::Document document = resources_document();
    ObjectEditJournal journal = begin_object_edit(document);
    const auto slots = ensure_font_resources(
        document,
        journal,
        InsertionPoint{{9, 0}, std::nullopt},
        std::vector{document_style("F2", pdf::ObjectId{7, 0})},
        {},
        std::vector<StyleTextUse>{{0, "a"}});
    ASSERT_TRUE(slots.has_value()) << text_of(slots.error());
    EXPECT_EQ((*slots)[0].resource_name, "F2");
    const pdf::Dictionary* page = *document.get_dictionary({9, 0});
    const pdf::Dictionary* own = pdf::dictionary_of(*page->get("Resources"));
    ASSERT_NE(own, nullptr);
    const pdf::Dictionary* fonts = pdf::dictionary_of(*own->get("Font"));
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(*fonts->get("F1"), (pdf::Object{pdf::ObjectId{6, 0}})); // still drawn with
    EXPECT_EQ(*fonts->get("F2"), (pdf::Object{pdf::ObjectId{7, 0}}));
    // The tree's shared resources are untouched.
    EXPECT_EQ(font_dictionary(document, {10, 0}).size(), 1U);
}

TEST(FreshResourceName, FirstFreeNumber) {
    EXPECT_EQ(fresh_resource_name({}), "Tavik1");
    const std::vector<ResourceEntry> entries = {{"Tavik1", {}}, {"Tavik3", {}}, {"tavik2", {}}};
    EXPECT_EQ(fresh_resource_name(entries), "Tavik2");
    const std::vector<ResourceEntry> more = {{"Tavik2", {}}, {"Tavik1", {}}};
    EXPECT_EQ(fresh_resource_name(more), "Tavik3");
}

TEST(ListResourceEntries, InDictionaryOrder) {
    const pdf::Document document = resources_document();
    const auto entries =
        list_resource_entries(document, InsertionPoint{{3, 0}, std::nullopt}, "Font");
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].name, "F1");
    EXPECT_EQ(entries[2].name, "Tavik1");
    EXPECT_EQ(
        list_resource_entries(document, InsertionPoint{{9, 0}, std::nullopt}, "Font").size(), 1U);
    EXPECT_TRUE(list_resource_entries(document, InsertionPoint{{3, 0}, pdf::ObjectId{8, 0}}, "Font")
                    .empty());
    EXPECT_TRUE(
        list_resource_entries(document, InsertionPoint{{3, 0}, std::nullopt}, "ExtGState").empty());
}

} // namespace
} // namespace quorvane::core::text_edit::writer
