#include "core/src/text/load_page_text.hpp"

#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::text {
namespace {

std::string layered_page(std::string_view page_extra = "") {
    quorvane::testing::PdfBuilder b;
    b.add(
        1,
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [7 0 R] /D << /OFF [7 0 R] >> >> "
        ">>");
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

TEST(LoadPageText, HiddenLayerFollowsTheTabsChoice) {
    document::OpenDocument document = quorvane::testing::handle_over(layered_page());
    auto text = load_page_text(document, 0);
    ASSERT_TRUE(text.has_value()) << error::to_string(text.error());
    EXPECT_EQ(shown(*text), U"V");
    document.layer_view_overrides.push_back(document::LayerViewOverride{7, 0, 1});
    text = load_page_text(document, 0);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(shown(*text), U"HV");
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
