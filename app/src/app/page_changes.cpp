#include "app/src/app/page_changes.hpp"

#include "app/src/app/action_frame.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/page_commands/rerun_entries.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/edit/block_editing.hpp"
#include "app/src/document_actions/document_info.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/jobs/page_transfer_job.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/edit_snapshot.hpp"
#include "core/src/document/page_caches/page_boxes.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/merge/page_copies.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <functional>

namespace quorvane::app::app {

namespace {

namespace page_caches = core::document::page_caches;

auto change_log() {
    return core::support::logger("quorvane_app::app");
}

} // namespace

void edit_job_rotation(App& app, std::vector<std::uint64_t> pages, std::uint8_t quarter_turns) {
    const Rerun again = rerun_rotation(pages, quarter_turns);
    DocumentChange change{
        .label = "action-rotation",
        .error_id = "error-rotation",
        .operation = [pages, quarter_turns](core::document::OpenDocument& document) {
            return set_pages_rotation(document, pages, quarter_turns);
        },
        .changed = document_actions::ChangedInPlace{pages}};
    run_document_change(app, std::move(change), again);
}

void move_pages_action(App& app, std::vector<std::uint64_t> pages, std::uint64_t destination) {
    if (!app.active_tab->document || pages.empty()) {
        return;
    }
    const auto below = static_cast<std::uint64_t>(
        std::count_if(pages.begin(), pages.end(), [&](std::uint64_t p) { return p < destination; }));
    const std::uint64_t placed = destination - below;
    bool in_place = true;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        in_place = in_place && pages[i] == placed + i;
    }
    const auto select_moved = [&] {
        tabs::Tab& tab = *app.active_tab;
        tab.page_selection.clear();
        for (std::uint64_t i = 0; i < pages.size(); ++i) {
            tab.page_selection.push_back(placed + i);
        }
        tab.current_page = placed;
        tab.anchor_page = placed;
        tab.scroll_request = placed;
    };
    if (in_place) {
        select_moved();
        return;
    }
    const Rerun again = rerun_move_pages(pages, destination);
    DocumentChange change{
        .label = "action-move",
        .error_id = "error-move",
        .operation = [pages, placed](core::document::OpenDocument& document) {
            return core::document::page_caches::move_pages(document, pages, placed);
        },
        .changed = document_actions::Moved{pages, placed}};
    run_document_change(app, std::move(change), again);
    select_moved();
}

void edit_job_insert_blank(App& app, std::uint64_t index, float width, float height) {
    const Rerun again = rerun_insert_blank(index, width, height);
    DocumentChange change{
        .label = "action-insert-blank",
        .error_id = "error-insert",
        .operation = [index, width, height](core::document::OpenDocument& document) {
            return core::document::page_caches::insert_blank_page(document, index, width, height);
        },
        .changed = document_actions::Inserted{index, 1}};
    if (run_document_change(app, std::move(change), again) != ChangeOutcome::Changed) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    tab.page_selection = {index};
    if (index < core::engine::document_page_count(*tab.document)) {
        tab.current_page = index;
        tab.anchor_page = index;
        tab.scroll_request = index;
    }
}

namespace {

// Whether every entry asks for the box its page shows already; a page whose
// boxes cannot be read counts as changed.
bool crop_unchanged(const core::document::OpenDocument& document, const std::vector<CropEntry>& entries) {
    return std::all_of(entries.begin(), entries.end(), [&](const CropEntry& entry) {
        auto crop = page_caches::page_crop_box(document, entry.page);
        if (!crop) {
            return false;
        }
        std::optional<page_caches::PageBox> shown = *crop;
        if (!shown) {
            auto whole = page_caches::page_box(document, entry.page);
            if (!whole) {
                return false;
            }
            shown = *whole;
        }
        return page_caches::boxes_match(*shown, entry.box, page_caches::crop_tolerance);
    });
}

std::vector<std::uint64_t> pages_of(const std::vector<CropEntry>& entries) {
    std::vector<std::uint64_t> pages;
    pages.reserve(entries.size());
    for (const CropEntry& entry : entries) {
        pages.push_back(entry.page);
    }
    return pages;
}

// The success toast of a change made on several pages, with its undo button.
void counted_success(App& app, std::string_view id, std::size_t count) {
    Toast toast{
        .text = i18n::tr_args(id, {{"count", static_cast<double>(count)}}), .kind = ToastKind::Success};
    push_toast(app.toasts, toast_with_undo_button(std::move(toast), *app.active_tab));
}

} // namespace

void edit_job_crop(App& app, std::vector<CropEntry> entries) {
    if (entries.empty()) {
        return;
    }
    const Rerun again = rerun_crop(entries);
    const std::vector<std::uint64_t> pages = pages_of(entries);
    DocumentChange change{
        .label = "action-crop",
        .error_id = "error-crop",
        .operation = [entries](core::document::OpenDocument& document) {
            return crop_pages_body(document, entries);
        },
        .changed = document_actions::ChangedInPlace{pages},
        .right = NeededRight::Modify,
        .precheck = [entries](App& now) {
            if (!crop_unchanged(*now.active_tab->document, entries)) {
                return true;
            }
            push_toast(now.toasts, Toast{.text = std::string(i18n::tr("crop-unchanged")), .kind = ToastKind::Info});
            return false;
        }};
    if (run_document_change(app, std::move(change), again) == ChangeOutcome::Changed && entries.size() >= 2) {
        counted_success(app, "toast-cropped", entries.size());
    }
}

