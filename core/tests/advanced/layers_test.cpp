#include "core/src/advanced/layers.hpp"

#include "core/src/pdf/layer.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core::advanced {
namespace {

using pdf::ObjectId;

// A document whose catalog has /OCProperties `properties`, with groups A, B, C
// and D as objects 11 to 14 (named "A" … "D") and `extra` objects.
pdf::Document document_with(
    const std::string& properties, const std::vector<std::pair<int, std::string>>& extra = {}) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties " + properties + " >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.add(11, "<< /Type /OCG /Name (A) >>");
    b.add(12, "<< /Type /OCG /Name (B) >>");
    b.add(13, "<< /Type /OCG /Name (C) >>");
    b.add(14, "<< /Type /OCG /Name (D) >>");
    for (const auto& [number, body] : extra) {
        b.add(number, body);
    }
    const std::string file = b.build("<< /Root 1 0 R >>");
    auto parsed = pdf::layer_parse(quorvane::testing::to_bytes(file), std::nullopt);
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(parsed->document) : pdf::Document{};
}

constexpr ObjectId A{11, 0};
constexpr ObjectId B{12, 0};
constexpr ObjectId C{13, 0};
constexpr ObjectId D{14, 0};

LayerOrderNode layer(ObjectId id, std::vector<LayerOrderNode> children = {}) {
    return LayerOrderNode{
        .kind = LayerOrderNode::Kind::Layer,
        .id = id,
        .label = {},
        .children = std::move(children)};
}

LayerOrderNode group(std::string label, std::vector<LayerOrderNode> children) {
    return LayerOrderNode{
        .kind = LayerOrderNode::Kind::Group,
        .id = {},
        .label = std::move(label),
        .children = std::move(children)};
}

TEST(ReadOptionalContent, NoGroupsGivesEmptyLists) {
    const OptionalContent content = read_optional_content(document_with("<< >>"));
    EXPECT_TRUE(content.layers.empty());
    EXPECT_TRUE(content.order.empty());
}

TEST(ReadOptionalContent, DuplicatesAndNoDefaultConfiguration) {
    const OptionalContent content =
        read_optional_content(document_with("<< /OCGs [11 0 R 12 0 R 11 0 R 99 0 R] >>"));
    ASSERT_EQ(content.layers.size(), 2u);
    EXPECT_EQ(content.layers[0].name, "A");
    EXPECT_EQ(content.layers[0].id, A);
    EXPECT_EQ(content.layers[1].id, B);
    for (const LayerInfo& info : content.layers) {
        EXPECT_TRUE(info.default_visible);
        EXPECT_TRUE(info.visible);
        EXPECT_TRUE(info.printed);
        EXPECT_FALSE(info.locked);
        EXPECT_FALSE(info.exclusive);
        EXPECT_FALSE(info.print_state.has_value());
    }
    EXPECT_EQ(content.order, (std::vector<LayerOrderNode>{layer(A), layer(B)}));
}

TEST(VisibilityStates, BaseStateOnAndOff) {
    const pdf::Document document = document_with("<< /OCGs [11 0 R 12 0 R 13 0 R] /D << /BaseState "
                                                 "/OFF /ON [11 0 R] /OFF [11 0 R 12 0 R] >> >>");
    const LayerStates view = visibility_states(document, "View");
    EXPECT_FALSE(view.at(A)) << "an id in both /ON and /OFF ends off";
    EXPECT_FALSE(view.at(B));
    EXPECT_FALSE(view.at(C)) << "the base state";
}

TEST(VisibilityStates, UsageApplicationsOfTheEvent) {
    const pdf::Document document = document_with(
        "<< /OCGs [11 0 R 12 0 R] /D << /AS [<< /Event /View /Category [/Zoom] /OCGs [12 0 R] >> "
        "<< /Event /View /Category [/View] /OCGs [11 0 R] >>] >> >>",
        {{11, "<< /Type /OCG /Name (A) /Usage << /View << /ViewState /OFF >> >> >>"},
         {12, "<< /Type /OCG /Name (B) /Usage << /View << /ViewState /OFF >> >> >>"}});
    const LayerStates view = visibility_states(document, "View");
    EXPECT_FALSE(view.at(A));
    EXPECT_TRUE(view.at(B)) << "the category Zoom is not View";
    EXPECT_TRUE(visibility_states(document, "Print").at(A)) << "printing is unchanged";
}

TEST(ReadOptionalContent, LockedExclusiveAndPrintState) {
    const OptionalContent content = read_optional_content(document_with(
        "<< /OCGs [11 0 R 12 0 R 13 0 R] /D << /Locked [12 0 R] /RBGroups [[11 0 R 13 0 R] 5] /OFF "
        "[13 0 R] >> >>",
        {{11, "<< /Type /OCG /Name <FEFF00E9> /Usage << /Print << /PrintState /Off >> >> >>"},
         {12, "<< /Type /OCG /Name <FEFFD800> /Usage << /Print << /PrintState /ON >> >> >>"}}));
    ASSERT_EQ(content.layers.size(), 3u);
    EXPECT_EQ(content.layers[0].name, "\xC3\xA9");
    EXPECT_EQ(content.layers[0].print_state, false) << "Off is not ON";
    EXPECT_TRUE(content.layers[0].exclusive);
    EXPECT_EQ(content.layers[1].name, "") << "an unpaired surrogate does not decode";
    EXPECT_EQ(content.layers[1].print_state, true);
    EXPECT_TRUE(content.layers[1].locked);
    EXPECT_FALSE(content.layers[2].default_visible);
    EXPECT_FALSE(content.layers[2].visible);
    EXPECT_TRUE(content.layers[2].exclusive);
}

struct OrderCase {
    std::string_view name;
    std::string order;
    std::vector<LayerOrderNode> expected;
};

TEST(ReadOptionalContent, DisplayOrder) {
    const std::vector<OrderCase> cases = {
        {"children_follow_their_layer",
         "[11 0 R [12 0 R 13 0 R] 14 0 R]",
         {layer(A, {layer(B), layer(C)}), layer(D)}},
        {"second_array_to_top_level",
         "[11 0 R [12 0 R] [13 0 R]]",
         {layer(A, {layer(B)}), layer(C), layer(D)}},
        {"labelled_group",
         "[[(Plans) 11 0 R 12 0 R]]",
         {group("Plans", {layer(A), layer(B)}), layer(C), layer(D)}},
        {"bare_string_skipped",
         "[(Plans) 11 0 R 12 0 R]",
         {layer(A), layer(B), layer(C), layer(D)}},
        {"duplicate_placed_once", "[11 0 R 11 0 R]", {layer(A), layer(B), layer(C), layer(D)}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OptionalContent content = read_optional_content(document_with(
            "<< /OCGs [11 0 R 12 0 R 13 0 R 14 0 R] /D << /Order " + c.order + " >> >>"));
        EXPECT_EQ(content.order, c.expected);
    }
}

TEST(ReadOptionalContent, DeepOrderDropsBelowDepth32) {
    std::string order = "[";
    for (int i = 0; i < 40; ++i) {
        order += "[";
    }
    order += "11 0 R";
    for (int i = 0; i < 41; ++i) {
        order += "]";
    }
    const OptionalContent content = read_optional_content(
        document_with("<< /OCGs [11 0 R 12 0 R] /D << /Order " + order + " >> >>"));
    EXPECT_EQ(content.order, (std::vector<LayerOrderNode>{layer(A), layer(B)}))
        << "dropped below depth 32, then appended at the top level";
}

} // namespace
} // namespace quorvane::core::advanced
