// Saving a signed document keeps the signed revision byte for byte: after
// each change that can be appended to the file, the program's save writes
// the file as it was signed followed by the update, so the signature still
// covers exactly what it covered.
#include "app/src/app/form_filling/field_fill.hpp"
#include "app/src/document_actions/save_entries.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/tests/action_integrity/integrity_app.hpp"
#include "app/tests/app/window_driver.hpp"
#include "core/tests/support/realistic_pages_pdf.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace quorvane::app::app {
namespace {

namespace fs = std::filesystem;
using core::engine::SignatureTag;

std::string whole_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SignedChange {
    const char* name;
    std::function<void(quorvane::testing::WindowDriver&)> apply;
    std::size_t entries = 1; // undo entries the change leaves
};

void edit_first_block(quorvane::testing::WindowDriver& driver, std::uint64_t page, const std::string& text) {
    ASSERT_TRUE(quorvane::testing::edit_block_text(driver.app(), page, 0, text));
}

const SignedChange signed_changes[] = {
    {"Rotation", [](auto& driver) { edit_job_rotation(driver.app(), {1, 2}, 1); }},
    {"Move", [](auto& driver) { move_pages_action(driver.app(), {0}, 3); }},
    {"BlankPage", [](auto& driver) { edit_job_insert_blank(driver.app(), 1, 595, 842); }},
    {"Crop", [](auto& driver) { edit_job_crop(driver.app(), {{2, core::document::page_caches::PageBox{20, 20, 500, 700}}}); }},
    {"TextEdit", [](auto& driver) { edit_first_block(driver, 1, "A new heading"); }},
    {"FormFill",
     [](auto& driver) {
         form_filling::apply_field_fill(
             driver.app(),
             {.full_name = "name", .change = document_actions::FieldFillRequest::Text{"Grace"}},
             {});
     }},
    {"SeveralChangesAndAnUndo",
     [](auto& driver) {
         edit_first_block(driver, 0, "First heading");
         edit_job_rotation(driver.app(), {3}, 2);
         // A move, and its undo, check the pages for scans again, which
         // holds the document: the window's frames let each check end first.
         const auto settle = [&] {
             return driver.frames_until([&] {
                 const tabs::Tab& tab = *driver.app().active_tab;
                 return tab.deferred_actions.empty() && !tab.scan_check_job;
             });
         };
         move_pages_action(driver.app(), {3}, 0);
         ASSERT_TRUE(settle());
         history::undo_redo_document(driver.app(), true);
         ASSERT_TRUE(settle());
         edit_first_block(driver, 2, "Third heading");
         edit_job_insert_blank(driver.app(), 4, 300, 300);
     },
     4},
};

class SignedSave : public ::testing::TestWithParam<SignedChange> {};

TEST_P(SignedSave, TheSignedBytesStayTheFilesPrefix) {
    quorvane::testing::WindowDriver driver("signed-save");
    driver.frame();
    const std::string signed_file = quorvane::testing::realistic_pages_pdf({.pages = 4, .signed_form = true});
    const fs::path path = driver.folder() / "signed.pdf";
    std::ofstream(path, std::ios::binary) << signed_file;
    driver.open(path.string());
    tabs::Tab& tab = *driver.app().active_tab;
    ASSERT_EQ(tab.document->signature_state.tag, SignatureTag::Signed);

    GetParam().apply(driver);
    ASSERT_EQ(tab.history.undo.size(), GetParam().entries) << "the change was made";
    EXPECT_EQ(tab.document->signature_state.tag, SignatureTag::Signed) << "a change that can be appended";

    ASSERT_TRUE(document_actions::save_command(driver.app(), document_actions::AfterSaveAction::None));
    ASSERT_TRUE(driver.frames_until([&] { return !tab.save_job && tab.deferred_actions.empty(); }));
    ASSERT_FALSE(tab.document->modified) << "saved";
    const std::string saved = whole_file(path);
    ASSERT_GT(saved.size(), signed_file.size());
    EXPECT_TRUE(saved.starts_with(signed_file)) << "the signed revision was rewritten";
    EXPECT_EQ(quorvane::testing::qpdf_problems(saved), "");

    // A later change saved again appends once more.
    edit_job_rotation(driver.app(), {0}, 3);
    ASSERT_TRUE(document_actions::save_command(driver.app(), document_actions::AfterSaveAction::None));
    ASSERT_TRUE(driver.frames_until([&] { return !tab.save_job && tab.deferred_actions.empty(); }));
    const std::string again = whole_file(path);
    EXPECT_GT(again.size(), saved.size());
    EXPECT_TRUE(again.starts_with(signed_file)) << "the signed revision was rewritten by the second save";
    EXPECT_EQ(quorvane::testing::qpdf_problems(again), "");
    EXPECT_EQ(tab.document->signature_state.tag, SignatureTag::Signed);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SignedSave, ::testing::ValuesIn(signed_changes), [](const ::testing::TestParamInfo<SignedChange>& change) {
        return std::string(change.param.name);
    });

} // namespace
} // namespace quorvane::app::app
