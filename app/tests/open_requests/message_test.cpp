#include "app/src/open_requests/message.hpp"

#include "app/src/open_requests/queue.hpp"

#include <gtest/gtest.h>

#include <atomic>

namespace quorvane::app::open_requests {
namespace {

std::string u32(std::uint32_t n) {
    std::string out;
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    return out;
}

TEST(OpenMessage, RoundTripIncludingBytesThatAreNotUtf8) {
    const std::vector<std::string> entries = {
        "/tmp/a.pdf", std::string("/tmp/\xe9t\xe9.pdf"), "", "https://x.y/z"};
    const std::string message = build_open_message(entries);
    EXPECT_EQ(message.substr(0, 18), "QUORVANE-OUVRIR-1\n");
    EXPECT_EQ(message.substr(18, 4), u32(10));
    EXPECT_EQ(parse_open_message(message), entries);
}

TEST(OpenMessage, HeaderAloneCarriesNoEntry) {
    const auto parsed = parse_open_message(open_message_header);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed->empty());
}

TEST(OpenMessage, BadMessagesAreDroppedWholeWithTheirSize) {
    std::string wrong_byte(open_message_header);
    wrong_byte[3] = 'x';
    const std::string header(open_message_header);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"seventeen_bytes", header.substr(0, 17)},
        {"one_wrong_byte", wrong_byte},
        {"length_past_the_end", header + u32(10) + "12345"},
        {"stray_bytes_after_an_entry", header + u32(1) + "a" + "zz"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_open_message(c.bytes);
        ASSERT_FALSE(parsed.has_value()) << c.name;
        EXPECT_EQ(parsed.error(), c.bytes.size()) << c.name;
    }
}

TEST(OpenMessage, LinksAndPaths) {
    EXPECT_EQ(normalize_open_request("  https://example.org/a b  "), "https://example.org/a b");
    EXPECT_EQ(normalize_open_request("HTTPS://EXAMPLE.ORG"), "HTTPS://EXAMPLE.ORG");
    EXPECT_EQ(normalize_open_request("quorvane://sign?x=1"), "quorvane://sign?x=1");
    for (const char* path :
         {"ftp://example.org/x",
          "quorvane:x",
          "https:/x",
          "/home/a.pdf",
          "notes.pdf",
          "\xff://x"}) {
        EXPECT_FALSE(normalize_open_request(path).has_value()) << path;
    }
}

TEST(OpenMessage, DocumentsAreMadeAbsoluteWithoutTheFileSystem) {
    const std::optional<std::string> cwd = "/home/ada/docs";
    struct Case {
        const char* document;
        const char* expected;
    };
    const Case cases[] = {
        {"a.pdf", "/home/ada/docs/a.pdf"},
        {"./sub/./b.pdf", "/home/ada/docs/sub/b.pdf"},
        {"../c.pdf", "/home/ada/docs/../c.pdf"},
        {"/x//y/./z.pdf", "/x/y/z.pdf"},
        {"//server/share/d.pdf", "//server/share/d.pdf"},
        {"dir/", "/home/ada/docs/dir/"},
        {" https://example.org ", " https://example.org "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(absolute_document_path(c.document, cwd), c.expected) << c.document;
    }
    EXPECT_EQ(absolute_document_path("a.pdf", std::nullopt), "a.pdf");
}

TEST(OpenRequestQueue, ClassifiesAndRepaintsOnlyWhenSomethingArrives) {
    OpenRequestQueue queue;
    queue.push_documents({"/a.pdf"}); // before any repaint target: waits in the queue
    std::atomic<int> repaints = 0;
    queue.register_repaint_target([&] { ++repaints; });
    queue.register_repaint_target([] { FAIL() << "a second target replaced the first"; });
    queue.push_documents({});
    EXPECT_EQ(repaints, 0);
    queue.push_documents({" https://example.org ", "/b.pdf"});
    EXPECT_EQ(repaints, 1);
    queue.request_raise();
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(queue.take_paths(), (std::vector<std::string>{"/a.pdf", "/b.pdf"}));
    EXPECT_EQ(queue.take_links(), (std::vector<std::string>{"https://example.org"}));
    EXPECT_TRUE(queue.take_raise_requested());
    EXPECT_FALSE(queue.take_raise_requested());
    EXPECT_TRUE(queue.take_paths().empty());
}

} // namespace
} // namespace quorvane::app::open_requests
