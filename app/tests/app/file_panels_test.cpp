// The file panels' results taken by the frame: queries held back while the
// document is not quiet, replies applied or refused, extracted attachments,
// and the end of a certified signing.
#include "app/src/app/file_panels.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/tests/app/window_driver.hpp"

namespace quorvane::app::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using file_tools::DocumentCommand;
using file_tools::DocumentCommandTag;
using file_tools::DocumentQueryReply;
using file_tools::QueryReplyKind;

class FilePanels : public ::testing::Test {
protected:
    void SetUp() override {
        driver_.frame();
        driver_.frame();
    }
    App& app() { return driver_.app(); }
    const Toast& last_toast() {
        EXPECT_FALSE(app().toasts.shown.empty());
        return app().toasts.shown.back();
    }
    void open_document() {
        driver_.open(driver_.write_pdf("doc.pdf", 2));
        driver_.frame();
    }
    std::string error_text(std::string_view title, std::string_view cause) {
        return i18n::tr_args("toast-error", {{"title", std::string(i18n::tr(title))}, {"cause", std::string(i18n::tr(cause))}});
    }

    quorvane::testing::WindowDriver driver_{"file-panels"};
};

TEST_F(FilePanels, QueriesWaitForTheQuietTimeThenStartOnceEach) {
    open_document();
    app().document_queries_not_before = std::chrono::steady_clock::now() + 1h;
    request_document_query(app(), DocumentCommand{.tag = DocumentCommandTag::ReadLayers});
    request_document_query(app(), DocumentCommand{.tag = DocumentCommandTag::ReadLayers});
    request_document_query(app(), DocumentCommand{.tag = DocumentCommandTag::ReadAttachments});
    // An edit is never taken as a query.
    request_document_query(app(), DocumentCommand{.tag = DocumentCommandTag::Sanitize});
    ASSERT_EQ(app().pending_document_queries.size(), 2u);
    // The step alone, so that nothing else of the window asks for a repaint.
    const auto& held = driver_.harness().run([&](ui::Context& ctx) { process_file_panel_results(app(), ctx); });
    EXPECT_EQ(app().pending_document_queries.size(), 2u);
    EXPECT_TRUE(app().document_query_jobs.empty());
    ASSERT_TRUE(held.repaint_delay.has_value());
    EXPECT_GT(*held.repaint_delay, 3500.0); // when the hour is over
    driver_.frame();
    EXPECT_EQ(app().pending_document_queries.size(), 2u);

    app().document_queries_not_before = std::chrono::steady_clock::now() - 1ms;
    driver_.frame();
    EXPECT_TRUE(app().pending_document_queries.empty());
    ASSERT_TRUE(driver_.frames_until([&] { return app().document_query_jobs.empty(); }));
    // The layers were read and kept; the attachments cannot be read yet and
    // say so once.
    ASSERT_TRUE(app().layers_tree.has_value());
    EXPECT_TRUE(app().layers_tree->layers.empty());
    std::size_t failures = 0;
    for (const Toast& toast : app().toasts.shown) {
        failures += toast.text == error_text("error-read-details", "cause-unexpected") ? 1 : 0;
    }
    EXPECT_EQ(failures, 1u);
}

TEST_F(FilePanels, AChangedDocumentStartsTheQuietTimeAgain) {
    open_document();
    app().document_queries_not_before.reset();
    driver_.frame();
    EXPECT_FALSE(app().document_queries_not_before.has_value());
    // The quiet time starts when the other document is installed, which may
    // be inside the open itself on a slow machine.
    const auto before = std::chrono::steady_clock::now();
    driver_.open(driver_.write_pdf("other.pdf", 1));
    driver_.frame();
    ASSERT_TRUE(app().document_queries_not_before.has_value());
    EXPECT_GT(*app().document_queries_not_before, before);
}

TEST_F(FilePanels, QueriesWithoutADocumentStartNothing) {
    app().document_queries_not_before.reset();
    request_document_query(app(), DocumentCommand{.tag = DocumentCommandTag::ReadLayers});
    EXPECT_TRUE(app().document_query_jobs.empty());
    EXPECT_TRUE(app().pending_document_queries.empty());
}

