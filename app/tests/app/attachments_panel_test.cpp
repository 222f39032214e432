#include "app/src/app/attachments_panel.hpp"
#include "app/src/app/bookmarks_focus.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/focus.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app {
namespace {

AttachmentItem named(const char* name) {
    return {NamedAttachment{name}, name};
}

AttachmentsPanel panel_with_selection(AttachmentKey key) {
    AttachmentsPanel panel;
    panel.list = AttachmentsLoading{};
    panel.selected = key;
    panel.description_edit = DescriptionEdit{"texte", key};
    panel.reload_wanted = true;
    panel.reload_running = true;
    return panel;
}

TEST(ApplyAttachmentList, KeepsTheSelectionOnlyWhileItsAttachmentIsListed) {
    auto still = panel_with_selection(NamedAttachment{"b.txt"});
    apply_attachment_list(still, std::vector<AttachmentItem>{named("a.txt"), named("b.txt")});
    EXPECT_TRUE(still.selected.has_value());
    EXPECT_TRUE(still.description_edit.has_value());
    EXPECT_EQ(std::get<AttachmentsLoaded>(still.list).items.size(), 2u);
    EXPECT_FALSE(still.reload_wanted);
    EXPECT_FALSE(still.reload_running);

    auto gone = panel_with_selection(NamedAttachment{"b.txt"});
    apply_attachment_list(gone, std::vector<AttachmentItem>{named("a.txt")});
    EXPECT_FALSE(gone.selected.has_value());
    EXPECT_FALSE(gone.description_edit.has_value());

    auto emptied = panel_with_selection(PageAttachment{1, 2});
    apply_attachment_list(emptied, std::vector<AttachmentItem>{});
    EXPECT_FALSE(emptied.selected.has_value());
    EXPECT_FALSE(emptied.description_edit.has_value());
}

TEST(ApplyAttachmentList, AFailedReadKeepsSelectionAndEditButReplacesTheList) {
    auto panel = panel_with_selection(NamedAttachment{"b.txt"});
    panel.list = AttachmentsLoaded{{named("b.txt")}};
    apply_attachment_list(panel, std::string("lecture impossible"));
    EXPECT_TRUE(panel.selected.has_value());
    EXPECT_TRUE(panel.description_edit.has_value());
    EXPECT_EQ(std::get<AttachmentsFailed>(panel.list).text, "lecture impossible");
    EXPECT_FALSE(panel.reload_wanted);
    EXPECT_FALSE(panel.reload_running);
}

TEST(AttachmentKey, EqualOnlyForTheSameVariantAndValues) {
    EXPECT_NE(AttachmentKey(NamedAttachment{"1"}), AttachmentKey(PageAttachment{1, 0}));
    EXPECT_NE(AttachmentKey(NamedAttachment{"ab"}), AttachmentKey(NamedAttachment{"aB"}));
    EXPECT_NE(AttachmentKey(PageAttachment{1, 2}), AttachmentKey(PageAttachment{1, 3}));
    EXPECT_EQ(AttachmentKey(PageAttachment{1, 2}), AttachmentKey(PageAttachment{1, 2}));
    // Only the key decides: a new read that lists the key under another name keeps it.
    auto panel = panel_with_selection(PageAttachment{4, 5});
    apply_attachment_list(panel, std::vector<AttachmentItem>{{PageAttachment{4, 5}, "renommé.pdf"}});
    EXPECT_TRUE(panel.selected.has_value());
}

TEST(BookmarksField, FocusAndFlagsFollowWhatThePanelKept) {
    ui::Context context;
    // Nothing kept: no focus, no flags.
    EXPECT_FALSE(bookmarks_field_has_focus(context));
    EXPECT_FALSE(bookmarks_field_flag(context, true));
    EXPECT_FALSE(bookmarks_field_flag(context, false));

    const ui::Id field = ui::Id::of("champ de signet");
    context.focus().request(field);
    context.memory().insert_temp<ui::Id>(bookmarks_field_key(), field);
    // Focused, but no flags kept yet.
    EXPECT_TRUE(bookmarks_field_has_focus(context));
    EXPECT_FALSE(bookmarks_field_flag(context, true));

    publish_bookmarks_field(context, field, {true, false});
    EXPECT_TRUE(bookmarks_field_flag(context, true));
    EXPECT_FALSE(bookmarks_field_flag(context, false));

    // Focus lost: false although the flags are still kept.
    context.focus().surrender(field);
    EXPECT_FALSE(bookmarks_field_has_focus(context));
    EXPECT_FALSE(bookmarks_field_flag(context, true));
}

} // namespace
} // namespace quorvane::app::app
