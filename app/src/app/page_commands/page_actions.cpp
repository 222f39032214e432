#include "app/src/app/page_commands/page_actions.hpp"

#include "app/src/app/action_frame.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/drop_insertion.hpp"
#include "app/src/app/file_dialogs/file_dialog_host.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/app/page_commands/page_lists.hpp"
#include "app/src/app/page_commands/rerun_entries.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/document_actions/command_availability.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/page_caches/page_boxes.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/merge/page_copies.hpp"
#include "core/src/text/page_objects.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <type_traits>

namespace quorvane::app::app {

namespace {

namespace page_caches = core::document::page_caches;

// Seconds the toast of a deletion stays, long enough to reach its undo.
constexpr double deleted_pages_toast_seconds = 10.0;

// A page whose size cannot be read is taken for an A4 page.
constexpr std::array<float, 2> default_page_size{595.0F, 842.0F};

std::uint64_t page_count(const tabs::Tab& tab) {
    return tab.document ? core::engine::document_page_count(*tab.document) : 0;
}

// Whether one of the toasts on screen (the first three) says `text`.
bool toast_on_screen(const App& app, std::string_view text) {
    const auto& shown = app.toasts.shown;
    const auto end = shown.begin() + static_cast<std::ptrdiff_t>(std::min(shown.size(), widgets::max_visible_toasts));
    return std::any_of(shown.begin(), end, [&](const Toast& toast) { return toast.text == text; });
}

void show_page(tabs::Tab& tab, std::uint64_t page) {
    tab.current_page = page;
    tab.anchor_page = page;
    tab.scroll_request = page;
}

bool may_assemble(const tabs::Tab& tab) {
    return tab.document->permissions.modify || tab.document->permissions.assemble;
}

// Pages are named, there is a document, and it lets its pages be changed
// (else the user is told why).
bool pages_may_change(App& app, const std::vector<std::uint64_t>& pages) {
    if (pages.empty() || !app.active_tab->document) {
        return false;
    }
    if (!may_assemble(*app.active_tab)) {
        toast_unavailable_reason(app, document_actions::UnavailableReason::RestrictedAssemble);
        return false;
    }
    return true;
}

// A turn in degrees as quarter turns clockwise, 0 to 3.
std::int32_t quarter_turns_of(std::int32_t angle) {
    return ((angle / 90) % 4 + 4) % 4;
}

void open_crop(App& app, std::uint64_t page) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document || app.blocking_dialog) {
        return;
    }
    const auto crop = catalogue::command(catalogue::CatalogKind::PageTool, static_cast<std::uint8_t>(catalogue::PageToolKind::Crop));
    if (document_actions::check_command_available(app, crop, document_actions::CommandOrigin::ToolBar)) {
        return;
    }
    if (std::ranges::find(tab.page_selection, page) == tab.page_selection.end()) {
        tab.page_selection.clear();
        tab.current_page = page;
    }
    switch_app_mode(app, AppMode::Organize);
    tabs::Tab& shown = *app.active_tab;
    shown.page_tool = static_cast<std::uint8_t>(catalogue::PageToolKind::Crop);
    open_crop_tool_for_page(app, page);
    if (shown.organize.crop_tool) {
        shown.organize.crop_tool->pending_change = false;
    }
    app.inspector_shown = true;
}

void close_crop(tabs::Tab& tab) {
    tab.organize.crop_tool.reset();
    if (tab.page_tool == static_cast<std::uint8_t>(catalogue::PageToolKind::Crop)) {
        tab.page_tool = 255;
    }
}

} // namespace

