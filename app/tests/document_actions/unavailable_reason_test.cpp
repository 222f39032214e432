// Each reason an action cannot run has its own text in every language, and
// the toast that tells it carries the button that removes the obstacle.
#include "app/src/document_actions/unavailable_reason.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/memory_storage.hpp"

#include <gtest/gtest.h>

#include <set>

namespace quorvane::app::document_actions {
namespace {

using catalogue::CatalogKind;
using widgets::ToastAction;

TEST(UnavailableReasons, EveryValueHasItsOwnTranslatedTextInEveryLanguage) {
    std::set<std::string_view> ids;
    for (std::uint8_t value = 0; value <= last_unavailable_reason; ++value) {
        const std::string_view id = unavailable_reason_id(value);
        ASSERT_TRUE(id.starts_with("reason-")) << int(value);
        ids.insert(id);
        for (const i18n::UiLanguage language : i18n::all_ui_languages) {
            EXPECT_TRUE(i18n::format_message_in_language(language, id, {}))
                << id << " in " << i18n::language_code(language);
        }
    }
    EXPECT_EQ(ids.size(), last_unavailable_reason + 1u) << "one id per value";
    EXPECT_TRUE(unavailable_reason_id(last_unavailable_reason + 1).empty());
}

TEST(UnavailableReasons, TheTableNamesTheValuesInOrder) {
    const std::pair<UnavailableReason, std::string_view> cases[] = {
        {UnavailableReason::RestrictedPrint, "reason-restricted-print"},
        {UnavailableReason::RestrictedAssemble, "reason-restricted-assemble"},
        {UnavailableReason::QuestionOpen, "reason-quorvane"},
        {UnavailableReason::NoDocument, "reason-no-document"},
        {UnavailableReason::NoSignatures, "reason-no-signatures"},
        {UnavailableReason::NoFields, "reason-no-fields"},
        {UnavailableReason::ClipboardEmpty, "reason-clipboard-empty"},
        {UnavailableReason::NoRedactionMarks, "reason-no-redaction-marks"},
        {UnavailableReason::DocumentWithoutFields, "reason-document-without-fields"},
        {UnavailableReason::SmallestScale, "reason-smallest-scale"},
    };
    for (const auto& [reason, id] : cases) {
        EXPECT_EQ(unavailable_reason_id(reason), id);
    }
    EXPECT_EQ(restricted_reason(DocumentPermission::Fill), UnavailableReason::RestrictedFill);
    EXPECT_EQ(restricted_reason(DocumentPermission::Assemble), UnavailableReason::RestrictedAssemble);
    EXPECT_TRUE(is_restricted(UnavailableReason::RestrictedAssemble));
    EXPECT_FALSE(is_restricted(UnavailableReason::QuestionOpen));
}

class ReasonToasts : public ::testing::Test {
protected:
    void SetUp() override { i18n::set_thread_language(i18n::UiLanguage::French); }
    quorvane::testing::MemoryStorage storage_;
    app::App app_ = app::build_app_state(app::AppStart{}, &storage_);
};

// What removes each obstacle: the owner password for every restriction, the
// prepare-form tool for a form without usable fields, the redaction tool
// without marks; nothing for the others.
TEST_F(ReasonToasts, EachReasonGetsTheButtonThatRemovesItsObstacle) {
    struct Case {
        UnavailableReason reason;
        std::optional<std::string_view> label;
        std::optional<ToastAction::Kind> kind;
        std::optional<catalogue::CatalogCommand> command;
    };
    const auto form_design = catalogue::command(CatalogKind::Form, catalogue::FormToolKind::Design);
    const auto redact = catalogue::command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Redact);
    std::vector<Case> cases;
    for (std::uint8_t value = 0; value <= last_unavailable_reason; ++value) {
        const auto reason = static_cast<UnavailableReason>(value);
        if (value <= 6) {
            cases.push_back({reason, "protect-enter-owner", ToastAction::Kind::AskOwnerPassword, std::nullopt});
        } else if (value >= 31 && value <= 33) {
            cases.push_back({reason, "tool-prepare-form", ToastAction::Kind::Command, form_design});
        } else if (value == 44) {
            cases.push_back({reason, "annotate-tool-redact", ToastAction::Kind::Command, redact});
        } else {
            cases.push_back({reason, std::nullopt, std::nullopt, std::nullopt});
        }
    }
    for (const Case& c : cases) {
        app_.toasts.shown.clear();
        app::toast_unavailable_reason(app_, c.reason);
        ASSERT_EQ(app_.toasts.shown.size(), 1u);
        const widgets::Toast& toast = app_.toasts.shown.front();
        const std::string_view id = unavailable_reason_id(c.reason);
        EXPECT_EQ(toast.text, i18n::tr(id));
        EXPECT_EQ(toast.kind, widgets::ToastKind::Info);
        EXPECT_FALSE(toast.duration) << "the list's default";
        EXPECT_FALSE(toast.buttons[1]);
        EXPECT_FALSE(toast.buttons[2]);
        ASSERT_EQ(toast.buttons[0].has_value(), c.label.has_value()) << id;
        if (!c.label) {
            continue;
        }
        EXPECT_EQ(toast.buttons[0]->label, i18n::tr(*c.label)) << id;
        EXPECT_EQ(toast.buttons[0]->action.kind, *c.kind) << id;
        if (c.command) {
            EXPECT_EQ(catalogue::catalog_command_from_id(toast.buttons[0]->action.command), *c.command) << id;
        }
    }
}

TEST_F(ReasonToasts, TheSameReasonTwiceShowsOneToast) {
    app::toast_unavailable_reason(app_, UnavailableReason::RestrictedAssemble);
    app::toast_unavailable_reason(app_, UnavailableReason::RestrictedAssemble);
    app::toast_unavailable_reason(app_, UnavailableReason::NoDocument);
    app::toast_unavailable_reason(app_, UnavailableReason::NoDocument);
    ASSERT_EQ(app_.toasts.shown.size(), 2u);
    EXPECT_EQ(app_.toasts.shown[0].text, i18n::tr("reason-restricted-assemble"));
    EXPECT_EQ(app_.toasts.shown[1].text, i18n::tr("reason-no-document"));
    EXPECT_FALSE(app_.toasts.shown[1].buttons[0]) << "no document: nothing to press";
}

} // namespace
} // namespace quorvane::app::document_actions
