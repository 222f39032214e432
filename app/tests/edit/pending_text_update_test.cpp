#include "app/src/edit/pending_text_update.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::edit {
namespace {

TEST(PendingTextUpdate, CommitsTheTrimmedTextOnlyWhenItDiffers) {
    struct Case {
        std::string_view name;
        std::string old_text;
        std::string new_text;
        std::string committed; // "kept" leaves the earlier value
        bool changes;
    };
    const Case cases[] = {
        {"a new text", "Titre", "Sous-titre", "Sous-titre", true},
        {"blanks around the same text", "Titre", "  Titre \t", "kept", false},
        {"blanks around a new text", "Titre", " Autre ", "Autre", true},
        {"only blanks over a text", "Titre", "   ", "", true},
        {"the same text", "Titre", "Titre", "kept", false},
        {"a longer text with the old one as its start", "Titre", "Titre 2", "Titre 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendingTextUpdate update;
        update.committed_text = "kept";
        update.committed_first = 1;
        update.committed_second = 2;
        update.pending = PendingTextChange{c.old_text, c.new_text, 70, 80};
        apply_pending_text_update(update);
        EXPECT_FALSE(update.pending) << "the pending change is taken out";
        EXPECT_EQ(update.committed_text, c.committed);
        EXPECT_EQ(update.committed_first, c.changes ? 70u : 1u);
        EXPECT_EQ(update.committed_second, c.changes ? 80u : 2u);
    }
}

TEST(PendingTextUpdate, NothingPendingChangesNothing) {
    PendingTextUpdate update;
    update.committed_text = "Titre";
    update.committed_first = 5;
    apply_pending_text_update(update);
    EXPECT_EQ(update.committed_text, "Titre");
    EXPECT_EQ(update.committed_first, 5u);
}

} // namespace
} // namespace quorvane::app::edit
