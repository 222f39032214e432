// Editors committed into real open documents and installed: the written file
// is read back by qpdf, pdftotext and the rendering library, the engine holds
// the new bytes, repeated commits of one editor stay one update section, and
// new blocks, paragraph settings and links come back when the page is read
// again.
#include "core/src/document/edit_outcome.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/text_edit/api/commands.hpp"
#include "core/src/text_edit/api/document.hpp"
#include "core/src/text_edit/writer/journal_update.hpp"
#include "core/src/text_edit/writer/link_follow.hpp"
#include "core/src/text_edit/writer/standalone.hpp"
#include "core/src/text_edit/writer/transaction.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "core/tests/text_edit/writer/round_trip_support.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::core::text_edit::writer {
namespace {

using core::document::OpenDocument;
using testing::apply;
using testing::bytes_text;
using testing::document_bytes;
using testing::error_text;
using testing::expect_changes_inside;
using testing::install_ok;
using testing::occurrences;
using testing::one_page;
using testing::open_block;
using testing::PageFrame;
using testing::pdftotext_of;
using testing::words_of;
using testing::write_ok;

const std::string three_lines = "BT /F1 12 Tf 14 TL 72 250 Td (Line one here) Tj T* (Line two "
                                "here) Tj T* (Line three here) Tj ET\n"
                                "BT /F1 12 Tf 72 100 Td (Elsewhere on the page) Tj ET\n";

TEST(TextCommit, RepeatedCommitsOfOneEditorAddOneSection) {
    const std::string pdf = one_page({three_lines});
    OpenDocument doc = quorvane::testing::handle_over(pdf);
    api::TextEditor editor = open_block(doc, "Line one");
    // "Line one here Line two here Line three here": "two" is glyphs 19..22.
    apply(editor, api::command::ReplaceRange{"2", 19, 22});
    TextWriteResult first = write_ok(doc, editor);
    EXPECT_TRUE(first.outcome.written);
    ASSERT_TRUE(first.outcome.pending.has_value());
    EXPECT_EQ(first.outcome.pending->editor_serial, editor.serial);
    install_ok(doc, std::move(first));
    const std::string after_first = document_bytes(doc);

    apply(editor, api::command::ReplaceRange{"deux", 19, 20});
    TextWriteResult second = write_ok(doc, editor);
    EXPECT_TRUE(second.outcome.written);
    install_ok(doc, std::move(second));
    const std::string after_second = document_bytes(doc);

    for (const std::string* bytes : {&after_first, &after_second}) {
        EXPECT_EQ(bytes->compare(0, pdf.size(), pdf), 0);
        EXPECT_EQ(occurrences(*bytes, "%%EOF"), occurrences(pdf, "%%EOF") + 1);
        EXPECT_EQ(quorvane::testing::qpdf_problems(*bytes), "");
    }
    EXPECT_EQ(
        words_of(pdftotext_of(after_second)),
        (std::vector<std::string>{
            "Line",
            "one",
            "here",
            "Line",
            "deux",
            "here",
            "Line",
            "three",
            "here",
            "Elsewhere",
            "on",
            "the",
            "page"}));
    expect_changes_inside(pdf, after_second, {60, 232, 250, 247}, PageFrame{});
}

TEST(TextCommit, CommitBackToTheFirstTextReturnsToTheOriginalBytes) {
    const std::string pdf = one_page({three_lines});
    OpenDocument doc = quorvane::testing::handle_over(pdf);
    api::TextEditor editor = open_block(doc, "Line one");
    apply(editor, api::command::ReplaceRange{"2", 19, 22});
    install_ok(doc, write_ok(doc, editor));
    ASSERT_NE(document_bytes(doc), pdf);
    apply(editor, api::command::ReplaceRange{"two", 19, 20});
    TextWriteResult back = write_ok(doc, editor);
    EXPECT_FALSE(back.outcome.written);
    EXPECT_NE(back.outcome.engine_document, nullptr);
    EXPECT_TRUE(back.outcome.pending.has_value());
    install_ok(doc, std::move(back));
    EXPECT_EQ(document_bytes(doc), pdf);
}

TEST(TextCommit, UntouchedEditorWritesNothing) {
    const std::string pdf = one_page({three_lines});
    OpenDocument doc = quorvane::testing::handle_over(pdf);
    const std::uint64_t revision = doc.change_generation.load();
    api::TextEditor editor = open_block(doc, "Line one");
    TextWriteResult result = write_ok(doc, editor);
    EXPECT_FALSE(result.outcome.written);
    EXPECT_EQ(result.outcome.engine_document, nullptr);
    EXPECT_FALSE(result.outcome.pending.has_value());
    install_ok(doc, std::move(result));
    EXPECT_EQ(doc.change_generation.load(), revision);
    EXPECT_EQ(document_bytes(doc), pdf);
}

TEST(TextCommit, BlockMovedWithTheSameTextIsWritten) {
    const std::string pdf = one_page({three_lines});
    OpenDocument doc = quorvane::testing::handle_over(pdf);
    api::TextEditor editor = open_block(doc, "Line one");
    apply(editor, api::command::MoveBlock{0, 20}); // 20 units down the screen
    TextWriteResult result = write_ok(doc, editor);
    EXPECT_TRUE(result.outcome.written);
    install_ok(doc, std::move(result));
    const std::string after = document_bytes(doc);
    EXPECT_EQ(quorvane::testing::qpdf_problems(after), "");
    EXPECT_EQ(words_of(pdftotext_of(after)), words_of(pdftotext_of(pdf)));
    expect_changes_inside(pdf, after, {60, 195, 260, 265}, PageFrame{});
}

TEST(TextCommit, EditorOfAnEarlierRevisionIsRefused) {
    OpenDocument doc = quorvane::testing::handle_over(one_page({three_lines}));
    api::TextEditor first = open_block(doc, "Line one");
    api::TextEditor other = open_block(doc, "Elsewhere");
    apply(first, api::command::ReplaceRange{"2", 19, 22});
    install_ok(doc, write_ok(doc, first));
    apply(other, api::command::ReplaceRange{"Anywhere", 0, 9});
    const auto refused = write_text_edit_to_document(doc, other);
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().get_if<error::TextBlockChanged>() != nullptr)
        << error_text(refused.error());
    // The view went back into its slot: the next editor reads the new page.
    api::TextEditor again = open_block(doc, "Elsewhere");
    apply(again, api::command::ReplaceRange{"Anywhere", 0, 9});
    install_ok(doc, write_ok(doc, again));
    EXPECT_EQ(
        words_of(pdftotext_of(document_bytes(doc))),
        (std::vector<std::string>{
            "Line",
            "one",
            "here",
            "Line",
            "2",
            "here",
            "Line",
            "three",
            "here",
            "Anywhere",
            "on",
            "the",
            "page"}));
}

