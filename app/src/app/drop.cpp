#include "app/src/app/drop.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/app_update.hpp"
#include "app/src/app/drop_insertion.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/window_view.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "core/src/imaging/image_kind.hpp"
#include "core/src/office/file_kinds.hpp"
#include "core/src/support/file_extension.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace quorvane::app::app {

namespace {

namespace fs = std::filesystem;
using core::office::ConvertibleKind;

const ui::Id drop_hint_id = ui::Id::of("drop-hint-tab-idle");

bool is_pdf(const fs::path& path) {
    return core::support::has_pdf_extension(path);
}

bool is_office(const fs::path& path) {
    return core::office::office_format_from_path(path).has_value();
}

bool is_image(const fs::path& path) {
    const auto extension = core::support::lowercase_extension(path);
    return extension && core::imaging::image_kind_from_extension(*extension).has_value();
}

// A float to an unsigned index: negative values and not-a-number give 0,
// values past the range its largest value.
std::uint64_t saturating_index(double value) {
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<std::uint64_t>::max())) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(value);
}

bool same_components(const fs::path& a, const fs::path& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The gap under the pointer when the batch was dropped on the organiser's
// grid of the active document.
std::optional<std::uint64_t> insertion_gap(const App& app, const ui::Context& ctx) {
    if (app.mode != AppMode::Organize || !app.active_tab->document) {
        return std::nullopt;
    }
    const auto pointer = ctx.input().pointer.latest_pos;
    const tabs::OrganizerGrid& grid = app.active_tab->organize.grid;
    if (!pointer || !grid.contains(pointer->x, pointer->y)) {
        return std::nullopt;
    }
    return organizer_gap_index(grid, pointer->x, pointer->y);
}

// The decision for a batch, after one toast naming the files it leaves out.
void carry_out_with_notice(App& app, const std::vector<fs::path>& batch, const DropDecision& decision, ui::Context& ctx) {
    const std::vector<std::string> skipped = dropped_files_skipped_notice(batch, decision);
    if (!skipped.empty()) {
        push_toast(
            app.toasts,
            Toast{
                .text = i18n::tr_args("drop-skipped-unsupported", {{"names", join_with_commas(skipped)}}),
                .kind = ToastKind::Info});
    }
    perform_drop_decision(app, decision, ctx);
}

// The general rule for a batch: nothing without the PDF engine.
void apply_general_rule(App& app, const std::vector<fs::path>& batch, BatchOrigin origin, ui::Context& ctx) {
    if (!app.engine.loaded) {
        log_shown_once(app, app.engine.unavailable_text);
        return;
    }
    const auto gap = origin == BatchOrigin::Dropped ? insertion_gap(app, ctx) : std::nullopt;
    carry_out_with_notice(app, batch, general_drop_decision(batch, origin, gap), ctx);
}

} // namespace

std::string join_with_commas(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += out.empty() ? text : ", " + text;
    }
    return out;
}

std::vector<fs::path> pdf_paths_of(const std::vector<fs::path>& paths) {
    std::vector<fs::path> out;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(out), is_pdf);
    return out;
}

std::vector<fs::path> openable_paths_of(const std::vector<fs::path>& paths) {
    std::vector<fs::path> out;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(out), [](const fs::path& p) {
        return is_pdf(p) || is_office(p);
    });
    return out;
}

bool is_directly_usable(const fs::path& path) {
    return is_pdf(path) || is_image(path) || is_office(path);
}

bool is_text_like(const fs::path& path) {
    const ConvertibleKind kind = core::office::convertible_file_kind(path).kind;
    return kind == ConvertibleKind::Text || kind == ConvertibleKind::Markdown || kind == ConvertibleKind::Html;
}

DropDecision general_drop_decision(
    const std::vector<fs::path>& batch, BatchOrigin origin, std::optional<std::uint64_t> insertion_gap) {
    using Kind = DropDecision::Kind;
    if (insertion_gap) {
        if (auto pdfs = pdf_paths_of(batch); !pdfs.empty()) {
            return {.kind = Kind::InsertIntoDocument, .paths = std::move(pdfs), .gap_index = *insertion_gap};
        }
    }
    std::vector<fs::path> openable = openable_paths_of(batch);
    if (origin == BatchOrigin::HandedOver) {
        return openable.empty() ? DropDecision{} : DropDecision{.kind = Kind::OpenInTabs, .paths = std::move(openable)};
    }
    const bool convert_offer = std::none_of(batch.begin(), batch.end(), is_pdf) &&
                               std::any_of(batch.begin(), batch.end(), is_text_like);
    std::vector<fs::path> kept;
    std::copy_if(batch.begin(), batch.end(), std::back_inserter(kept), [&](const fs::path& p) {
        return is_directly_usable(p) || (convert_offer && is_text_like(p));
    });
    if (kept.size() >= 2 || openable.size() < kept.size() || convert_offer) {
        return {.kind = Kind::AskUser, .paths = std::move(kept)};
    }
    if (openable.empty()) {
        return {};
    }
    return {.kind = Kind::OpenInTabs, .paths = std::move(openable)};
}

