#include "core/src/text/load_page_text.hpp"

#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text {
namespace {

std::string layered_page(std::string_view page_extra = "", bool layer_on = false) {
    quorvane::testing::PdfBuilder b;
    b.add(
        1,
        std::string("<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [7 0 R] /D << ") +
            (layer_on ? "/ON" : "/OFF") + " [7 0 R] >> >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] " + std::string(page_extra) +
            " /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> /Properties << /L1 7 0 R >> >> "
            ">>");
    b.add_stream(
        4,
        "<< >>",
        "/OC /L1 BDC BT /F1 10 Tf 10 50 Td (H) Tj ET EMC BT /F1 10 Tf 50 50 Td (V) Tj ET");
    b.add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.add(7, "<< /Type /OCG /Name (Plans) >>");
    return b.build("<< /Root 1 0 R >>");
}

std::u32string shown(const PageText& text) {
    std::u32string out;
    for (const PageTextChar& c : text.chars) {
        if (!c.generated && !c.hidden) {
            out.push_back(c.code_point);
        }
    }
    return out;
}

// The layer test reads the state the file gives a layer by default; what the
// tab chose to show (its overrides) does not change which characters
// selection, search and the redaction search see.
TEST(LoadPageText, LayerTestReadsTheDefaultStateNotTheTabsChoice) {
    const struct {
        std::string_view name;
        bool layer_on;
        std::uint8_t override_visibility;
        std::u32string expected;
    } cases[] = {
        {"off_by_default_shown_by_the_tab", false, 1, U"V"},
        {"on_by_default_hidden_by_the_tab", true, 0, U"HV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document::OpenDocument document =
            quorvane::testing::handle_over(layered_page("", c.layer_on));
        auto text = load_page_text(document, 0);
        ASSERT_TRUE(text.has_value()) << error::to_string(text.error());
        EXPECT_EQ(shown(*text), c.expected);

        document.layer_view_overrides.push_back(
            document::LayerViewOverride{7, 0, c.override_visibility});
        const auto layers = layers_state_of_document(document);
        ASSERT_TRUE(layers.has_value());
        ASSERT_EQ(layers->size(), 1u);
        EXPECT_EQ((*layers)[0].visible, c.override_visibility == 1) << "the tab's choice applies";
        EXPECT_EQ((*layers)[0].default_visible, c.layer_on) << "the file's default stays";
        text = load_page_text(document, 0);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(shown(*text), c.expected);
    }
}

// The layer list is read once per change generation and kept under the
// document's layer cache: a second read finds what the first one stored, and
// a change of the document makes it read the file again.
TEST(LayersStateOfDocument, ReadOncePerChangeGeneration) {
    document::OpenDocument document = quorvane::testing::handle_over(layered_page());
    const auto first = layers_state_of_document(document);
    ASSERT_TRUE(first.has_value()) << error::to_string(first.error());
    ASSERT_EQ(first->size(), 1u);
    EXPECT_EQ((*first)[0].name, "Plans");
    {
        auto cache = document.layer_cache->lock();
        ASSERT_TRUE(cache->has_value());
        EXPECT_EQ((*cache)->generation, document.change_generation.load());
        (*cache)->layers[0].name = "kept";
    }
    const auto cached = layers_state_of_document(document);
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ((*cached)[0].name, "kept") << "the file is not read again";

    document::install_change(document);
    const auto fresh = layers_state_of_document(document);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ((*fresh)[0].name, "Plans");
    EXPECT_EQ((*document.layer_cache->lock())->generation, document.change_generation.load());
}

TEST(LoadPageText, IndexPastTheLastPage) {
    const document::OpenDocument document = quorvane::testing::handle_over(layered_page());
    const auto text = load_page_text(document, 5);
    ASSERT_FALSE(text.has_value());
    ASSERT_TRUE(text.error().is<error::PageOutOfRange>());
    EXPECT_EQ(error::to_string(text.error()), "page 5 inexistante (le document compte 1 pages)");
}

TEST(LoadPageText, UserUnitScalesTheView) {
    const std::string pdf = layered_page("/UserUnit 2");
    document::OpenDocument plain = quorvane::testing::handle_over(pdf);
    const auto unscaled = load_page_text(plain, 0);
    ASSERT_TRUE(unscaled.has_value());
    EXPECT_EQ(unscaled->width, 200) << "user units are read only for documents that may use them";

    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    document::OpenDocument with_units = document::new_open_document(
        quorvane::testing::test_engine(),
        quorvane::testing::load_plain(pdf),
        std::nullopt,
        false,
        true);
    const auto scaled = load_page_text(with_units, 0);
    ASSERT_TRUE(scaled.has_value()) << error::to_string(scaled.error());
    EXPECT_EQ(scaled->width, 400);
    EXPECT_EQ(scaled->height, 200);
    EXPECT_EQ(scaled->geometry.scale, 2);
    ASSERT_FALSE(scaled->chars.empty());
    ASSERT_FALSE(unscaled->chars.empty());
    EXPECT_FLOAT_EQ(scaled->chars.back().box.left, 2 * unscaled->chars.back().box.left);
}

TEST(ApplyLayerOverrides, PrintStateFollowsOnlyWithoutPrintUsage) {
    struct Case {
        std::string_view name;
        advanced::LayerInfo layer;
        bool visible;
        bool printed;
    };
    const auto info = [](bool default_visible, bool printed, std::optional<bool> print_state) {
        advanced::LayerInfo layer;
        layer.id = pdf::ObjectId{7, 0};
        layer.default_visible = default_visible;
        layer.visible = default_visible;
        layer.printed = printed;
        layer.print_state = print_state;
        return layer;
    };
    const std::vector<Case> cases = {
        {"follows", info(true, true, std::nullopt), false, false},
        {"print_usage_set", info(true, true, true), false, true},
        {"printed_differs_from_default", info(true, false, std::nullopt), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<advanced::LayerInfo> layers = {c.layer};
        advanced::LayerInfo other = c.layer;
        other.id = pdf::ObjectId{8, 0};
        layers.push_back(other);
        apply_layer_overrides(layers, {document::LayerViewOverride{7, 0, 0}});
        EXPECT_EQ(layers[0].visible, c.visible);
        EXPECT_EQ(layers[0].printed, c.printed);
        EXPECT_TRUE(layers[0].default_visible) << "the default state is left alone";
        EXPECT_EQ(layers[1].visible, c.layer.visible) << "another group is not touched";
    }
}

} // namespace
} // namespace quorvane::core::text