void edit_job_reset_crop(App& app, std::vector<std::uint64_t> pages) {
    if (pages.empty()) {
        return;
    }
    const Rerun again = rerun_reset_crop(pages);
    DocumentChange change{
        .label = "action-reset-crop",
        .error_id = "error-reset-crop",
        .operation = [pages](core::document::OpenDocument& document) {
            return reset_pages_crop_body(document, pages);
        },
        .changed = document_actions::ChangedInPlace{pages},
        .right = NeededRight::Modify};
    if (run_document_change(app, std::move(change), again) == ChangeOutcome::Changed && pages.size() >= 2) {
        counted_success(app, "toast-crop-reset", pages.size());
    }
}

namespace {

// The copies of carried pages go in at `index` as one change.
void insert_copied_pages(App& app, std::string label, std::uint64_t index, core::merge::ExtractedPages copies) {
    const auto again = [label, index, copies](App& later) { insert_copied_pages(later, label, index, copies); };
    const std::uint64_t count = copies.page_count;
    std::vector<std::uint64_t> pages;
    for (std::uint64_t k = 0; k < count; ++k) {
        pages.push_back(index + k);
    }
    DocumentChange change{
        .label = label,
        .error_id = "error-insert",
        .operation = [index, copies = std::move(copies)](core::document::OpenDocument& document) {
            return core::merge::insert_document_pages(document, copies, index);
        },
        .changed = document_actions::Inserted{index, count}};
    if (run_document_change(app, std::move(change), again) != ChangeOutcome::Changed) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    tab.page_selection = pages;
    tab.current_page = index;
    tab.anchor_page = index;
    tab.scroll_request = index;
}

// The resting tab with this id, or null.
tabs::Tab* resting_tab(App& app, std::uint64_t id) {
    for (auto& slot : app.tabs) {
        if (slot && slot->id == id) {
            return slot.get();
        }
    }
    return nullptr;
}

void abandon_insertion(App& app, tabs::Tab& tab) {
    if (tab.page_insertion_job) {
        tab.page_insertion_job->stop->store(true);
        app.abandoned_jobs.adopt(std::move(tab.page_insertion_job->thread));
        tab.page_insertion_job.reset();
    }
}

} // namespace

void insert_pages_from_tab_job(App& app, std::uint64_t index) {
    std::optional<PageTransfer> transfer = std::exchange(app.pending_page_transfer, std::nullopt);
    if (!transfer) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    if (transfer->source_tab_id == tab.id || !tab.document || tab.save_job) {
        return;
    }
    if (!tab.document->permissions.modify && !tab.document->permissions.assemble) {
        toast_unavailable_reason(app, "reason-restricted-assemble");
        return;
    }
    const tabs::Tab* source = resting_tab(app, transfer->source_tab_id);
    if (source == nullptr || !source->document) {
        return;
    }
    abandon_insertion(app, tab);
    tab.page_insertion_job = jobs::spawn_page_transfer_job(
        source->document, std::move(transfer->pages), "action-insert-pages", index, app.repaint_handle);
}

void apply_page_insertion_result(App& app) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.page_insertion_job) {
        return;
    }
    std::optional<jobs::PageCopies> copies = tab.page_insertion_job->reply.try_recv();
    if (!copies) {
        if (!tab.page_insertion_job->reply.is_closed()) {
            return; // still working
        }
        copies = std::unexpected(jobs::transfer_panic_error());
    }
    std::string label = std::move(tab.page_insertion_job->label);
    const std::uint64_t index = tab.page_insertion_job->index;
    abandon_insertion(app, tab); // done: its thread is joined by the reaper
    if (!*copies) {
        report_change_error(app, "error-insert", copies->error());
        return;
    }
    insert_copied_pages(app, std::move(label), index, std::move(**copies));
}

void install_prepared_document(
    App& app,
    std::string_view label,
    std::string_view error_id,
    core::document::EditSnapshot prepared,
    std::vector<std::uint64_t> pages) {
    const auto again = [label, error_id, prepared, pages](App& later) {
        install_prepared_document(later, label, error_id, prepared, pages);
    };
    DocumentChange change{
        .label = label,
        .error_id = error_id,
        .operation = [prepared](core::document::OpenDocument& document)
            -> std::expected<void, core::error::CoreError> {
            // Bytes prepared from an older state would take back what changed
            // since: the change is given up instead.
            if (document.edit_counter != prepared.edit_counter) {
                change_log()->warn("document modifié entre-temps : modification abandonnée");
                return {};
            }
            return core::document::commit_document_edit(document, prepared);
        }};
    if (run_document_change(app, std::move(change), again) != ChangeOutcome::Changed || pages.empty()) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    tab.page_selection = pages;
    tab.current_page = pages.front();
    tab.anchor_page = pages.front();
    tab.scroll_request = pages.front();
}

void edit_job_text_block(App& app, std::shared_ptr<const edit::BlockEditing> editing) {
    const auto again = [editing](App& later) { edit_job_text_block(later, editing); };
    const std::uint64_t page = editing->block.page;
    DocumentChange change{
        .label = "action-text-edit",
        .error_id = "error-text-edit",
        .operation = [editing](core::document::OpenDocument& document) {
            return edit::write_block_text(document, *editing);
        },
        .changed = document_actions::ChangedInPlace{{page}},
        .right = NeededRight::Modify};
    run_document_change(app, std::move(change), again);
}

} // namespace quorvane::app::app