TEST(TextCommit, SignedRevisionStaysAnUnchangedPrefix) {
    const std::string signed_pdf = testing::signed_page_pdf(three_lines);
    OpenDocument doc = quorvane::testing::handle_over(signed_pdf);
    api::TextEditor editor = open_block(doc, "Line one");
    apply(editor, api::command::ReplaceRange{"First", 0, 4});
    install_ok(doc, write_ok(doc, editor));
    const std::string after = document_bytes(doc);
    ASSERT_GT(after.size(), signed_pdf.size());
    EXPECT_EQ(after.compare(0, signed_pdf.size(), signed_pdf), 0);
    EXPECT_EQ(after.find("/adbe.pkcs7.detached", signed_pdf.size()), std::string::npos);
    EXPECT_EQ(quorvane::testing::qpdf_problems(after), "");
    EXPECT_EQ(words_of(pdftotext_of(after)).front(), "First");
}

api::NewTextBlockParams new_block_style() {
    api::NewTextBlockParams params;
    params.size = 14;
    params.rgb = {0, 0, 0.6F};
    return params;
}

TEST(TextCommit, NewBlockIsDrawnInFrontOfThePage) {
    const std::string pdf = one_page({three_lines});
    OpenDocument doc = quorvane::testing::handle_over(pdf);
    // Display point (150, 150) of a 300-unit page is page point (150, 150).
    auto editor = api::open_text_editor_on_page(doc, 0, new_block_style(), "Fresh words", 150, 150);
    ASSERT_TRUE(editor.has_value()) << error_text(editor.error());
    TextWriteResult result = write_ok(doc, *editor);
    EXPECT_TRUE(result.outcome.written);
    const pdf::Object* contents =
        (*result.view.document.get_dictionary(pdf::ObjectId{3, 0}))->get("Contents");
    ASSERT_NE(contents, nullptr);
    const auto array = contents->as_array();
    ASSERT_TRUE(array.has_value());
    ASSERT_EQ((*array)->items.size(), 3U);
    EXPECT_EQ((*array)->items[1].as_reference().value_or(pdf::ObjectId{}), (pdf::ObjectId{10, 0}));
    install_ok(doc, std::move(result));
    const std::string after = document_bytes(doc);
    EXPECT_EQ(after.compare(0, pdf.size(), pdf), 0);
    EXPECT_EQ(quorvane::testing::qpdf_problems(after), "");
    const auto words = words_of(pdftotext_of(after));
    EXPECT_NE(std::find(words.begin(), words.end(), "Fresh"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "words"), words.end());
    expect_changes_inside(pdf, after, {145, 140, 300, 170}, PageFrame{});
    // Read back, the new block is a block of the page with its text.
    const auto blocks = api::load_page_text_blocks(doc, 0);
    ASSERT_TRUE(blocks.has_value());
    const auto& infos = blocks->blocks->block_infos;
    EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [](const api::BlockInfo& info) {
        return info.key_text.starts_with("Fresh words");
    }));
}

