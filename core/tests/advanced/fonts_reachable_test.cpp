#include "core/src/advanced/fonts.hpp"
#include "core/src/advanced/reachable.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::advanced {
namespace {

pdf::Dictionary
font(std::string_view subtype, std::string_view base, std::optional<pdf::ObjectId> descriptor) {
    pdf::Dictionary d;
    d.set("Type", pdf::Name{"Font"});
    d.set("Subtype", pdf::Name{std::string(subtype)});
    d.set("BaseFont", pdf::Name{std::string(base)});
    if (descriptor) {
        d.set("FontDescriptor", *descriptor);
    }
    return d;
}

pdf::Dictionary descriptor(std::int64_t flags, bool with_program) {
    pdf::Dictionary d;
    d.set("Flags", flags);
    if (with_program) {
        d.set("FontFile2", pdf::ObjectId{90, 0});
    }
    return d;
}

TEST(DocumentFonts, ListsSimpleFontsAndWhatCanBeEmbedded) {
    pdf::Document doc;
    doc.set_object({1, 0}, font("Type1", "Helvetica", std::nullopt));
    doc.set_object({2, 0}, font("TrueType", "Arial", pdf::ObjectId{20, 0}));
    doc.set_object({20, 0}, descriptor(32, true));
    doc.set_object({3, 0}, font("Type0", "Composite", std::nullopt));
    doc.set_object({4, 0}, font("Type1", "ABCDEF+ZapfDingbats", std::nullopt));
    doc.set_object({5, 0}, font("MMType1", "Flagged", pdf::ObjectId{21, 0}));
    doc.set_object({21, 0}, descriptor(4, false));
    doc.set_object({6, 0}, font("TrueType", "FlaggedTT", pdf::ObjectId{21, 0}));
    pdf::Dictionary encoded = font("Type1", "Encoded", pdf::ObjectId{21, 0});
    encoded.set("Encoding", pdf::Name{"WinAnsiEncoding"});
    doc.set_object({7, 0}, encoded);
    doc.set_object({8, 0}, font("Type1", "Wingdings-Regular", std::nullopt));

    const std::vector<DocumentFont> expected{
        {{1, 0}, true},
        {{2, 0}, false},
        {{4, 0}, true},
        {{5, 0}, true},
        {{6, 0}, true},
        {{7, 0}, true},
        {{8, 0}, true},
    };
    EXPECT_EQ(list_document_fonts(doc), expected);
    EXPECT_EQ(list_embeddable_fonts(doc), (std::vector<pdf::ObjectId>{{1, 0}, {6, 0}, {7, 0}}));
}

TEST(ReachableObjectIds, FromTheTrailerOnly) {
    pdf::Document doc;
    pdf::Dictionary catalog;
    catalog.set("Pages", pdf::ObjectId{2, 0});
    doc.set_object({1, 0}, catalog);
    pdf::Dictionary pages;
    pages.set("Kids", pdf::Array{{pdf::Object{pdf::ObjectId{3, 0}}}});
    doc.set_object({2, 0}, pages);
    pdf::Dictionary page;
    page.set("Parent", pdf::ObjectId{2, 0}); // a cycle
    page.set("Missing", pdf::ObjectId{50, 0});
    pdf::Dictionary form_dict;
    form_dict.set("Font", pdf::ObjectId{6, 0}); // reached through a stream's dictionary
    doc.set_object({4, 0}, pdf::Stream::with_content(form_dict, "7 0 R is not followed"));
    page.set("XObject", pdf::ObjectId{4, 0});
    doc.set_object({3, 0}, page);
    doc.set_object({6, 0}, pdf::Dictionary{});
    doc.set_object({7, 0}, pdf::Dictionary{});
    doc.set_object({8, 0}, pdf::Dictionary{}); // only /Prev names it
    doc.trailer.set("Root", pdf::ObjectId{1, 0});
    doc.trailer.set("Prev", pdf::ObjectId{8, 0});
    const reduce::ObjectIdSet reached = reachable_object_ids(doc);
    const reduce::ObjectIdSet expected{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {6, 0}};
    EXPECT_EQ(reached, expected);
}

} // namespace
} // namespace quorvane::core::advanced