TEST_F(FilePanels, ExtractedAttachmentsAreSavedOpenedOrReported) {
    std::vector<fs::path> opened;
    std::optional<std::string> opener_failure;
    app().file_opener_override = [&](const fs::path& path) -> std::expected<void, std::string> {
        opened.push_back(path);
        if (opener_failure) {
            return std::unexpected(*opener_failure);
        }
        return {};
    };
    const auto reply = [](std::expected<fs::path, std::string> written, bool open) {
        return DocumentQueryReply{
            .kind = QueryReplyKind::ExtractedAttachment,
            .payload = file_tools::ExtractedAttachment{.written = std::move(written), .open = open}};
    };

    apply_document_query_reply(app(), reply(std::unexpected("disque plein"), false));
    EXPECT_EQ(last_toast().kind, ToastKind::Error);
    EXPECT_EQ(last_toast().text, error_text("error-extract-attachment", "cause-unexpected"));
    ASSERT_TRUE(last_toast().buttons[0].has_value());
    EXPECT_EQ(last_toast().buttons[0]->action.details, "disque plein");

    apply_document_query_reply(app(), reply(fs::path("/tmp/out/data.csv"), false));
    EXPECT_EQ(last_toast().kind, ToastKind::Success);
    EXPECT_EQ(last_toast().text, i18n::tr_args("attachments-saved", {{"name", "data.csv"}}));
    ASSERT_TRUE(last_toast().buttons[0].has_value());
    EXPECT_EQ(last_toast().buttons[0]->action.kind, ToastAction::Kind::ShowFolder);
    EXPECT_EQ(last_toast().buttons[0]->action.path, "/tmp/out");

    const std::size_t toasts = app().toasts.shown.size();
    apply_document_query_reply(app(), reply(fs::path("/tmp/out/sheet.xlsx"), true));
    EXPECT_EQ(opened, std::vector<fs::path>{"/tmp/out/sheet.xlsx"});
    EXPECT_EQ(app().toasts.shown.size(), toasts);

    opener_failure = "xdg-open introuvable";
    apply_document_query_reply(app(), reply(fs::path("/tmp/out/notes.odt"), true));
    EXPECT_EQ(last_toast().text, error_text("error-open-attachment", "cause-no-application"));
    EXPECT_EQ(last_toast().buttons[0]->action.details, "xdg-open introuvable");
}

TEST_F(FilePanels, AnExtractedPdfOpensInTheEmptyTabOrInANewTabAfterTheActiveOne) {
    const std::string first = driver_.write_pdf("first.PDF", 1);
    const auto open_reply = [](const std::string& path) {
        return DocumentQueryReply{
            .kind = QueryReplyKind::ExtractedAttachment,
            .payload = file_tools::ExtractedAttachment{.written = fs::path(path), .open = true}};
    };
    bool opener_called = false;
    app().file_opener_override = [&](const fs::path&) -> std::expected<void, std::string> {
        opener_called = true;
        return {};
    };
    apply_document_query_reply(app(), open_reply(first));
    EXPECT_EQ(tabs::tab_count(app()), 1u);
    ASSERT_TRUE(driver_.frames_until([&] { return app().active_tab->document != nullptr; }));

    const std::string second = driver_.write_pdf("second.pdf", 1);
    apply_document_query_reply(app(), open_reply(second));
    EXPECT_EQ(tabs::tab_count(app()), 2u);
    EXPECT_EQ(app().active_tab_index, 1u);
    ASSERT_TRUE(driver_.frames_until([&] { return app().active_tab->document != nullptr; }));
    EXPECT_EQ(app().active_tab->document->file_path, second);
    EXPECT_FALSE(opener_called);
}