// The page of `pdf` with a new block "Fresh words" at (150, 150) written
// behind or in front of everything, as one update.
std::string with_standalone_block(const std::string& pdf, bool behind) {
    OpenDocument doc = quorvane::testing::handle_over(pdf);
    auto editor = api::open_text_editor_on_page(doc, 0, new_block_style(), "Fresh words", 150, 150);
    EXPECT_TRUE(editor.has_value());
    if (!editor) {
        return {};
    }
    const auto written =
        object_io::with_object_level_view(doc, [&](object_io::ObjectLevelView& view) {
            const pdf::ObjectId page = view.page_ids.at(0);
            ObjectEditJournal journal = begin_object_edit(view.document);
            const api::LineLayout& layout = api::compute_line_layout(*editor);
            const layout::LayoutModel& content =
                layout.scaled_model ? *layout.scaled_model : editor->content;
            const std::vector<StyleFontRequest> fonts = block_font_table(content.styles);
            auto block = write_block_as_content(
                view.document,
                journal,
                page,
                StandaloneBlock{&content, &layout.composed, fonts, std::nullopt});
            EXPECT_TRUE(block.has_value() && block->has_value());
            const ReferenceCounts counts = *doc.services->reference_counts(view);
            const auto placed =
                behind
                    ? write_page_background_mark(view.document, journal, page, **block, counts)
                    : append_page_foreground_content(view.document, journal, page, **block, counts);
            EXPECT_TRUE(placed.has_value());
            auto appended = append_journaled_update(*view.source, view.document, journal, nullptr);
            EXPECT_TRUE(appended.has_value());
            apply_object_changes(journal, view.document);
            return appended ? bytes_text(*appended) : std::string();
        });
    EXPECT_TRUE(written.has_value());
    return written.value_or("");
}

TEST(StandaloneBlock, BehindAnOpaqueFillItIsHiddenInFrontItShows) {
    // A white box over the place of the new block.
    const std::string pdf = one_page({"q 1 1 1 rg 140 135 160 50 re f Q\n" + three_lines});
    for (const bool behind : {true, false}) {
        SCOPED_TRACE(behind ? "behind" : "in front");
        const std::string after = with_standalone_block(pdf, behind);
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.compare(0, pdf.size(), pdf), 0);
        EXPECT_EQ(quorvane::testing::qpdf_problems(after), "");
        const auto words = words_of(pdftotext_of(after));
        EXPECT_NE(std::find(words.begin(), words.end(), "Fresh"), words.end());
        if (behind) {
            const engine::RenderedRegion a = testing::render(pdf, 600);
            const engine::RenderedRegion b = testing::render(after, 600);
            EXPECT_EQ(a.pixels, b.pixels);
            EXPECT_NE(after.find("%TavikFond", pdf.size()), std::string::npos);
        } else {
            expect_changes_inside(pdf, after, {145, 140, 300, 170}, PageFrame{});
        }
    }
}

TEST(TextCommit, NewBlockOfWhiteSpaceWritesNothing) {
    OpenDocument doc = quorvane::testing::handle_over(one_page({three_lines}));
    auto editor = api::open_text_editor_on_page(doc, 0, new_block_style(), "   ", 150, 150);
    ASSERT_TRUE(editor.has_value());
    const TextWriteResult result = write_ok(doc, *editor);
    EXPECT_FALSE(result.outcome.written);
    EXPECT_EQ(result.outcome.engine_document, nullptr);
}

