// A 500-page document whose pages look real, changed by page actions and
// saved through the program's save: qpdf finds nothing wrong in the file,
// and the file reopens with the pages the program showed, in the same order
// and with the same rotations.
#include "app/src/document_actions/save_entries.hpp"
#include "app/tests/app/window_driver.hpp"
#include "app/tests/support/document_states.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/tests/support/realistic_pages_pdf.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app {
namespace {

namespace fs = std::filesystem;

std::string long_document_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each page's rotation in quarter turns, -1 where it cannot be read.
std::vector<int> rotations_of(core::document::OpenDocument& document) {
    std::vector<int> out;
    for (std::uint64_t page = 0; page < core::engine::document_page_count(document); ++page) {
        const auto rotation = core::document::page_caches::page_rotation(document, page);
        out.push_back(rotation ? static_cast<int>(*rotation) : -1);
    }
    return out;
}

TEST(LongDocumentSave, PageActionsOnFiveHundredPagesSaveToAFileThatReopensTheSame) {
    quorvane::testing::WindowDriver driver("long-document-save");
    driver.frame();
    const fs::path path = driver.folder() / "long.pdf";
    std::ofstream(path, std::ios::binary) << quorvane::testing::realistic_pages_pdf({.pages = 500});
    driver.open(path.string());
    tabs::Tab& tab = *driver.app().active_tab;

    edit_job_rotation(driver.app(), {0, 250, 499}, 1);
    edit_job_rotation(driver.app(), {17}, 2);
    move_pages_action(driver.app(), {499, 3}, 10);
    move_pages_action(driver.app(), {100}, 0);
    edit_job_insert_blank(driver.app(), 300, 595, 842);
    edit_job_crop(driver.app(), {{42, core::document::page_caches::PageBox{30, 30, 500, 700}}});
    edit_job_rotation(driver.app(), {300}, 3); // the blank page
    ASSERT_EQ(tab.history.undo.size(), 7u);
    ASSERT_TRUE(tab.deferred_actions.empty());

    const auto shown = quorvane::testing::document_state(*tab.document);
    const std::vector<int> shown_rotations = rotations_of(*tab.document);
    ASSERT_EQ(shown.pages.size(), 501u);

    ASSERT_TRUE(document_actions::save_command(driver.app(), document_actions::AfterSaveAction::None));
    ASSERT_TRUE(driver.frames_until([&] { return !tab.save_job && tab.deferred_actions.empty(); }));
    ASSERT_FALSE(tab.document->modified) << "saved";
    const std::string saved = long_document_file(path);
    EXPECT_EQ(quorvane::testing::qpdf_problems(saved), "");
    EXPECT_EQ(quorvane::testing::qpdf_page_count(saved), 501);

    // Reopened from the file alone, in another tab.
    const fs::path copy = driver.folder() / "reopened.pdf";
    fs::copy_file(path, copy);
    driver.open(copy.string());
    tabs::Tab& reopened = *driver.app().active_tab;
    ASSERT_NE(&reopened, &tab);
    EXPECT_EQ(rotations_of(*reopened.document), shown_rotations);
    const auto read_back = quorvane::testing::document_state(*reopened.document);
    EXPECT_EQ(quorvane::testing::state_difference(read_back, shown), "");
    // The moved pages are where they were put: what stood at 100 after the
    // first move (the file's page 99) first, then the file's page 0.
    EXPECT_NE(read_back.pages[0].find(quorvane::testing::realistic_page_title(99)), std::string::npos);
    EXPECT_NE(read_back.pages[1].find(quorvane::testing::realistic_page_title(0)), std::string::npos);
}

} // namespace
} // namespace quorvane::app::app