TEST_F(FilePanels, TheEndOfACertifiedSigningNamesWhatHappened) {
    const std::string copy = driver_.write_pdf("contract-signed.pdf", 1);
    using jobs::RevocationFinding;
    struct Case {
        const char* name;
        jobs::CertifiedSigned reply;
        const char* text_id;
        ToastKind kind;
    };
    const Case cases[] = {
        {"plain", {copy, {}, false, false}, "certified-done", ToastKind::Success},
        {"timestamped", {copy, {}, true, false}, "certified-done-timestamped", ToastKind::Success},
        {"long-term", {copy, {}, true, true}, "certified-done-long-term", ToastKind::Success},
        {"a status not established outweighs the timestamp", {copy, {RevocationFinding::Unknown}, true, false},
         "certified-revocation-unknown-toast", ToastKind::Warning},
        {"the first finding chooses the text",
         {copy, {RevocationFinding::Unreachable, RevocationFinding::Unknown}, true, true},
         "certified-revocation-unreachable-toast", ToastKind::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [sender, receiver] = core::support::channel<jobs::CertifiedSigningReply>();
        app().certified_signing_job = jobs::CertifiedSigningJob{.reply = std::move(receiver)};
        app().certified_signing_password = "secret";
        app().signature_panel.signing_pending = true;
        driver_.frame();
        EXPECT_TRUE(app().certified_signing_job.has_value()); // nothing received yet
        sender.send(c.reply);
        driver_.frame();
        EXPECT_FALSE(app().certified_signing_job.has_value());
        EXPECT_EQ(last_toast().kind, c.kind);
        EXPECT_EQ(last_toast().text, i18n::tr_args(c.text_id, {{"name", "contract-signed.pdf"}}));
        ASSERT_TRUE(last_toast().buttons[0].has_value());
        EXPECT_EQ(last_toast().buttons[0]->action.kind, ToastAction::Kind::ShowFolder);
        EXPECT_EQ(last_toast().buttons[0]->action.path, driver_.folder().string());
        EXPECT_FALSE(app().certified_signing_password.has_value());
        EXPECT_FALSE(app().signature_panel.signing_pending);
        ASSERT_TRUE(driver_.frames_until([&] { return app().active_tab->document != nullptr; }));
        EXPECT_EQ(app().active_tab->document->file_path, copy);
    }
}

TEST_F(FilePanels, AFailedCertifiedSigningIsReportedUnderTheOriginsName) {
    app().certified_signing_password = "secret";
    app().certified_signing_origin = std::pair<std::uint64_t, std::optional<std::string>>{7, "offer.pdf"};
    app().signature_panel.shown = true;
    apply_certified_signing_reply(
        app(), core::error::CoreError{core::error::SigningFailed{}});
    EXPECT_EQ(last_toast().kind, ToastKind::Error);
    const std::string title = i18n::tr_args("error-sign-certified", {{"name", "offer.pdf"}});
    EXPECT_TRUE(last_toast().text.starts_with(title) && last_toast().text.size() > title.size()) << "with its cause";
    EXPECT_EQ(app().signature_panel.failure_title, title);
    EXPECT_TRUE(app().certified_signing_password.has_value());
    EXPECT_FALSE(app().certified_signing_origin.has_value());
    // Without an origin the active document names the report.
    app().signature_panel.shown = false;
    app().signature_panel.failure_title.reset();
    apply_certified_signing_reply(app(), core::error::CoreError{core::error::SigningFailed{}});
    const std::string untitled = document_actions::document_display_name(std::nullopt);
    const std::string untitled_title = i18n::tr_args("error-sign-certified", {{"name", untitled}});
    EXPECT_TRUE(last_toast().text.starts_with(untitled_title) && last_toast().text.size() > untitled_title.size());
    EXPECT_FALSE(app().signature_panel.failure_title.has_value());
}

TEST_F(FilePanels, TheSignatureLibrarysChangeIsNotedOnce) {
    app().signature_panel.library_changed = 1;
    driver_.frame();
    EXPECT_TRUE(app().signatures_changed);
    EXPECT_EQ(app().signature_panel.library_changed, 0);
}

} // namespace
} // namespace quorvane::app::app