std::uint64_t organizer_gap_index(const tabs::OrganizerGrid& grid, float x, float y) {
    const std::uint64_t n = grid.page_count;
    if (!grid.layout_known || n == 0) {
        return 0;
    }
    const std::uint64_t columns = std::max<std::uint64_t>(grid.columns, 1);
    const std::uint64_t rows = (n + columns - 1) / columns;
    const double t = grid.thumbnail_size;
    const double rel_x = static_cast<double>(x) - grid.origin_x;
    const double rel_y = static_cast<double>(y) - grid.origin_y;
    const double column_position = (rel_x - grid.offset_x + 16.0) / (t + 32.0);
    const double row_position = (rel_y - 24.0 + 10.0) / (t + 30.0 + 20.0);
    const std::uint64_t row = std::min(saturating_index(std::floor(row_position)), rows - 1);
    const std::uint64_t in_row = row == rows - 1 ? n - row * columns : columns;
    const std::uint64_t column = std::min(saturating_index(std::round(column_position)), in_row);
    return row * columns + column;
}

std::vector<std::string>
dropped_files_skipped_notice(const std::vector<fs::path>& batch, const DropDecision& decision) {
    std::vector<std::string> out;
    for (const fs::path& path : batch) {
        const bool kept = std::any_of(decision.paths.begin(), decision.paths.end(), [&](const fs::path& p) {
            return same_components(p, path);
        });
        if (!kept) {
            out.push_back(i18n::tr_args(
                "drop-skipped-name", {{"name", document_actions::document_display_name(path)}}));
        }
    }
    return out;
}

bool active_tab_idle_for_drop(const App& app) {
    const tabs::Tab& tab = *app.active_tab;
    return tab.document && !tab.open_job && !tab.save_job && !document_actions::tab_busy_with_work(tab);
}

void perform_drop_decision(App& app, const DropDecision& decision, ui::Context& ctx) {
    switch (decision.kind) {
    case DropDecision::Kind::Nothing:
        break;
    case DropDecision::Kind::OpenInTabs:
        for (const fs::path& path : decision.paths) {
            document_actions::run_file_action(
                app,
                document_actions::FileAction{.kind = document_actions::FileAction::Kind::Open, .path = path.string()},
                ctx);
        }
        break;
    case DropDecision::Kind::AskUser:
        app.blocking_dialog =
            dialogs::BlockingDialog{.kind = dialogs::BlockingDialog::Kind::DroppedFiles, .paths = decision.paths};
        break;
    case DropDecision::Kind::InsertIntoDocument:
        start_pdf_insertion(app, decision.paths, decision.gap_index);
        break;
    }
}

void open_dropped_in_tabs(App& app, const std::vector<fs::path>& batch, ui::Context& ctx) {
    std::vector<fs::path> openable = openable_paths_of(batch);
    const DropDecision decision = openable.empty()
                                      ? DropDecision{}
                                      : DropDecision{.kind = DropDecision::Kind::OpenInTabs, .paths = std::move(openable)};
    carry_out_with_notice(app, batch, decision, ctx);
}

bool drop_hint_tab_idle(const ui::Context& ctx) {
    const bool* idle = ctx.memory().get_temp<bool>(drop_hint_id);
    return idle != nullptr && *idle;
}

void handle_dropped_files(App& app, ui::Context& ctx) {
    take_pdf_insertion_reply(app);
    ctx.memory().insert_temp(drop_hint_id, active_tab_idle_for_drop(app));
    // A dialog over the window holds what reaches it: a drop onto the
    // dialog does nothing, and handed-over documents wait until it closes
    // (replacing the dialog, or opening tabs under it, would take the
    // answer it waits for away from the document it asks about).
    const bool blocked = !main_window_has_input(app);
    // A discarded pass runs again with the same input: the drop is taken
    // once, on the frame's first pass.
    if (ctx.pass_index() == 0 && !ctx.input().dropped_files.empty()) {
        std::vector<fs::path> dropped;
        for (const ui::DroppedFile& file : ctx.input().dropped_files) {
            dropped.push_back(file.path);
        }
        if (blocked) {
            core::support::logger("quorvane_app::app")
                ->info("{} fichier(s) déposé(s) ignoré(s) : une boîte de dialogue est ouverte", dropped.size());
        } else {
            apply_general_rule(app, dropped, BatchOrigin::Dropped, ctx);
        }
    }
    if (blocked || app.waiting_paths.empty()) {
        return;
    }
    std::vector<fs::path> handed_over;
    for (std::string& path : std::exchange(app.waiting_paths, {})) {
        handed_over.emplace_back(std::move(path));
    }
    apply_general_rule(app, handed_over, BatchOrigin::HandedOver, ctx);
}

} // namespace quorvane::app::app