TEST(TextCommit, ParagraphSettingsComeBackWhenThePageIsOpenedAgain) {
    struct Case {
        const char* name;
        api::ParagraphSetting setting;
        std::function<void(const layout::ParagraphFormat&)> check;
    };
    const std::vector<Case> cases = {
        {"left indent",
         api::paragraph_setting::LeftIndent{20},
         [](const layout::ParagraphFormat& p) { EXPECT_FLOAT_EQ(p.left_indent, 20); }},
        {"bullets",
         api::paragraph_setting::SetListKind{api::ListKind::Bullet},
         [](const layout::ParagraphFormat& p) { EXPECT_EQ(p.list_kind, 0); }},
        {"exact spacing",
         api::paragraph_setting::SetLineSpacing{api::LineSpacingExact{20}},
         [](const layout::ParagraphFormat& p) {
             EXPECT_EQ(p.line_spacing_kind, 2U);
             EXPECT_FLOAT_EQ(p.line_spacing, 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = one_page({three_lines});
        OpenDocument doc = quorvane::testing::handle_over(pdf);
        api::TextEditor editor = open_block(doc, "Line one");
        apply(editor, api::command::ChangeParagraphs{c.setting, 0, 0});
        install_ok(doc, write_ok(doc, editor));
        EXPECT_EQ(quorvane::testing::qpdf_problems(document_bytes(doc)), "");
        const api::TextEditor reopened = open_block(doc, "Line one");
        ASSERT_FALSE(reopened.content.paragraphs.empty());
        c.check(reopened.content.paragraphs.front());
    }
}

// One line with a link over "new website"; the annotation is object 20.
std::string linked_page(const std::string& annots) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 4 0 R >> "
        ">> "
        "/Contents 5 0 R /Annots " +
            annots + " >>");
    b.add(4, testing::helvetica());
    b.add_stream(5, "<< >>", "BT /F1 12 Tf 30 200 Td (Visit our new website today) Tj ET");
    b.add(
        20,
        "<< /Type /Annot /Subtype /Link /Rect [75 196 145 210] /Border [0 0 0] "
        "/A << /S /URI /URI (https://example.org/) >> >>");
    b.add(21, "[20 0 R]");
    return b.build("<< /Root 1 0 R >>");
}

std::vector<float>
numbers_of(const pdf::Document& document, pdf::ObjectId id, std::string_view key) {
    std::vector<float> out;
    const auto dict = document.get_dictionary(id);
    const pdf::Object* value = dict ? (*dict)->get(key) : nullptr;
    const auto array = value != nullptr ? value->as_array() : std::unexpected(pdf::ObjectError{});
    if (array) {
        for (const pdf::Object& item : (*array)->items) {
            out.push_back(item.as_number().value_or(-1));
        }
    }
    return out;
}

TEST(TextCommit, LinkOverWordsThatNowWrapCoversBothLines) {
    const std::string pdf = linked_page("[20 0 R]");
    OpenDocument doc = quorvane::testing::handle_over(pdf);
    api::TextEditor editor = open_block(doc, "Visit");
    // "Visit our new " fits 90 units of Helvetica 12, "website" does not.
    apply(editor, api::command::SetWidth{90});
    TextWriteResult result = write_ok(doc, editor);
    ASSERT_TRUE(result.outcome.written);
    const pdf::Document& view = result.view.document;
    const std::vector<float> quads = numbers_of(view, pdf::ObjectId{20, 0}, "QuadPoints");
    ASSERT_EQ(quads.size(), 16U);
    const std::vector<float> rect = numbers_of(view, pdf::ObjectId{20, 0}, "Rect");
    ASSERT_EQ(rect.size(), 4U);
    for (std::size_t i = 0; i < 16; i += 2) {
        EXPECT_GE(quads[i], rect[0] - 0.01F);
        EXPECT_LE(quads[i], rect[2] + 0.01F);
        EXPECT_GE(quads[i + 1], rect[1] - 0.01F);
        EXPECT_LE(quads[i + 1], rect[3] + 0.01F);
    }
    // The two quadrilaterals lie on two lines.
    EXPECT_GT(std::fabs(quads[1] - quads[9]), 8.0F);
    EXPECT_GT(rect[3] - rect[1], 20.0F);
    install_ok(doc, std::move(result));
    EXPECT_EQ(quorvane::testing::qpdf_problems(document_bytes(doc)), "");
}

TEST(TextCommit, LinkWhoseWordsAreDeletedLeavesAnnots) {
    struct Case {
        const char* name;
        std::string annots;
        std::optional<pdf::ObjectId> array_object;
    };
    const std::vector<Case> cases = {
        {"direct array", "[20 0 R]", std::nullopt},
        {"array object", "21 0 R", pdf::ObjectId{21, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDocument doc = quorvane::testing::handle_over(linked_page(c.annots));
        api::TextEditor editor = open_block(doc, "Visit");
        // "Visit our new website today": "new website " is glyphs 10..22.
        apply(editor, api::command::DeleteRange{10, 22});
        TextWriteResult result = write_ok(doc, editor);
        ASSERT_TRUE(result.outcome.written);
        const pdf::Document& view = result.view.document;
        const auto entries = page_annotation_entries(view, pdf::ObjectId{3, 0});
        ASSERT_TRUE(entries.has_value());
        EXPECT_TRUE(entries->empty());
        if (c.array_object) {
            const pdf::Object* annots = (*view.get_dictionary(pdf::ObjectId{3, 0}))->get("Annots");
            ASSERT_NE(annots, nullptr);
            EXPECT_EQ(annots->as_reference().value_or(pdf::ObjectId{}), *c.array_object);
        }
        install_ok(doc, std::move(result));
        EXPECT_EQ(quorvane::testing::qpdf_problems(document_bytes(doc)), "");
    }
}

TEST(TextCommit, LinkMovedByNoMoreThanAHundredthIsLeftAlone) {
    OpenDocument doc = quorvane::testing::handle_over(linked_page("[20 0 R]"));
    api::TextEditor editor = open_block(doc, "Visit");
    // A word changed before the link, of the same width: the link's words stay.
    apply(editor, api::command::ReplaceRange{"Visit", 0, 5});
    apply(editor, api::command::ChangeStyle{api::style_change::SetUnderline{true}, 0, 5});
    TextWriteResult result = write_ok(doc, editor);
    ASSERT_TRUE(result.outcome.written);
    const auto recorded = std::any_of(
        result.outcome.pending->journal.entries.begin(),
        result.outcome.pending->journal.entries.end(),
        [](const JournalEntry& e) { return e.id == pdf::ObjectId{20, 0}; });
    EXPECT_FALSE(recorded);
    EXPECT_TRUE(numbers_of(result.view.document, pdf::ObjectId{20, 0}, "QuadPoints").empty());
}

TEST(EditOutcome, InstallWaitsForNoOneAndIsRetriedLater) {
    OpenDocument doc = quorvane::testing::handle_over(one_page({three_lines}));
    api::TextEditor editor = open_block(doc, "Line one");
    apply(editor, api::command::ReplaceRange{"2", 19, 22});
    TextWriteResult request = write_ok(doc, editor);
    std::promise<void> held;
    std::promise<void> release;
    std::thread renderer([&] {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    auto attempt = core::document::try_install_edit_outcome(doc, std::move(request));
    auto* busy = std::get_if<core::document::EditInstallBusy>(&attempt);
    ASSERT_NE(busy, nullptr);
    release.set_value();
    renderer.join();
    auto again = core::document::try_install_edit_outcome(doc, std::move(busy->request));
    auto* installed = std::get_if<1>(&again);
    ASSERT_NE(installed, nullptr);
    ASSERT_TRUE(installed->has_value()) << error_text(installed->error());
    EXPECT_TRUE((*installed)->written);
    EXPECT_EQ(words_of(pdftotext_of(document_bytes(doc)))[4], "2");
}

TEST(EditOutcome, OutcomeOfAnOlderRevisionIsRefused) {
    const std::string pdf = one_page({three_lines});
    OpenDocument doc = quorvane::testing::handle_over(pdf);
    api::TextEditor editor = open_block(doc, "Line one");
    apply(editor, api::command::ReplaceRange{"2", 19, 22});
    TextWriteResult request = write_ok(doc, editor);
    core::document::install_change(doc);
    const auto refused = core::document::install_edit_outcome(doc, std::move(request));
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().get_if<error::TextBlockChanged>() != nullptr);
    EXPECT_EQ(document_bytes(doc), pdf);
}

TEST(EditOutcome, DroppedViewLosesThePendingCommit) {
    OpenDocument doc = quorvane::testing::handle_over(one_page({three_lines}));
    api::TextEditor editor = open_block(doc, "Line one");
    apply(editor, api::command::ReplaceRange{"2", 19, 22});
    install_ok(doc, write_ok(doc, editor));
    api::drop_cached_object_view(doc);
    apply(editor, api::command::ReplaceRange{"deux", 19, 20});
    // Without its record the editor is one of an earlier revision.
    const auto refused = write_text_edit_to_document(doc, editor);
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().get_if<error::TextBlockChanged>() != nullptr);
}

} // namespace
} // namespace quorvane::core::text_edit::writer
