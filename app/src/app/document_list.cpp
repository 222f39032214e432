#include "app/src/app/document_list.hpp"

#include "app/src/app/startup_probe.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/viewer/first_page.hpp"
#include "app/src/viewer/open_failure_text.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app {

namespace fs = std::filesystem;

namespace {

// The page's width in points; rendered at the screen's pixels per point so
// it stays sharp on a scaled desktop.
constexpr float page_width_points = 1200.0f;

auto log() {
    return core::support::logger("quorvane_app::app");
}

std::string display_name(const fs::path& path) {
    return path.filename().empty() ? path.string() : path.filename().string();
}

} // namespace

DocumentListApp::DocumentListApp(
    std::shared_ptr<open_requests::OpenRequestQueue> queue,
    std::expected<core::engine::PdfEngine, core::error::CoreError> engine,
    std::shared_ptr<diagnostics::SessionReportSlot> report_slot,
    std::vector<recovery::FoundRecoveryCopy> found_copies)
    : queue_(std::move(queue))
    , engine_(std::move(engine))
    , report_slot_(std::move(report_slot))
    , found_copies_(std::move(found_copies)) {}

void DocumentListApp::set_graphics_watch(
    std::shared_ptr<graphics::GraphicsWatch> watch,
    std::vector<recovery::ClaimedRelaunchCopy> claimed) {
    watch_ = std::move(watch);
    claimed_copies_ = std::move(claimed);
}

// A lost device closes the window: before the first frame at once, after it
// with the open documents handed to the relaunched process.
bool DocumentListApp::close_for_graphics_loss(ui::Context& ctx) {
    if (!watch_ || relaunch_handed_over_ || !graphics::device_loss_reason(*watch_)) {
        return false;
    }
    relaunch_handed_over_ = true;
    if (watch_->first_frame_seen.load()) {
        graphics::RelaunchRequest request;
        for (std::size_t i = 0; i < documents_.size(); ++i) {
            request.documents.push_back(graphics::RelaunchDocument{
                .kind = graphics::RelaunchDocument::Kind::File,
                .path = documents_[i].path,
                .original_path = std::nullopt,
                .number = i + 1});
        }
        request.active = request.documents.empty() ? 0 : request.documents.size() - 1;
        core::support::logger("quorvane_app::app::graphics")
            ->info("relance de l'application ({} onglet(s) passé(s))", request.documents.size());
        diagnostics::journal_line("relance du moteur graphique");
        const std::lock_guard guard(watch_->relaunch_request_mutex);
        watch_->relaunch_request = std::move(request);
    }
    ctx.send_viewport_cmd(ui::ViewportCommand::close());
    return true;
}

void DocumentListApp::set_preferences(preferences::Preferences preferences) {
    preferences_ = std::move(preferences);
}

void DocumentListApp::save(ui::Storage& storage) {
    if (preferences_) {
        storage.set(
            preferences::preferences_key, preferences::write_preferences_text(*preferences_));
    }
}

void DocumentListApp::update(ui::Context& ctx, ui::WindowFrame& /*frame*/) {
    if (close_for_graphics_loss(ctx)) {
        return;
    }
    if (report_slot_) {
        if (auto report = diagnostics::take_session_report(*report_slot_, ctx.repaint_handle())) {
            log()->info("rapport de la session précédente affiché : {}", report->path.string());
            previous_report_ = std::move(report);
        }
    }
    take_requests(ctx);
    for (ShownDocument& document : documents_) {
        if (!document.tried_upload && document.page) {
            upload(ctx, document);
            document_shown_flag().store(true);
        }
    }
    show(ctx);
    first_frame_ = false;
}

void DocumentListApp::take_requests(ui::Context& ctx) {
    pixels_per_point_ = ctx.pixels_per_point();
    const ui::RepaintHandle repaint = ctx.repaint_handle();
    queue_->register_repaint_target([repaint] { repaint.request_repaint(); });
    if (queue_->take_raise_requested() && !first_frame_) {
        ctx.send_viewport_cmd(ui::ViewportCommand::minimized(false));
        ctx.send_viewport_cmd(ui::ViewportCommand::focus());
    }
    // The first frame shows the window at once; documents open from the next.
    for (std::string& path : queue_->take_paths()) {
        waiting_paths_.push_back(std::move(path));
    }
    if (first_frame_ && !waiting_paths_.empty()) {
        ctx.request_repaint();
    } else {
        for (const std::string& path : std::exchange(waiting_paths_, {})) {
            open(fs::path(path));
        }
    }
    if (const auto links = queue_->take_links(); !links.empty()) {
        log()->info("{} lien(s) de signature ignoré(s) : signature en ligne retirée", links.size());
    }
    if (first_frame_ && !found_copies_.empty()) {
        log()->info("copies de récupération proposées : {}", found_copies_.size());
    }
    if (first_frame_ && documents_.empty() && waiting_paths_.empty()) {
        log()->info("message affiché : {}", i18n::tr("window-no-document"));
    }
    std::string title = "Quorvane";
    if (!documents_.empty()) {
        title = display_name(documents_.back().path) + " — Quorvane";
    }
    if (title != title_) {
        title_ = title;
        ctx.send_viewport_cmd(ui::ViewportCommand::title(title));
    }
}

