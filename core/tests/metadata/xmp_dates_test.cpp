#include "core/src/metadata/xmp_dates.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvane::core::metadata {
namespace {

constexpr std::string_view date = "2024-05-06T10:11:12Z";

std::string description(std::string_view declarations, std::string_view inside) {
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description " +
           std::string(declarations) + ">" + std::string(inside) +
           "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

constexpr std::string_view xmp_ns = "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"";

TEST(UpdateXmpDates, WhichPropertiesAreDates) {
    const struct {
        std::string_view name;
        std::string packet;
        std::string expected;
    } cases[] = {
        {"elements_of_the_basic_schema",
         description(xmp_ns, "<xmp:ModifyDate>2001</xmp:ModifyDate><xmp:MetadataDate>x"
                             "</xmp:MetadataDate><xmp:CreateDate>2001</xmp:CreateDate>"),
         description(
             xmp_ns,
             "<xmp:ModifyDate>2024-05-06T10:11:12Z</xmp:ModifyDate><xmp:MetadataDate>2024-05-06T10:"
             "11:12Z</xmp:MetadataDate><xmp:CreateDate>2001</xmp:CreateDate>")},
        {"attribute",
         "<rdf:Description " + std::string(xmp_ns) + " xmp:ModifyDate='2001' other='2001'/>",
         "<rdf:Description " + std::string(xmp_ns) +
             " xmp:ModifyDate='2024-05-06T10:11:12Z' other='2001'/>"},
        {"prefix_of_another_namespace",
         "<a xmlns:xmp=\"urn:other\"><xmp:ModifyDate>2001</xmp:ModifyDate></a>",
         "<a xmlns:xmp=\"urn:other\"><xmp:ModifyDate>2001</xmp:ModifyDate></a>"},
        {"undeclared_xap_prefix",
         "<a><xap:MetadataDate>2001</xap:MetadataDate></a>",
         "<a><xap:MetadataDate>2024-05-06T10:11:12Z</xap:MetadataDate></a>"},
        {"default_namespace_element_but_never_a_bare_attribute",
         "<ModifyDate xmlns=\"http://ns.adobe.com/xap/1.0/\" ModifyDate=\"a\">b</ModifyDate>",
         "<ModifyDate xmlns=\"http://ns.adobe.com/xap/1.0/\" "
         "ModifyDate=\"a\">2024-05-06T10:11:12Z</ModifyDate>"},
        {"element_with_a_child_is_left",
         "<a><xmp:ModifyDate><b/>2001</xmp:ModifyDate></a>",
         "<a><xmp:ModifyDate><b/>2001</xmp:ModifyDate></a>"},
        {"comment_and_cdata_are_replaced_with_the_content",
         "<a><xmp:ModifyDate><!-- old --><![CDATA[2001]]></xmp:ModifyDate></a>",
         "<a><xmp:ModifyDate>2024-05-06T10:11:12Z</xmp:ModifyDate></a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto updated = update_xmp_dates(c.packet, date);
        ASSERT_TRUE(updated.has_value()) << updated.error();
        EXPECT_EQ(*updated, c.expected);
    }
}

TEST(UpdateXmpDates, MalformedPacketsAreErrors) {
    for (const std::string_view packet :
         {std::string_view("<a><b></a>"), std::string_view("</a>"), std::string_view("<a x=1>"),
          std::string_view("<a x='1'")}) {
        SCOPED_TRACE(packet);
        EXPECT_FALSE(update_xmp_dates(packet, date).has_value());
    }
}

TEST(UpdateXmpDates, PaddingKeepsThePacketLength) {
    const auto packet = [](std::size_t spaces, std::string_view value) {
        return "<a><xmp:ModifyDate>" + std::string(value) + "</xmp:ModifyDate></a>\n" +
               std::string(spaces, ' ') + "\n<?xpacket end=\"w\"?>";
    };
    // 20 bytes of date for 4: 16 spaces of padding are taken.
    const std::string longer = packet(30, "2001");
    auto updated = update_xmp_dates(longer, date);
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(updated->size(), longer.size());
    EXPECT_EQ(*updated, packet(14, date));
    // Too few spaces: the packet grows.
    const std::string tight = packet(3, "2001");
    updated = update_xmp_dates(tight, date);
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(*updated, packet(3, date));
    // A shorter date: spaces are added.
    const std::string shorter = packet(2, std::string(30, '9'));
    updated = update_xmp_dates(shorter, date);
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(*updated, packet(12, date));
}

TEST(IsValidUtf8, Table) {
    EXPECT_TRUE(is_valid_utf8("plain"));
    EXPECT_TRUE(is_valid_utf8("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"));
    EXPECT_FALSE(is_valid_utf8("\xC3"));            // cut short
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));        // overlong
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));    // a surrogate
    EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80")); // past U+10FFFF
    EXPECT_FALSE(is_valid_utf8("\xFF"));
}

} // namespace
} // namespace quorvane::core::metadata
