#include "app/src/file_tools/document_command.hpp"
#include "app/src/file_tools/document_query.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::file_tools {
namespace {

TEST(DocumentCommand, ThirteenOfTheThirtyFourCommandsOnlyRead) {
    const std::vector<int> queries{5, 6, 12, 13, 14, 15, 16, 17, 19, 20, 25, 27, 31};
    for (int tag = 0; tag < 34; ++tag) {
        const auto command = static_cast<DocumentCommandTag>(tag);
        const bool query = std::find(queries.begin(), queries.end(), tag) != queries.end();
        EXPECT_EQ(is_query_command(command), query) << document_command_name(command);
    }
    EXPECT_EQ(document_command_name(DocumentCommandTag::ReadLayers), "ReadLayers");
    EXPECT_EQ(document_command_name(DocumentCommandTag::EditTags), "EditTags");
    EXPECT_EQ(document_command_name(static_cast<DocumentCommandTag>(200)), "?");
}

TEST(FirstChars, CountsCharactersNotBytes) {
    struct Case {
        std::string_view text;
        std::size_t count;
        std::string_view expected;
    };
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"été à Paris", 4, "été "},
        {"日本語", 2, "日本"},
        {"ab", 10, "ab"},
        {"abc", 0, ""},
        {"", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(first_chars(c.text, c.count), c.expected);
    }
}

} // namespace
} // namespace quorvane::app::file_tools
