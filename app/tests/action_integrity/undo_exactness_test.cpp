// Undo and redo give back exactly the document they stepped from: a long
// seeded run of page actions (turns, moves, blank pages, deletions, copies,
// pages inserted from a file on disk the way "Insert pages from file" does,
// pages dropped from another document open in a second tab) and text edits
// is undone step by step and redone, and at every step the document's saved pages (read back by qpdf
// with every reference followed) and its rendered pixels are those it had
// at that point of the run.
#include "app/src/app/page_commands/page_actions.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/tests/action_integrity/integrity_app.hpp"
#include "app/tests/support/document_states.hpp"
#include "core/tests/support/realistic_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace quorvane::app::app {
namespace {

using quorvane::testing::DocumentState;
using quorvane::testing::document_state;
using quorvane::testing::state_difference;

class UndoExactness : public ::testing::Test {
protected:
    void SetUp() override {
        source_path_ = env_.open("extra.pdf", quorvane::testing::realistic_pages_pdf({.pages = 3, .first_page_label = 900}));
        source_id_ = env_.tab().id;
        env_.open("report.pdf", quorvane::testing::realistic_pages_pdf({.pages = 6}));
        ASSERT_NE(env_.tab().id, source_id_);
        // Files of one to three pages that are never opened, only inserted.
        for (int pages = 1; pages <= 3; ++pages) {
            inserted_files_.push_back(env_.write_file(
                "inserted-" + std::to_string(pages) + ".pdf",
                quorvane::testing::realistic_pages_pdf({.pages = pages, .first_page_label = 100 * pages})));
        }
    }

    // One action picked by `random` on the active document; true when it
    // was asked (it may still change nothing, as a rotation to the angle a
    // page has already).
    bool random_action(std::mt19937& random, int step) {
        const std::uint64_t count = env_.page_count();
        const auto pick = [&](std::uint64_t below) {
            return std::uniform_int_distribution<std::uint64_t>(0, below - 1)(random);
        };
        const auto some_pages = [&](std::uint64_t most) {
            std::vector<std::uint64_t> pages;
            const std::uint64_t wanted = 1 + pick(std::min(most, count));
            while (pages.size() < wanted) {
                const std::uint64_t page = pick(count);
                if (std::find(pages.begin(), pages.end(), page) == pages.end()) {
                    pages.push_back(page);
                }
            }
            return pages;
        };
        // Insertions and copies stop once the document has grown enough;
        // deletions need pages to spare.
        if (count > 3 && std::uniform_int_distribution<int>(0, 5)(random) == 0) {
            delete_pages_action(env_.app(), some_pages(2));
            return true;
        }
        const int kinds = count < 14 ? 7 : 3;
        switch (std::uniform_int_distribution<int>(0, kinds - 1)(random)) {
        case 0:
            edit_job_rotation(env_.app(), some_pages(3), static_cast<std::uint8_t>(pick(4)));
            return true;
        case 1:
            move_pages_action(env_.app(), some_pages(2), pick(count + 1));
            return true;
        case 2: {
            // Text edits go to pages that have text; a blank page gets a turn.
            const std::uint64_t page = pick(count);
            if (env_.edit_text(page, 0, "Changed at step " + std::to_string(step))) {
                return true;
            }
            edit_job_rotation(env_.app(), {page}, 1);
            return true;
        }
        case 3:
            edit_job_insert_blank(
                env_.app(), pick(count + 1), 300.0f + static_cast<float>(pick(300)), 400.0f + static_cast<float>(pick(400)));
            return true;
        case 4:
            duplicate_pages_action(env_.app(), some_pages(2));
            return true;
        case 5:
            return env_.insert_from_tab(source_id_, {pick(3)}, pick(count + 1));
        default: {
            // The file of index k has k + 1 pages, and all of them go in.
            const std::uint64_t file = pick(inserted_files_.size());
            const bool done = env_.insert_from_file(inserted_files_[file], pick(count + 1));
            EXPECT_EQ(env_.page_count(), count + file + 1) << "step " << step;
            ++file_insertions_;
            return done;
        }
        }
    }

    quorvane::testing::IntegrityApp env_{"undo-exactness"};
    std::string source_path_;
    std::uint64_t source_id_ = 0;
    std::vector<std::filesystem::path> inserted_files_;
    int file_insertions_ = 0;
};

TEST_F(UndoExactness, UndoingAndRedoingALongRunGivesBackEveryStateExactly) {
    std::vector<DocumentState> states{document_state(env_.document())};
    ASSERT_EQ(states[0].pages.size(), 6u);
    std::mt19937 random(20261218);
    int asked = 0;
    for (int step = 0; step < 60; ++step) {
        const std::size_t entries = env_.tab().history.undo.size();
        ASSERT_TRUE(random_action(random, step)) << "step " << step;
        ++asked;
        ASSERT_TRUE(env_.tab().deferred_actions.empty()) << "step " << step << " waited";
        if (env_.tab().history.undo.size() == entries) {
            // Nothing written: the document is the one before.
            EXPECT_EQ(state_difference(document_state(env_.document()), states.back()), "") << "step " << step;
            continue;
        }
        ASSERT_EQ(env_.tab().history.undo.size(), entries + 1) << "step " << step;
        states.push_back(document_state(env_.document()));
        EXPECT_NE(state_difference(states.back(), states[states.size() - 2]), "")
            << "step " << step << " recorded an entry but changed nothing";
    }
    EXPECT_EQ(asked, 60);
    // The run must really have changed the document many times, files
    // inserted among the changes.
    ASSERT_GE(states.size(), 40u);
    EXPECT_GE(file_insertions_, 3);

    // Back to the start, one entry at a time.
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        history::undo_redo_document(env_.app(), true);
        ASSERT_EQ(env_.tab().history.undo.size(), k - 1);
        ASSERT_EQ(state_difference(document_state(env_.document()), states[k - 1]), "") << "after undoing entry " << k;
    }

    EXPECT_FALSE(env_.document().modified) << "back at the state of the file";

    // And forward again to the end of the run.
    for (std::size_t k = 1; k < states.size(); ++k) {
        history::undo_redo_document(env_.app(), false);
        ASSERT_EQ(state_difference(document_state(env_.document()), states[k]), "") << "after redoing entry " << k;
    }
    EXPECT_TRUE(env_.tab().history.redo.empty());
    EXPECT_TRUE(env_.document().modified);
}

// The comparison itself tells states apart: a rotation, a move and a text
// edit each show, in the objects and in the pixels.
TEST_F(UndoExactness, TheStateComparisonSeesEachKindOfChange) {
    const DocumentState before = document_state(env_.document());
    edit_job_rotation(env_.app(), {2}, 1);
    const DocumentState rotated = document_state(env_.document());
    EXPECT_EQ(state_difference(rotated, before), "objects of page 2 differ");

    move_pages_action(env_.app(), {0}, 2);
    EXPECT_EQ(state_difference(document_state(env_.document()), rotated), "objects of page 0 differ");

    history::undo_redo_document(env_.app(), true);
    ASSERT_TRUE(env_.edit_text(3, 0, "Another title"));
    const DocumentState edited = document_state(env_.document());
    EXPECT_EQ(state_difference(edited, rotated), "objects of page 3 differ");

    // The same objects drawn differently would still be caught by the pixels.
    DocumentState repainted = edited;
    repainted.images[1][0] ^= 0xff;
    EXPECT_EQ(state_difference(repainted, edited), "pixels of page 1 differ");
}

} // namespace
} // namespace quorvane::app::app
