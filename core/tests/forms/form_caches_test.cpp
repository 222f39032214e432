#include "core/src/forms/form_caches.hpp"

#include "core/src/document/open_document.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvane::core::forms {
namespace {

using pdf::Array;
using pdf::Dictionary;
using pdf::Name;
using pdf::Object;
using pdf::ObjectId;

Object ref(std::uint32_t n) {
    return ObjectId{n, 0};
}

// A document whose catalog (object 1) has /AcroForm << /Fields `fields` >>.
pdf::Document with_fields(Object fields) {
    pdf::Document doc;
    Dictionary acroform;
    acroform.set("Fields", std::move(fields));
    Dictionary catalog;
    catalog.set("Type", Name{"Catalog"});
    catalog.set("AcroForm", std::move(acroform));
    doc.set_object(ObjectId{1, 0}, std::move(catalog));
    doc.trailer.set("Root", ref(1));
    return doc;
}

Dictionary field(std::string_view name) {
    Dictionary d;
    d.set("T", pdf::String{std::string(name)});
    return d;
}

// A flat /Fields array of `count` field dictionaries, objects 2 onwards.
pdf::Document flat_fields(std::uint32_t count) {
    Array fields;
    pdf::Document doc = with_fields(Object{});
    for (std::uint32_t i = 0; i < count; ++i) {
        doc.set_object(ObjectId{i + 2, 0}, field("f"));
        fields.items.push_back(ref(i + 2));
    }
    Dictionary acroform;
    acroform.set("Fields", std::move(fields));
    (*doc.catalog_mut())->set("AcroForm", std::move(acroform));
    return doc;
}

// A chain of `depth` fields, each the only kid of the one before.
pdf::Document chain(std::uint32_t depth) {
    pdf::Document doc = with_fields(Array{{ref(2)}});
    for (std::uint32_t i = 0; i < depth; ++i) {
        Dictionary d = field("n");
        if (i + 1 < depth) {
            d.set("Kids", Array{{ref(i + 3)}});
        }
        doc.set_object(ObjectId{i + 2, 0}, std::move(d));
    }
    return doc;
}

TEST(FormTreeCost, Cases) {
    const struct {
        std::string_view name;
        pdf::Document document;
        bool too_costly;
    } cases[] = {
        {"no_acroform", pdf::Document{}, false},
        {"fields_not_an_array", with_fields(Object{5}), false},
        {"at_the_limit", flat_fields(100'000), false},
        {"one_past_the_limit", flat_fields(100'001), true},
        {"deep_chain_counts_33_levels", chain(40), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(form_tree_too_costly(c.document), c.too_costly);
    }
}

TEST(FormTreeCost, ParentsCountAndRepeatedKidsCountEachTime) {
    // One parent whose /Kids names the same field 100000 times: 100001
    // dictionaries are reached.
    pdf::Document doc = with_fields(Array{{ref(2)}});
    Dictionary parent = field("p");
    Array kids;
    kids.items.assign(100'000, ref(3));
    parent.set("Kids", std::move(kids));
    doc.set_object(ObjectId{2, 0}, std::move(parent));
    doc.set_object(ObjectId{3, 0}, field("k"));
    EXPECT_TRUE(form_tree_too_costly(doc));
}

TEST(FormTreeCost, KidNamingItsParentIsSkipped) {
    pdf::Document doc = with_fields(Array{{ref(2)}});
    Dictionary parent = field("p");
    parent.set("Kids", Array{{ref(3), ref(2)}});
    doc.set_object(ObjectId{2, 0}, std::move(parent));
    doc.set_object(ObjectId{3, 0}, field("k"));
    EXPECT_FALSE(form_tree_too_costly(doc));
}

TEST(FormTreeCost, WidgetKidsAreNotWalked) {
    // The first kid has neither /T nor /Kids: the kids are widgets.
    pdf::Document doc = with_fields(Array{{ref(2)}});
    Dictionary parent = field("p");
    Array kids;
    kids.items.assign(200'000, ref(3));
    parent.set("Kids", std::move(kids));
    doc.set_object(ObjectId{2, 0}, std::move(parent));
    Dictionary widget;
    widget.set("Subtype", Name{"Widget"});
    doc.set_object(ObjectId{3, 0}, std::move(widget));
    EXPECT_FALSE(form_tree_too_costly(doc));
}

// A small file whose field tree reaches 1 + 400 + 400 × 400 dictionaries:
// each level names the same kid 400 times.
std::string costly_form_pdf() {
    std::string kids_a;
    std::string kids_b;
    for (int i = 0; i < 400; ++i) {
        kids_a += "5 0 R ";
        kids_b += "6 0 R ";
    }
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    b.add(4, "<< /T (root) /Kids [" + kids_a + "] >>");
    b.add(5, "<< /T (a) /Kids [" + kids_b + "] >>");
    b.add(6, "<< /T (b) /FT /Tx >>");
    return b.build("<< /Root 1 0 R >>");
}

TEST(FormRenderingEnabled, DocumentWithoutFormIsDrawn) {
    const document::OpenDocument doc =
        quorvane::testing::handle_loaded(quorvane::testing::many_pages_pdf(1));
    EXPECT_TRUE(form_rendering_enabled(doc));
    EXPECT_EQ(doc.form_layer_state->load(), static_cast<std::uint8_t>(FormLayerState::Drawn));
}

TEST(FormRenderingEnabled, CostlyTreeIsNotDrawnAndTheAnswerIsCached) {
    const quorvane::testing::LogCapture log("quorvane_core::document");
    const document::OpenDocument doc = quorvane::testing::handle_loaded(costly_form_pdf());
    ASSERT_NE(doc.engine_document->document().form_handle(), nullptr);
    EXPECT_FALSE(form_rendering_enabled(doc));
    EXPECT_EQ(doc.form_layer_state->load(), static_cast<std::uint8_t>(FormLayerState::NotDrawn));
    EXPECT_FALSE(form_rendering_enabled(doc));
    EXPECT_TRUE(log.contains(
        "warning arbre des champs du formulaire trop coûteux à charger : formulaire non dessiné"));
    EXPECT_EQ(log.lines().size(), 1U);
}

TEST(FormRenderingEnabled, KnownAnswerIsUsedWithoutLooking) {
    const document::OpenDocument doc = quorvane::testing::handle_loaded(costly_form_pdf());
    doc.form_layer_state->store(static_cast<std::uint8_t>(FormLayerState::Drawn));
    EXPECT_TRUE(form_rendering_enabled(doc));
}

TEST(InvalidateFormCaches, DropsTheBuiltValuesOnly) {
    document::OpenDocument doc =
        quorvane::testing::handle_over(quorvane::testing::many_pages_pdf(1));
    doc.form_layer_state->store(static_cast<std::uint8_t>(FormLayerState::NotDrawn));
    {
        auto caches = doc.form_state->lock();
        caches->page_has_widgets = std::vector<std::uint8_t>{1};
        caches->page_tab_orders = std::vector<std::uint8_t>{2};
    }
    invalidate_form_caches(doc);
    const auto caches = doc.form_state->lock();
    EXPECT_FALSE(caches->page_has_widgets.has_value());
    EXPECT_FALSE(caches->page_tab_orders.has_value());
    EXPECT_EQ(doc.form_layer_state->load(), static_cast<std::uint8_t>(FormLayerState::NotDrawn));
}

} // namespace
} // namespace quorvane::core::forms