void apply_page_action(App& app, PageAction action) {
    std::visit(
        [&](auto&& a) {
            using A = std::decay_t<decltype(a)>;
            tabs::Tab& tab = *app.active_tab;
            if constexpr (std::is_same_v<A, page_action::ScrollToPage>) {
                if (a.page < page_count(tab)) {
                    tab.current_page = a.page;
                    tab.scroll_request = a.page;
                }
            } else if constexpr (std::is_same_v<A, page_action::GoToPage>) {
                switch_app_mode(app, AppMode::Read);
                tabs::Tab& now = *app.active_tab;
                if (a.page < page_count(now)) {
                    show_page(now, a.page);
                }
            } else if constexpr (std::is_same_v<A, page_action::Rotate>) {
                rotate_pages_action(app, std::move(a.pages), a.angle);
            } else if constexpr (std::is_same_v<A, page_action::RotateByEdit>) {
                edit_job_rotation(app, std::move(a.pages), a.quarter_turns);
            } else if constexpr (std::is_same_v<A, page_action::Delete>) {
                delete_pages_action(app, std::move(a.pages));
            } else if constexpr (std::is_same_v<A, page_action::Duplicate>) {
                duplicate_pages_action(app, std::move(a.pages));
            } else if constexpr (std::is_same_v<A, page_action::Move>) {
                move_pages_action(app, std::move(a.pages), a.target);
            } else if constexpr (std::is_same_v<A, page_action::InsertBlank>) {
                edit_job_insert_blank(app, a.position, a.width, a.height);
            } else if constexpr (std::is_same_v<A, page_action::InsertFromFile>) {
                open_insert_file_dialog(app, a.position);
            } else if constexpr (std::is_same_v<A, page_action::InsertPdf>) {
                insert_pages_from_tab_job(app, a.position);
            } else if constexpr (std::is_same_v<A, page_action::OpenCrop>) {
                open_crop(app, a.page);
            } else if constexpr (std::is_same_v<A, page_action::ApplyCrop>) {
                edit_job_crop(app, std::move(a.entries));
            } else if constexpr (std::is_same_v<A, page_action::ResetCrop>) {
                edit_job_reset_crop(app, std::move(a.pages));
            } else if constexpr (std::is_same_v<A, page_action::CloseCrop>) {
                close_crop(tab);
            } else if constexpr (std::is_same_v<A, page_action::UnknownUnit>) {
                push_toast(
                    app.toasts,
                    Toast{.text = i18n::tr_args("length-unknown-unit", {{"text", a.text}}), .kind = ToastKind::Warning});
            } else if constexpr (std::is_same_v<A, page_action::Extract>) {
                open_extract_for_pages(app, std::move(a.pages));
            } else if constexpr (std::is_same_v<A, page_action::ShowFolder>) {
                show_folder(app, a.path);
            }
        },
        std::move(action));
}

void rotate_pages_action(App& app, std::vector<std::uint64_t> pages, std::int32_t angle) {
    if (!pages_may_change(app, pages)) {
        return;
    }
    const std::int32_t turns = quarter_turns_of(angle);
    DocumentChange change{
        .label = "action-rotation",
        .error_id = "error-rotation",
        .operation = [pages, turns](core::document::OpenDocument& document)
            -> std::expected<void, core::error::CoreError> {
            for (const std::uint64_t page : pages) {
                if (auto rotated = page_caches::rotate_pages(document, page, turns); !rotated) {
                    return rotated;
                }
            }
            return {};
        },
        .changed = document_actions::ChangedInPlace{pages}};
    run_document_change(app, std::move(change), rerun_rotate_pages_action(pages, angle));
}

void delete_pages_action(App& app, std::vector<std::uint64_t> pages) {
    if (pages.empty()) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    if (tab.document && !may_assemble(tab)) {
        toast_unavailable_reason(app, document_actions::UnavailableReason::RestrictedAssemble);
        return;
    }
    if (selection_covers_all_pages(page_count(tab), pages)) {
        const std::string warning(i18n::tr("tool-bar-delete-all"));
        if (!toast_on_screen(app, warning)) {
            push_toast(app.toasts, Toast{.text = warning, .kind = ToastKind::Warning});
        }
        return;
    }
    DocumentChange change{
        .label = "action-deletion",
        .error_id = "error-deletion",
        .operation = [pages](core::document::OpenDocument& document) {
            return page_caches::delete_pages(document, pages);
        },
        .changed = document_actions::Deleted{pages}};
    const ChangeOutcome outcome = run_document_change(app, std::move(change), rerun_delete_pages_action(pages));
    if (outcome == ChangeOutcome::Deferred) {
        return;
    }
    tabs::Tab& after = *app.active_tab;
    after.page_selection.clear();
    if (const std::uint64_t count = page_count(after); count > 0) {
        const std::uint64_t page = std::min(pages.front(), count - 1);
        after.current_page = page;
        after.anchor_page = page;
    }
    if (outcome != ChangeOutcome::Changed) {
        return;
    }
    Toast toast{.kind = ToastKind::Info, .duration = deleted_pages_toast_seconds};
    toast.text = pages.size() == 1
                     ? i18n::tr_args("toast-deleted-page", {{"page", static_cast<double>(pages.front() + 1)}})
                     : i18n::tr_args("toast-deleted-pages", {{"pages", format_page_number_list(pages)}});
    push_toast(app.toasts, toast_with_undo_button(std::move(toast), *app.active_tab));
}

