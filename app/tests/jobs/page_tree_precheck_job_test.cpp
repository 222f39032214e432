#include "app/src/jobs/page_tree_precheck_job.hpp"

#include "app/tests/support/page_documents.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/document/page_caches/page_tree_check.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/tests/support/irregular_page_trees.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::app::jobs {
namespace {

using namespace std::chrono_literals;
using quorvane::testing::PdfBuilder;

// `count` pages straight under the root, each with its own box; extra
// catalogue entries and a root entry may be added.
std::string flat_tree_pdf(int count, const std::string& catalog_extra = "", const std::string& root_extra = "") {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>");
    std::string kids;
    for (int i = 0; i < count; ++i) {
        const int id = 10 + i;
        kids += std::to_string(id) + " 0 R ";
        b.add(id, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + 10 * i) + " 200] >>");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " " + root_extra + " >>");
    b.add(3, "<< /Type /StructTreeRoot >>");
    return b.build("<< /Root 1 0 R >>");
}

struct TreeCase {
    const char* name;
    std::string bytes;
    std::uint8_t answer;
};

std::vector<TreeCase> tree_cases() {
    return {
        {"flat tree", flat_tree_pdf(4), 1},
        {"one page", flat_tree_pdf(1), 1},
        {"pages inheriting their box", quorvane::testing::inherited_media_box_pdf(), 0},
        {"pages sharing one /Annots array", quorvane::testing::shared_annots_pdf(), 0},
        {"root carrying /Parent", flat_tree_pdf(3, "", "/Parent 1 0 R"), 0},
    };
}

std::unique_ptr<core::document::OpenDocument> open_tree(const std::string& bytes) {
    return quorvane::testing::open_test_pdf(bytes);
}

TEST(PrecheckDocumentStructure, AnswersWhetherTheTreeNeedsNoRewrite) {
    for (const TreeCase& tree : tree_cases()) {
        SCOPED_TRACE(tree.name);
        const auto document = open_tree(tree.bytes);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(precheck_document_structure(page_tree_precheck_work(*document)), tree.answer);
        // Examining changes nothing of the document.
        EXPECT_FALSE(document->page_tree_checked);
        EXPECT_EQ(document->engine_document->structural_changes.load(), 0U);
    }
}

// The answer 1 means exactly that the check before the first edit finds
// nothing to rewrite: both read the tree through the same test.
TEST(PrecheckDocumentStructure, AgreesWithTheCheckBeforeAnEdit) {
    for (const TreeCase& tree : tree_cases()) {
        SCOPED_TRACE(tree.name);
        const auto document = open_tree(tree.bytes);
        ASSERT_NE(document, nullptr);
        const std::uint8_t answer = precheck_document_structure(page_tree_precheck_work(*document));
        {
            const core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
            (void)core::document::page_caches::verify_page_tree_before_edit(*document);
        }
        const bool rewritten = document->engine_document->structural_changes.load() > 0;
        EXPECT_EQ(answer == 1, !rewritten);
    }
}

TEST(PrecheckDocumentStructure, FillsTheStructureTreeCellOnce) {
    const auto tagged = open_tree(flat_tree_pdf(2, "/StructTreeRoot 3 0 R"));
    ASSERT_NE(tagged, nullptr);
    ASSERT_FALSE(tagged->has_structure_tree->is_set());
    EXPECT_EQ(precheck_document_structure(page_tree_precheck_work(*tagged)), 1);
    EXPECT_EQ(tagged->has_structure_tree->get(), true);

    const auto plain = open_tree(flat_tree_pdf(2));
    ASSERT_NE(plain, nullptr);
    // A cell another reader filled first keeps its value.
    plain->has_structure_tree->set(true);
    EXPECT_EQ(precheck_document_structure(page_tree_precheck_work(*plain)), 1);
    EXPECT_EQ(plain->has_structure_tree->get(), true);
}

// A tree already examined is not walked again; once the structure cell is
// filled too, the answer comes without the engine lock.
TEST(PrecheckDocumentStructure, ATreeAlreadyExaminedIsNotWalkedAgain) {
    const auto document = open_tree(quorvane::testing::inherited_media_box_pdf());
    ASSERT_NE(document, nullptr);
    document->page_tree_checked = true;
    EXPECT_EQ(precheck_document_structure(page_tree_precheck_work(*document)), 1);
    ASSERT_TRUE(document->has_structure_tree->is_set());
    const core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
    EXPECT_EQ(precheck_document_structure(page_tree_precheck_work(*document)), 1);
}

TEST(PrecheckDocumentStructure, NoDocumentAnswersZero) {
    EXPECT_EQ(precheck_document_structure(PageTreePrecheckWork{}), 0);
}

bool wait_for_tree_answer(const StopFlag& flag) {
    for (int i = 0; i < 6000 && !flag->load(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    return flag->load();
}

TEST(LaunchPageTreeJob, PostsTheAnswerWithItsKeyAndLetsTheDocumentGo) {
    const auto document = open_tree(flat_tree_pdf(3));
    ASSERT_NE(document, nullptr);
    const PageTreeVerdictKey key{.edit_counter = 4, .document_serial = 9, .structural_changes = 2};
    PageTreeJob job = launch_page_tree_job(page_tree_precheck_work(*document), key, JobRepaintHandle{});
    EXPECT_EQ(job.key, key);
    ASSERT_TRUE(wait_for_tree_answer(job.handle.stop));
    EXPECT_FALSE(page_tree_job_running(job));
    EXPECT_EQ(receive_page_tree_answer(job), std::optional<std::uint8_t>{1});
    // The work's share of the engine document went before the answer.
    EXPECT_EQ(document->engine_document.use_count(), 1);
}

TEST(LaunchPageTreeJob, RunsUntilItCanTakeTheEngineLock) {
    const auto document = open_tree(flat_tree_pdf(3));
    ASSERT_NE(document, nullptr);
    std::optional<PageTreeJob> job;
    {
        const core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
        job = launch_page_tree_job(page_tree_precheck_work(*document), {}, JobRepaintHandle{});
        EXPECT_TRUE(page_tree_job_running(*job));
        EXPECT_EQ(receive_page_tree_answer(*job), std::nullopt);
    }
    ASSERT_TRUE(wait_for_tree_answer(job->handle.stop));
    EXPECT_EQ(receive_page_tree_answer(*job), std::optional<std::uint8_t>{1});
}

TEST(LaunchPageTreeJob, ARefusedThreadAnswersZeroAtOnce) {
    const auto document = open_tree(flat_tree_pdf(3));
    ASSERT_NE(document, nullptr);
    const ThreadStarter refuse = [](std::string, std::function<void()>) -> std::expected<std::jthread, std::string> {
        return std::unexpected(std::string("refusé"));
    };
    PageTreeJob job = launch_page_tree_job(page_tree_precheck_work(*document), {}, JobRepaintHandle{}, refuse);
    EXPECT_TRUE(job.handle.stop->load());
    EXPECT_TRUE(job.handle.thread.done->load());
    EXPECT_EQ(receive_page_tree_answer(job), std::optional<std::uint8_t>{0});
    EXPECT_EQ(document->engine_document.use_count(), 1);
}

} // namespace
} // namespace quorvane::app::jobs