void DocumentListApp::open(const fs::path& path) {
    ShownDocument document;
    document.path = path;
    if (!engine_) {
        document.text = viewer::open_failure_text(path, viewer::FirstPageError{engine_.error()});
    } else {
        auto page = viewer::render_first_page(
            *engine_,
            path,
            static_cast<int>(page_width_points * std::clamp(pixels_per_point_, 1.0f, 4.0f)));
        if (page) {
            document.page = std::move(page->image);
            document.text = i18n::tr_args(
                "window-document-pages",
                {{"name", display_name(path)}, {"pages", static_cast<double>(page->page_count)}});
        } else {
            log()->error(
                "ouverture impossible : {}", viewer::first_page_error_log_text(path, page.error()));
            document.text = viewer::open_failure_text(path, page.error());
        }
    }
    log()->info("message affiché : {}", document.text);
    documents_.push_back(std::move(document));
}

void DocumentListApp::upload(ui::Context& ctx, ShownDocument& document) {
    document.tried_upload = true;
    const viewer::PageImage& page = *document.page;
    if (page.width <= 0 || page.height <= 0) {
        return;
    }
    const ui::ColorImage image{
        static_cast<std::uint32_t>(page.width), static_cast<std::uint32_t>(page.height), page.rgba};
    auto texture = ctx.load_texture(
        "page-" + std::to_string(documents_.size()) + "-" + document.path.string(), image);
    if (texture) {
        document.texture = std::move(*texture);
    } else {
        log()->error("image de la page refusée ({}×{})", page.width, page.height);
    }
}

void DocumentListApp::show(ui::Context& ctx) {
    ui::Frame background = ui::Frame::central_panel(ctx.style());
    background.fill = ui::Color32::rgb(0x5a, 0x5a, 0x5e);
    ui::CentralPanel{background}.show(ctx, [&](ui::Ui& ui) {
        ui::ScrollArea{.id = ui::Id::of("documents")}.show(ui, [&](ui::Ui& inner) {
            const auto label = [&](const std::string& text) {
                inner.label(
                    text,
                    {.color = ui::Color32::white(), .wrap = ui::stock::LabelOptions::Wrap::Wrap});
            };
            show_previous_report(ctx, inner);
            offer_found_copies(inner);
            for (const std::string& path : waiting_paths_) {
                label(i18n::tr_args("window-opening", {{"file", display_name(fs::path(path))}}));
            }
            if (documents_.empty() && waiting_paths_.empty()) {
                label(std::string(i18n::tr("window-no-document")));
                return;
            }
            label(i18n::tr_args(
                "window-documents-open", {{"count", static_cast<double>(documents_.size())}}));
            for (const ShownDocument& document : documents_) {
                label(document.text);
                if (document.texture.is_valid()) {
                    const ui::Vec2 natural =
                        document.texture.size_vec2() / std::max(ctx.pixels_per_point(), 1.0f);
                    const float scale = std::min(1.0f, inner.available_width() / natural.x);
                    inner.with_layout(ui::Layout::centered(), [&](ui::Ui& column) {
                        column.image(document.texture.id(), natural * scale);
                    });
                }
            }
        });
    });
}

// The notice of a previous run that ended abnormally, with its report to copy.
void DocumentListApp::show_previous_report(ui::Context& ctx, ui::Ui& ui) {
    if (!previous_report_) {
        return;
    }
    ui.label(
        i18n::tr_args("notice-previous-report", {{"file", previous_report_->path.string()}}),
        {.color = ui::Color32::rgb(0xff, 0xd0, 0x80), .wrap = ui::stock::LabelOptions::Wrap::Wrap});
    if (ui.button(i18n::tr("notice-copy-report")).clicked()) {
        ctx.copy_text(previous_report_->text);
    }
    if (ui.button(i18n::tr("notice-dismiss")).clicked()) {
        previous_report_.reset();
    }
}

// Recovery copies are offered until restored or dismissed; a restored copy
// opens as itself, its original file is left as it is.
void DocumentListApp::offer_found_copies(ui::Ui& ui) {
    if (found_copies_.empty()) {
        return;
    }
    const std::string text =
        found_copies_.size() == 1
            ? i18n::tr_args(
                  "recovery-found",
                  {{"name",
                    found_copies_.front().original_path
                        ? display_name(*found_copies_.front().original_path)
                        : std::string(i18n::tr("recovery-untitled"))}})
            : i18n::tr_args(
                  "recovery-found-many", {{"count", static_cast<double>(found_copies_.size())}});
    ui.label(
        text,
        {.color = ui::Color32::rgb(0xff, 0xd0, 0x80), .wrap = ui::stock::LabelOptions::Wrap::Wrap});
    if (ui.button(i18n::tr("recovery-restore")).clicked()) {
        for (const auto& copy : std::exchange(found_copies_, {})) {
            log()->info("copie de récupération rouverte : {}", copy.copy_path.string());
            open(copy.copy_path);
        }
    }
    if (ui.button(i18n::tr("notice-dismiss")).clicked()) {
        found_copies_.clear();
    }
}

} // namespace quorvane::app::app
