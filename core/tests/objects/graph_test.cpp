// Objects that travel with a pasted object: the capture of everything
// reachable from a root and its import into a document, checked on generated
// documents and, for a real embedded subset font, read back by the program's
// own font loader and by qpdf and pdftotext.
#include "core/src/objects/graph.hpp"

#include "core/src/pdf/parser.hpp"
#include "core/src/pdf/writer_full.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/writer/subset_font.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/poppler_peer.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::objects {
namespace graph_test {

pdf::Document parse(const std::string& text) {
    auto parsed = pdf::parse_document(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(*parsed) : pdf::Document{};
}

// 1 catalog, 2 pages, 3 page; 4 form that draws itself through 5 (a cycle
// 4 → 5 → 4), both using font 6; 6 refers to its descriptor 7 and, through
// a back pointer, to the page; 9 stands apart.
pdf::Document cyclic_document() {
    testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /A 4 0 R >> >> >>");
    b.add_stream(4, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /B 5 0 R >> /Font << /F 6 0 R >> >> >>", "/B Do");
    b.add_stream(5, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /A 4 0 R >> /Font << /F 6 0 R >> >> >>", "/A Do");
    b.add(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FontDescriptor 7 0 R /Owner 3 0 R >>");
    b.add(7, "<< /Type /FontDescriptor /FontName /Helvetica /Missing 8 0 R >>");
    b.add(9, "<< /Unrelated true >>");
    return parse(b.build("<< /Root 1 0 R >>"));
}

// The dictionary of a dictionary or stream object; null when absent.
const pdf::Dictionary* dict_of(const pdf::Document& document, pdf::ObjectId id) {
    const pdf::Object* object = document.find(id);
    return object != nullptr ? pdf::dictionary_of(*object) : nullptr;
}

std::vector<std::uint32_t> numbers(const ObjectSubgraph& subgraph) {
    std::vector<std::uint32_t> out;
    for (const SubgraphEntry& entry : subgraph.entries) {
        out.push_back(entry.id.number);
    }
    return out;
}

TEST(ObjectSubgraph, CycleAndSharedFontAreCapturedOnceWithoutThePage) {
    const pdf::Document document = cyclic_document();
    const auto subgraph = collect_object_subgraph(document.objects, {4, 0});
    ASSERT_TRUE(subgraph.has_value());
    // Breadth first from the root; the shared font once; the page and the
    // missing object 8 left out.
    EXPECT_EQ(numbers(*subgraph), (std::vector<std::uint32_t>{4, 5, 6, 7}));
    EXPECT_EQ(subgraph->root, (pdf::ObjectId{4, 0}));

    // Imported into a document without them, under the next numbers, in
    // entry order, with the cycle kept and the outside references nulled.
    pdf::Document target = parse(testing::one_page_pdf("", "[0 0 100 100]"));
    const std::uint32_t highest = target.max_id;
    const pdf::ObjectId root = import_object_subgraph(*subgraph, target);
    EXPECT_EQ(root, (pdf::ObjectId{highest + 1, 0}));
    EXPECT_EQ(target.max_id, highest + 4);
    const pdf::Dictionary* form = dict_of(target, root);
    ASSERT_NE(form, nullptr);
    const pdf::Dictionary* resources = pdf::dictionary_of(*form->get("Resources"));
    const pdf::ObjectId inner = *pdf::dictionary_of(*resources->get("XObject"))->get("B")->as_reference();
    EXPECT_EQ(inner, (pdf::ObjectId{highest + 2, 0}));
    const pdf::Dictionary* inner_form = dict_of(target, inner);
    ASSERT_NE(inner_form, nullptr);
    const pdf::Dictionary* inner_resources = pdf::dictionary_of(*inner_form->get("Resources"));
    EXPECT_EQ(*pdf::dictionary_of(*inner_resources->get("XObject"))->get("A")->as_reference(), root);
    const pdf::ObjectId font = *pdf::dictionary_of(*resources->get("Font"))->get("F")->as_reference();
    EXPECT_EQ(*pdf::dictionary_of(*inner_resources->get("Font"))->get("F")->as_reference(), font);
    const pdf::Dictionary* font_dict = dict_of(target, font);
    ASSERT_NE(font_dict, nullptr);
    EXPECT_TRUE(font_dict->get("Owner")->is_null());
    const pdf::Dictionary* descriptor = dict_of(target, *font_dict->get("FontDescriptor")->as_reference());
    ASSERT_NE(descriptor, nullptr);
    EXPECT_TRUE(descriptor->get("Missing")->is_null());

    // The copy has the same structure: captured again it gives the same
    // fingerprint under its new numbers.
    const auto again = collect_object_subgraph(target.objects, root);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->fingerprint, subgraph->fingerprint);
}

TEST(ObjectSubgraph, PastingIntoTheSameUnchangedDocumentStoresNothing) {
    pdf::Document document = cyclic_document();
    const auto subgraph = collect_object_subgraph(document.objects, {4, 0});
    ASSERT_TRUE(subgraph.has_value());
    const pdf::Document before = document;
    EXPECT_EQ(import_object_subgraph(*subgraph, document), (pdf::ObjectId{4, 0}));
    EXPECT_EQ(import_object_subgraph(*subgraph, document), (pdf::ObjectId{4, 0}));
    EXPECT_EQ(document.objects, before.objects);
    EXPECT_EQ(document.max_id, before.max_id);
}

TEST(ObjectSubgraph, PastingAfterTheOriginalChangedStoresAFullCopy) {
    pdf::Document document = cyclic_document();
    const auto subgraph = collect_object_subgraph(document.objects, {4, 0});
    ASSERT_TRUE(subgraph.has_value());
    // The descriptor behind the same root changes.
    (*document.get_dictionary_mut({7, 0}))->set("Flags", pdf::Object{32});
    const std::uint32_t highest = document.max_id;
    const pdf::ObjectId root = import_object_subgraph(*subgraph, document);
    EXPECT_EQ(root, (pdf::ObjectId{highest + 1, 0}));
    EXPECT_EQ(document.max_id, highest + 4);
    EXPECT_EQ(document.find({highest + 4, 0})->as_dict().value()->get("Flags"), nullptr);
}

TEST(ObjectSubgraph, ThreeObjectsAfterFortyOneTakeFortyTwoToFortyFour) {
    pdf::Document target;
    target.max_id = 41;
    ObjectSubgraph subgraph;
    subgraph.root = {7, 0};
    pdf::Array pair;
    pair.items = {pdf::Object{pdf::ObjectId{8, 0}}, pdf::Object{pdf::ObjectId{3, 0}}};
    subgraph.entries = {
        {{7, 0}, pdf::Object{std::move(pair)}},
        {{8, 0}, pdf::Object{pdf::ObjectId{9, 2}}},
        {{9, 2}, pdf::Object{std::int64_t{5}}},
    };
    EXPECT_EQ(import_object_subgraph(subgraph, target), (pdf::ObjectId{42, 0}));
    EXPECT_EQ(target.max_id, 44U);
    const pdf::Array& root = std::get<pdf::Array>(target.find({42, 0})->value);
    EXPECT_EQ(root.items[0], (pdf::Object{pdf::ObjectId{43, 0}}));
    EXPECT_TRUE(root.items[1].is_null()); // object 3 is not part of the subgraph
    EXPECT_EQ(*target.find({43, 0}), (pdf::Object{pdf::ObjectId{44, 0}}));
    EXPECT_EQ(*target.find({44, 0}), pdf::Object{std::int64_t{5}});
}

TEST(ObjectSubgraph, AnAbsentRootIsAnError) {
    const pdf::Document document = cyclic_document();
    const auto subgraph = collect_object_subgraph(document.objects, {99, 0});
    ASSERT_FALSE(subgraph.has_value());
    EXPECT_NE(error::to_string(subgraph.error()).find("objet 99 0 illisible"), std::string::npos);
}

TEST(ObjectSubgraph, FingerprintFollowsStructureNotNumbers) {
    const auto with = [](std::int64_t value, pdf::ObjectId link) {
        ObjectSubgraph s;
        pdf::Dictionary a;
        a.set("Next", pdf::Object{link});
        std::map<pdf::ObjectId, pdf::Object> objects{
            {{10, 0}, pdf::Object{a}}, {{11, 0}, pdf::Object{value}}, {{12, 0}, pdf::Object{value}}};
        return collect_object_subgraph(objects, {10, 0}).value().fingerprint;
    };
    EXPECT_EQ(with(1, {11, 0}), with(1, {12, 0}));
    EXPECT_NE(with(1, {11, 0}), with(2, {11, 0}));
    EXPECT_NE(with(1, {11, 0}), with(1, {13, 0})); // a dangling link differs
}

TEST(ObjectSubgraph, RemapReachesArraysDictionariesAndStreamDictionaries) {
    pdf::Dictionary inner;
    inner.set("Kept", (pdf::Object{pdf::ObjectId{1, 0}}));
    inner.set("Lost", (pdf::Object{pdf::ObjectId{2, 0}}));
    pdf::Array list;
    list.items = {pdf::Object{inner}, pdf::Object{pdf::ObjectId{1, 0}}};
    pdf::Dictionary dict;
    dict.set("List", pdf::Object{list});
    pdf::Object stream{pdf::Stream::with_content(dict, "1 0 R")};
    remap_subgraph_references(stream, IdMap{{{1, 0}, {50, 0}}});
    const pdf::Stream& s = std::get<pdf::Stream>(stream.value);
    const pdf::Array& items = std::get<pdf::Array>(s.dict.get("List")->value);
    const pdf::Dictionary& first = std::get<pdf::Dictionary>(items.items[0].value);
    EXPECT_EQ(*first.get("Kept"), (pdf::Object{pdf::ObjectId{50, 0}}));
    EXPECT_TRUE(first.get("Lost")->is_null());
    EXPECT_EQ(items.items[1], (pdf::Object{pdf::ObjectId{50, 0}}));
    EXPECT_EQ(s.content, "1 0 R"); // stream data is not content to rewrite
}

TEST(ObjectSubgraph, EmbeddedSubsetFontSurvivesAPasteIntoAnotherDocument) {
    pdf::Document source = parse(testing::one_page_pdf("", "[0 0 100 100]"));
    const std::string text = "Déjà vu";
    auto program = text_edit::writer::loaded_font_program(
        source, text_edit::api::FaceKey{text_edit::api::BuiltinFaceKey{false, false, 1}}, text);
    ASSERT_TRUE(program.has_value());
    const auto subgraph = collect_object_subgraph(source.objects, program->font);
    ASSERT_TRUE(subgraph.has_value());
    EXPECT_GE(subgraph->entries.size(), 4U); // Type0, CIDFont, descriptor, program …

    testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources << >> /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", "");
    pdf::Document target = parse(b.build("<< /Root 1 0 R >>"));
    const pdf::ObjectId font = import_object_subgraph(*subgraph, target);
    const auto codes = program->encoder->encode(text);
    ASSERT_TRUE(codes.has_value());
    std::string hex;
    for (const char c : *codes) {
        hex += fmt::format("{:02X}", static_cast<unsigned char>(c));
    }
    pdf::Dictionary fonts;
    fonts.set("F9", pdf::Object{font});
    (*target.get_dictionary_mut({3, 0}))->set("Resources", pdf::Object{[&] {
        pdf::Dictionary r;
        r.set("Font", pdf::Object{fonts});
        return r;
    }()});
    target.set_object({4, 0}, pdf::Object{pdf::Stream::with_content({}, "BT /F9 20 Tf 10 40 Td <" + hex + "> Tj ET")});
    const auto bytes = pdf::write_document_bytes(target, nullptr);
    ASSERT_TRUE(bytes.has_value());
    const std::string file(bytes->begin(), bytes->end());
    EXPECT_EQ(quorvane::testing::qpdf_problems(file), "");
    EXPECT_NE(quorvane::testing::pdftotext_text(file).find(text), std::string::npos);

    // Read back by the program's own loader: the same codes give the text.
    const pdf::Document reread = parse(file);
    const pdf::Dictionary* dictionary = dict_of(reread, font);
    ASSERT_NE(dictionary, nullptr);
    const text_edit::fonts::LoadedFont loaded = text_edit::fonts::load_pdf_font_guarded(reread, *dictionary);
    ASSERT_NE(loaded.font, nullptr);
    std::string decoded;
    for (const auto& glyph : loaded.font->decode(*codes)) {
        decoded += glyph.text;
    }
    EXPECT_EQ(decoded, text);
    EXPECT_TRUE(loaded.kind.starts_with("Type0"));
}

} // namespace graph_test
} // namespace quorvane::core::objects
