#include "app/src/widgets/automation_ids.hpp"

#include "app/src/automation/automation.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::app::widgets {
namespace {

// Recording is per thread: every test leaves it off and the map empty.
struct Recording {
    explicit Recording(bool on) {
        automation::begin_automation_frame();
        automation::set_automation_recording(on);
    }
    ~Recording() {
        automation::set_automation_recording(false);
        automation::begin_automation_frame();
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
};

TEST(RecordWidgetMessageId, NothingIsRecordedWhileRecordingIsOff) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    const Recording off(false);
    record_widget_message_id(7, i18n::tr("tabs-new"));
    EXPECT_EQ(automation::widget_message_count(), 0u);
    EXPECT_FALSE(automation::widget_message_id(7));
}

TEST(RecordWidgetMessageId, OnlyTheViewThatTrGaveIsFound) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    const Recording on(true);
    const std::string_view text = i18n::tr("tabs-new");
    const std::string copy(text);

    record_widget_message_id(1, text);
    record_widget_message_id(2, copy);
    record_widget_message_id(3, text.substr(0, text.size() - 1));
    record_widget_message_id(
        4, i18n::tr_args("tabs-close-named", {{"name", std::string("a.pdf")}}));

    EXPECT_EQ(automation::widget_message_id(1), std::optional<std::string>("tabs-new"));
    EXPECT_FALSE(automation::widget_message_id(2)) << "same characters, another address";
    EXPECT_FALSE(automation::widget_message_id(3)) << "a shorter slice of the same text";
    EXPECT_FALSE(automation::widget_message_id(4)) << "texts with arguments are not traced";
    EXPECT_EQ(automation::widget_message_count(), 1u);
}

TEST(RecordWidgetMessageId, TheLaterTextOfAWidgetWinsAndAFrameStartsEmpty) {
    i18n::set_thread_language(i18n::UiLanguage::English);
    const Recording on(true);
    record_widget_message_id(9, i18n::tr("tabs-new"));
    record_widget_message_id(9, i18n::tr("tabs-list"));
    EXPECT_EQ(automation::widget_message_id(9), std::optional<std::string>("tabs-list"));
    automation::begin_automation_frame();
    EXPECT_EQ(automation::widget_message_count(), 0u);
}

TEST(AutomationFrame, RecordingFollowsWhetherTheFrameCarriedATree) {
    const Recording off(false);
    automation::end_automation_frame(true);
    EXPECT_TRUE(automation::automation_recording());
    automation::end_automation_frame(false);
    EXPECT_FALSE(automation::automation_recording());
}

TEST(SetAccessibilityAuthorId, WritesTheNodeOnlyWhileTheTreeIsActive) {
    ui::testing::Harness h;
    ui::Id button;
    const auto frame = [&](std::string_view first, std::string_view second) {
        h.run_ui([&](ui::Ui& ui) {
            const ui::Response r = ui.button("Go");
            button = r.id;
            set_accessibility_author_id(ui.ctx(), r.id.value(), first);
            set_accessibility_author_id(ui.ctx(), r.id.value(), second);
        });
    };
    frame("dlg.go", "dlg.go");
    EXPECT_EQ(h.accessibility_tree(), nullptr) << "no tree, nothing written";

    h.ctx().set_accessibility_active(true);
    frame("dlg.first", "dlg.second");
    ASSERT_NE(h.accessibility_tree(), nullptr);
    const ui::A11yNode* node = h.accessibility_tree()->find(button);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->author_id, "dlg.second");

    frame("dlg.first", "");
    node = h.accessibility_tree()->find(button);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->author_id, "");
}

TEST(AttachDisabledReason, OnlyADisabledWidgetWithAReasonGetsIt) {
    struct Case {
        std::string_view name;
        bool enabled;
        std::optional<std::string_view> reason;
        std::string description;
    };
    const Case cases[] = {
        {"enabled_with_reason", true, "No document", ""},
        {"disabled_without_reason", false, std::nullopt, ""},
        {"disabled_with_reason", false, "No document", "No document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::testing::Harness h;
        h.ctx().set_accessibility_active(true);
        ui::Id id;
        h.run_ui([&](ui::Ui& ui) {
            ui.scope([&](ui::Ui& s) {
                s.set_enabled(c.enabled);
                ui::Response r = s.button("Save");
                id = r.id;
                ui::Response& back = attach_disabled_reason(r, c.reason);
                EXPECT_EQ(&back, &r);
            });
        });
        const ui::A11yNode* node = h.accessibility_tree()->find(id);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->description, c.description);
    }
}

} // namespace
} // namespace quorvane::app::widgets
