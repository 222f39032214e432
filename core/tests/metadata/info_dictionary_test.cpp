#include "core/src/metadata/info_dictionary.hpp"

#include "core/src/pdf/layer.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::metadata {
namespace {

const error::PdfDateTime date{2024, 5, 6, 10, 11, 12, 0};

pdf::Document parse(const std::string& file) {
    auto parsed = pdf::layer_parse(quorvane::testing::to_bytes(file), std::nullopt);
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(parsed->document) : pdf::Document{};
}

std::string file_with_trailer(const std::string& trailer) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.add(3, "<< /Title (T) /ModDate (D:2001) >>");
    return b.build(trailer);
}

std::string mod_date(const pdf::Document& document) {
    const pdf::Object* info = document.trailer.get("Info");
    if (info == nullptr) {
        return "<no info>";
    }
    const pdf::Dictionary* dict = nullptr;
    if (auto direct = info->as_dict()) {
        dict = *direct;
    } else if (auto id = info->as_reference()) {
        auto found = document.get_dictionary(*id);
        dict = found ? *found : nullptr;
    }
    const pdf::Object* value = dict != nullptr ? dict->get("ModDate") : nullptr;
    if (value == nullptr) {
        return "<no date>";
    }
    auto string = value->as_string();
    return string ? (*string)->bytes : "<no string>";
}

TEST(WriteInfoDictionary, ExistingDirectOrNewInfo) {
    const struct {
        std::string_view name;
        std::string trailer;
        bool new_object;
    } cases[] = {
        {"referenced", "<< /Root 1 0 R /Info 3 0 R >>", false},
        {"direct", "<< /Root 1 0 R /Info << /Title (T) >> >>", false},
        {"absent", "<< /Root 1 0 R >>", true},
        {"not_a_dictionary", "<< /Root 1 0 R /Info 2 >>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pdf::Document document = parse(file_with_trailer(c.trailer));
        const std::uint32_t max_before = document.max_id;
        write_info_dictionary(document, date);
        EXPECT_EQ(mod_date(document), "D:20240506101112Z");
        EXPECT_EQ(document.max_id, c.new_object ? max_before + 1 : max_before);
    }
    pdf::Document referenced = parse(file_with_trailer("<< /Root 1 0 R /Info 3 0 R >>"));
    write_info_dictionary(referenced, date);
    auto info = referenced.get_dictionary(pdf::ObjectId{3, 0});
    ASSERT_TRUE(info.has_value());
    EXPECT_NE((*info)->get("Title"), nullptr) << "other keys stay";
}

TEST(WriteDocumentProperties, AppendsAReadableUpdateOrLeavesTheBytes) {
    const std::string file = file_with_trailer("<< /Root 1 0 R /Info 3 0 R >>");
    pdf::Document document = parse(file);
    std::vector<std::uint8_t> bytes = quorvane::testing::to_bytes(file);
    pdf::Dictionary info;
    info.set("ModDate", pdf::Object{pdf::String{"D:2030", pdf::StringFormat::Literal}});
    const std::vector<pdf::ChangedObject> objects{{9, 0, pdf::Object{info}}};
    ASSERT_TRUE(write_document_properties(
        RevisionState{document.trailer, document.max_id}, bytes, objects, pdf::ObjectId{9, 0}));
    EXPECT_TRUE(std::equal(file.begin(), file.end(), bytes.begin(), [](char a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a) == b;
    }));
    auto reread = pdf::layer_parse(bytes, std::nullopt);
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(mod_date(reread->document), "D:2030");

    // Bytes with no startxref cannot be extended: left as they were.
    std::vector<std::uint8_t> broken = quorvane::testing::to_bytes("%PDF-1.7\nnothing\n");
    const std::vector<std::uint8_t> before = broken;
    EXPECT_FALSE(write_document_properties(
        RevisionState{document.trailer, document.max_id}, broken, objects, std::nullopt));
    EXPECT_EQ(broken, before);
}

} // namespace
} // namespace quorvane::core::metadata