void duplicate_pages_action(App& app, std::vector<std::uint64_t> pages) {
    if (!pages_may_change(app, pages)) {
        return;
    }
    // Filled in by the engine call, read once the change stands.
    auto made = std::make_shared<core::merge::DuplicatedPages>();
    DocumentChange change{
        .label = "action-duplicate",
        .error_id = "error-duplicate",
        .operation = [pages, made](core::document::OpenDocument& document)
            -> std::expected<void, core::error::CoreError> {
            auto duplicated = core::merge::duplicate_document_pages(document, pages);
            if (!duplicated) {
                return std::unexpected(std::move(duplicated.error()));
            }
            *made = std::move(*duplicated);
            return {};
        },
        .changed = document_actions::Duplicated{pages}};
    if (run_document_change(app, std::move(change), rerun_duplicate_pages_action(pages)) != ChangeOutcome::Changed) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    if (!made->new_pages.empty()) {
        tab.page_selection = made->new_pages;
        if (made->new_pages.front() < page_count(tab)) {
            show_page(tab, made->new_pages.front());
        }
    }
    if (auto notice = list_skipped_file_names(made->renamed_fields)) {
        push_toast(app.toasts, Toast{.text = std::move(*notice), .kind = ToastKind::Warning});
    }
}

void open_insert_file_dialog(App& app, std::uint64_t position) {
    tabs::Tab& tab = *app.active_tab;
    if (!app.engine.loaded || !tab.document || document_actions::tab_busy_with_work(tab)) {
        return;
    }
    if (!may_assemble(tab)) {
        toast_unavailable_reason(app, document_actions::UnavailableReason::RestrictedAssemble);
        return;
    }
    const std::optional<std::filesystem::path> chosen =
        file_dialogs::pick_document_from(app.file_dialog_host, i18n::tr("file-dialog-insert"), app.last_dialog_folder);
    if (!chosen) {
        return;
    }
    app.last_dialog_folder = chosen->parent_path();
    start_pdf_insertion(app, {*chosen}, position);
}

void open_crop_tool_for_page(App& app, std::uint64_t page) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    if (!tab.document->permissions.modify) {
        toast_unavailable_reason(app, document_actions::UnavailableReason::RestrictedModify);
        return;
    }
    const std::uint64_t count = page_count(tab);
    if (page >= count || document_actions::tab_busy_with_work(tab)) {
        return;
    }
    std::vector<std::array<float, 2>> sizes;
    sizes.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto box = page_caches::page_box(*tab.document, i);
        sizes.push_back(box ? std::array{box->width(), box->height()} : default_page_size);
    }
    std::optional<std::array<float, 4>> bounds;
    if (auto drawn = core::text::page_content_bounds(*tab.document, page); drawn && *drawn) {
        bounds = std::array{(*drawn)->left, (*drawn)->top, (*drawn)->right, (*drawn)->bottom};
    }
    switch_app_mode(app, AppMode::Organize);
    tabs::Tab& shown = *app.active_tab;
    shown.current_page = page;
    std::array<float, 4> margins{};
    if (bounds) {
        const auto [width, height] = sizes[page];
        const auto [x0, y0, x1, y1] = *bounds;
        margins = {std::max(0.0F, y0), std::max(0.0F, width - x1), std::max(0.0F, height - y1), std::max(0.0F, x0)};
    }
    shown.organize.crop_tool = tabs::CropToolState{
        .page = page, .margins = margins, .pending_change = false, .page_sizes = std::move(sizes), .content_bounds = bounds};
}

void open_extract_for_pages(App& app, std::vector<std::uint64_t> pages) {
    if (!app.active_tab->document) {
        return;
    }
    switch_app_mode(app, AppMode::Organize);
    tabs::Tab& tab = *app.active_tab;
    const std::uint64_t count = page_count(tab);
    std::erase_if(pages, [&](std::uint64_t page) { return page >= count; });
    tab.page_selection = std::move(pages);
    if (!tab.page_selection.empty()) {
        tab.current_page = tab.page_selection.front();
    }
    tab.page_tool = static_cast<std::uint8_t>(catalogue::PageToolKind::Extract);
}

void move_selected_pages(App& app, int step) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    std::vector<std::uint64_t> pages = tab.page_selection;
    if (pages.empty() && tab.current_page) {
        pages.push_back(*tab.current_page);
    }
    if (pages.empty()) {
        return;
    }
    std::ranges::sort(pages);
    const auto [first, last] = std::ranges::unique(pages);
    pages.erase(first, last);
    // The destination counts places in the document before the move: just
    // before the page ahead of the first one, or just after the page behind
    // the last one.
    if (step < 0) {
        if (pages.front() == 0) {
            return;
        }
        const std::uint64_t destination = pages.front() - 1;
        move_pages_action(app, std::move(pages), destination);
    } else {
        if (pages.back() + 2 > page_count(tab)) {
            return;
        }
        const std::uint64_t destination = pages.back() + 2;
        move_pages_action(app, std::move(pages), destination);
    }
}

} // namespace quorvane::app::app
