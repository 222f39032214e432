// What a tab reads again about its document after a change: page sizes,
// page labels and form fields, and the page images that follow the pages.
#include "app/src/document_actions/document_info.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/tests/app/open_app_with_document.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::app::app {
namespace {

// Two pages of 600 × 800 points: page 0 labelled "i", page 1 "A-1" with a
// required text field "name" holding "hello"; an outline "Intro" (page 0)
// and "Form" (page 1, through a named destination) with a child "Field".
std::string labelled_form_pdf() {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> "
             "/PageLabels << /Nums [0 << /S /r >> 1 << /P (A-) /S /D >>] >> "
             "/Outlines 7 0 R /Dests << /form [4 0 R /Fit] >> >>");
    b.add(7, "<< /Type /Outlines /First 8 0 R /Last 9 0 R /Count 3 >>");
    b.add(8, "<< /Title (Intro) /Parent 7 0 R /Next 9 0 R /Dest [3 0 R /Fit] >>");
    b.add(9, "<< /Title (Form) /Parent 7 0 R /Prev 8 0 R /First 10 0 R /Last 10 0 R /Count 1 "
             "/A << /S /GoTo /D /form >> >>");
    b.add(10, "<< /Title (Field) /Parent 9 0 R /Dest [4 0 R /XYZ 0 800 0] >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [6 0 R] >>");
    b.add(6, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Ff 2 /V (hello) /Rect [100 700 200 720] "
             "/P 4 0 R >>");
    return b.build("<< /Root 1 0 R >>");
}

class DocumentInfo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(quorvane::testing::open_app_with_document(
            app_, storage_, temp_.path() / "form.pdf", labelled_form_pdf(), false));
        document_actions::refresh_tab_document_info(app(), document_actions::NothingChanged{});
    }

    App& app() { return *app_; }
    tabs::Tab& tab() { return *app().active_tab; }

    quorvane::testing::MemoryStorage storage_;
    quorvane::testing::TempFolder temp_{"document-info"};
    std::optional<App> app_;
};

TEST_F(DocumentInfo, NothingChangedStillReadsSizesAndFields) {
    tab().view.page_sizes.clear();
    tab().save_checks.form_fields.clear();
    document_actions::refresh_tab_document_info(app(), document_actions::NothingChanged{});
    ASSERT_EQ(tab().view.page_sizes.size(), 2u);
    EXPECT_EQ(tab().view.page_sizes[1].width, 600.0f);
    ASSERT_EQ(tab().save_checks.form_fields.size(), 1u);
    const core::forms::FormFieldInfo& field = tab().save_checks.form_fields[0];
    EXPECT_EQ(field.full_name, "name");
    EXPECT_EQ(field.kind, 0);
    EXPECT_TRUE(field.required);
    EXPECT_FALSE(field.read_only);
    EXPECT_EQ(field.value, core::forms::FormFieldValue(core::forms::FieldText{"hello"}));
    ASSERT_EQ(field.widgets.size(), 1u);
    EXPECT_EQ(field.widgets[0].page, 1u);
    // Page space: the origin at the top of the page, y downwards.
    EXPECT_EQ(field.widgets[0].rect, (std::array<float, 4>{100, 80, 200, 100}));
}

// The outline's titles with their pages, depth first.
std::vector<std::pair<std::string, std::optional<std::uint64_t>>>
flatten(const std::vector<core::navigation::OutlineNode>& nodes) {
    std::vector<std::pair<std::string, std::optional<std::uint64_t>>> out;
    for (const auto& node : nodes) {
        out.emplace_back(node.title, node.page);
        for (auto& child : flatten(node.children)) {
            out.push_back(std::move(child));
        }
    }
    return out;
}

using Entries = std::vector<std::pair<std::string, std::optional<std::uint64_t>>>;

TEST_F(DocumentInfo, AnInsertedPageIsReadWithItsSizeLabelsOutlineAndTheFieldsThatMoved) {
    document_actions::refresh_tab_document_info(app(), document_actions::WholeDocument{});
    // The scanned-page check this restarted holds the document until it answers.
    ASSERT_TRUE(quorvane::testing::settle_open_jobs(app()));
    ASSERT_EQ(tab().page_labels, (std::vector<std::string>{"i", "A-1"}));
    EXPECT_EQ(flatten(tab().outline), (Entries{{"Intro", 0}, {"Form", 1}, {"Field", 1}}));
    edit_job_insert_blank(app(), 0, 300, 400);
    EXPECT_EQ(flatten(tab().outline), (Entries{{"Intro", 1}, {"Form", 2}, {"Field", 2}}));
    ASSERT_EQ(tab().view.page_sizes.size(), 3u);
    EXPECT_EQ(tab().view.page_sizes[0].width, 300.0f);
    EXPECT_EQ(tab().view.page_sizes[0].height, 400.0f);
    ASSERT_EQ(tab().page_labels.size(), 3u);
    EXPECT_EQ(tab().page_labels[2], "A-1");
    ASSERT_EQ(tab().save_checks.form_fields.size(), 1u);
    ASSERT_EQ(tab().save_checks.form_fields[0].widgets.size(), 1u);
    EXPECT_EQ(tab().save_checks.form_fields[0].widgets[0].page, 2u);
}

TEST_F(DocumentInfo, AChangeInPlaceDoesNotReadTheOutlineAgain) {
    tab().outline.clear();
    document_actions::refresh_tab_document_info(app(), document_actions::ChangedInPlace{{0}});
    EXPECT_TRUE(tab().outline.empty());
    document_actions::refresh_tab_document_info(app(), document_actions::Deleted{{}});
    EXPECT_EQ(tab().outline.size(), 2u);
}

TEST_F(DocumentInfo, OnlyAChangeDropsWhatWasReadOfTheOldPages) {
    const std::uint64_t generation = tab().text_selection.page_data.generation;
    document_actions::refresh_tab_document_info(app(), document_actions::NothingChanged{});
    EXPECT_EQ(tab().text_selection.page_data.generation, generation);
    document_actions::refresh_tab_document_info(app(), document_actions::ChangedInPlace{{0}});
    EXPECT_EQ(tab().text_selection.page_data.generation, generation + 1);
}

} // namespace
} // namespace quorvane::app::app
