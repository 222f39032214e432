// A copied selection holds exactly the text the pages show: the whole
// document copied through the selection agrees, line for line, with an
// independent reader (poppler's pdftotext) on generated pages, plain,
// turned by /Rotate and right-to-left.
#include "app/src/text_selection/copy_job.hpp"

#include "app/tests/text_selection/selection_pdf.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace quorvane::app::text_selection {
namespace {

using quorvane::testing::TextPage;

std::string reader_text(const std::string& pdf) {
    quorvane::testing::TempFolder folder("copy-reader");
    const auto path = folder / "pages.pdf";
    quorvane::testing::write_file_bytes(path, pdf);
    std::string out;
    const std::string command = "pdftotext -q -enc UTF-8 '" + path.string() + "' - 2>/dev/null";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            out.append(buffer.data(), n);
        }
        ::pclose(pipe);
    }
    return out;
}

// The reader wraps right-to-left lines in directional embedding marks
// (U+202A to U+202E, U+2066 to U+2069): formatting, not shown text.
std::string without_bidi_controls(std::string text) {
    for (const char* mark : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u2066", "\u2067", "\u2068",
                             "\u2069"}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.erase(at, std::string_view(mark).size());
        }
    }
    return text;
}

// The non-empty lines, trailing spaces removed; page breaks count as line breaks.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(without_bidi_controls(text));
    while (std::getline(in, line)) {
        std::erase(line, '\f');
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string copy_all(const std::string& pdf, std::uint64_t pages) {
    const core::document::OpenDocument document = quorvane::testing::handle_over(pdf);
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> progress{0};
    const auto text = copy_selection_text_job(0, pages - 1, {0, 0}, {pages - 1, end_of_page},
                                              std::chrono::nanoseconds{0}, stop, progress, document);
    EXPECT_EQ(progress.load(), pages);
    return text.value_or("<stopped>");
}

TEST(CopyMatchesReader, PlainPages) {
    const std::string pdf = quorvane::testing::text_pages_pdf({
        TextPage{{"The first page holds two lines,", "with punctuation: (parentheses) and 42 digits."}},
        TextPage{{"A second page", "caf\xE9 cr\xE8me br\xFBl\xE9\x65 na\xEFve"}},
        TextPage{{"Last page, one line only."}},
    });
    const std::string ours = copy_all(pdf, 3);
    EXPECT_EQ(lines_of(ours), lines_of(reader_text(pdf)));
    EXPECT_EQ(lines_of(ours).size(), 5u);
}

TEST(CopyMatchesReader, PagesTurnedByRotate) {
    for (const int rotate : {90, 180, 270}) {
        SCOPED_TRACE(rotate);
        TextPage page{{"Turned page text", "second line of it"}};
        page.page_extra = "/Rotate " + std::to_string(rotate);
        const std::string pdf = quorvane::testing::text_pages_pdf({page, TextPage{{"upright page"}}});
        const std::string ours = copy_all(pdf, 2);
        EXPECT_EQ(lines_of(ours), lines_of(reader_text(pdf)));
        EXPECT_EQ(lines_of(ours).size(), 3u);
    }
}

TEST(CopyMatchesReader, RightToLeftLines) {
    // Visual order, leftmost first: "\3\2\1" shows alef-bet-gimel read from the right.
    const std::string pdf = quorvane::testing::hebrew_page_pdf({"\x03\x02\x01", "\x01\x02\x04\x03\x02\x01"});
    const std::string ours = copy_all(pdf, 1);
    const std::vector<std::string> reader = lines_of(reader_text(pdf));
    ASSERT_EQ(reader.size(), 2u) << "the reader sees two lines";
    EXPECT_EQ(lines_of(ours), reader);
    EXPECT_EQ(lines_of(ours)[0], "\u05D0\u05D1\u05D2") << "logical order: alef first";
}

TEST(CopyJob, StopFlagEndsTheCopyWithoutText) {
    const std::string pdf = quorvane::testing::text_pages_pdf({TextPage{{"one"}}, TextPage{{"two"}}});
    const core::document::OpenDocument document = quorvane::testing::handle_over(pdf);
    std::atomic<bool> stop{true};
    std::atomic<std::uint64_t> progress{0};
    EXPECT_EQ(copy_selection_text_job(0, 1, {0, 0}, {1, 3}, std::chrono::nanoseconds{0}, stop, progress, document),
              std::nullopt);
    EXPECT_EQ(progress.load(), 0u);
    stop = false;
    EXPECT_EQ(copy_selection_text_job(1, 0, {1, 0}, {0, 3}, std::chrono::nanoseconds{0}, stop, progress, document),
              std::optional<std::string>(""))
        << "a last page before the first copies nothing";
}

TEST(CopyJob, PartialRangesOnFirstAndLastPagesAndUnreadablePagesSkipped) {
    const std::string pdf =
        quorvane::testing::text_pages_pdf({TextPage{{"abcdef"}}, TextPage{{"middle"}}, TextPage{{"uvwxyz"}}});
    const core::document::OpenDocument document = quorvane::testing::handle_over(pdf);
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> progress{0};
    // Anchor on the last page, focus on the first: the order is the pages'.
    EXPECT_EQ(copy_selection_text_job(0, 2, {2, 3}, {0, 2}, std::chrono::nanoseconds{0}, stop, progress, document),
              std::optional<std::string>("cdef\nmiddle\nuvw"));
    progress = 0;
    // Page 4 does not exist: it is skipped, and still counted.
    EXPECT_EQ(copy_selection_text_job(2, 3, {2, 0}, {3, 5}, std::chrono::nanoseconds{0}, stop, progress, document),
              std::optional<std::string>("uvwxyz"));
    EXPECT_EQ(progress.load(), 2u);
}

TEST(CopyJob, RunsOnItsThreadAndIsStoppedByAReset) {
    const std::string pdf = quorvane::testing::text_pages_pdf({TextPage{{"one"}}, TextPage{{"two"}}});
    const auto document = std::make_shared<const core::document::OpenDocument>(quorvane::testing::handle_over(pdf));
    TextSelectionState state;
    EXPECT_EQ(spawn_text_copy_job(state, document), CopyStart::NothingSelected);
    select_all_text(state, 2);
    ASSERT_EQ(spawn_text_copy_job(state, document), CopyStart::Started);
    CopyResult result;
    for (int i = 0; i < 2000 && !result; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        result = take_copy_result(state);
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::optional<std::string>("one\ntwo"));
    EXPECT_FALSE(state.copy_job.has_value());

    state.copy_pause = std::chrono::seconds(1);
    ASSERT_EQ(spawn_text_copy_job(state, document), CopyStart::Started);
    const jobs::StopFlag stop = state.copy_job->stop;
    reset_page_data_and_selection(state);
    EXPECT_TRUE(stop->load());
    EXPECT_FALSE(state.copy_job.has_value());
    EXPECT_FALSE(state.selection.has_value());
}

} // namespace
} // namespace quorvane::app::text_selection
