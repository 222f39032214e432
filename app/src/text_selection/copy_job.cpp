#include "app/src/text_selection/copy_job.hpp"

#include "core/src/support/logging.hpp"
#include "core/src/text/cached_page_text.hpp"
#include "core/src/text/text_range.hpp"

#include <spdlog/spdlog.h>

#include <thread>

namespace quorvane::app::text_selection {

std::optional<std::string> copy_selection_text_job(
    std::uint64_t first_page,
    std::uint64_t last_page,
    TextPosition anchor,
    TextPosition focus,
    std::chrono::nanoseconds pause,
    const std::atomic<bool>& stop,
    std::atomic<std::uint64_t>& progress,
    const core::document::OpenDocument& document) {
    std::string out;
    if (last_page < first_page) {
        return out;
    }
    const TextSelection selection{anchor, focus};
    for (std::uint64_t page = first_page;; ++page) {
        if (stop.load()) {
            return std::nullopt;
        }
        if (pause.count() > 0) {
            std::this_thread::sleep_for(pause);
        }
        auto record = core::text::cached_page_text(document, page);
        if (!record) {
            core::support::logger("quorvane_app::text_selection")
                ->warn("texte de la page {} illisible : {}", page + 1, core::error::to_string(record.error()));
        } else {
            const core::text::PageText& text = (*record)->text;
            const auto range = selection_range_on_page(selection, page, text.chars.size());
            const std::string part = range ? core::text::page_text_range_to_string(text, range->start, range->end, true)
                                           : std::string{};
            if (!part.empty()) {
                if (!out.empty() && out.back() != '\n') {
                    out.push_back('\n');
                }
                out += part;
            }
        }
        progress.fetch_add(1);
        if (page == last_page) {
            break;
        }
    }
    return out;
}

CopyStart spawn_text_copy_job(TextSelectionState& state, const jobs::DocumentHandle& document) {
    if (!state.selection || !document) {
        return CopyStart::NothingSelected;
    }
    if (!document->permissions.copy) {
        return CopyStart::Forbidden;
    }
    if (state.copy_job) {
        state.copy_job->stop->store(true);
        state.stopped_jobs.adopt(std::move(state.copy_job->thread));
        state.copy_job.reset();
    }
    const TextSelection selection = *state.selection;
    TextCopyJob job;
    job.pages = selection.last().page - selection.first().page + 1;
    auto body = [selection, pause = state.copy_pause, stop = job.stop, progress = job.progress, result = job.result,
                 shared = jobs::share_document_for_background(document)] {
        std::optional<std::string> text;
        try {
            text = copy_selection_text_job(selection.first().page, selection.last().page, selection.anchor,
                                           selection.focus, pause, *stop, *progress, *shared);
        } catch (...) {
            text = std::string{}; // the job's fallback result
        }
        result->lock()->emplace(std::move(text));
    };
    job.thread = jobs::spawn_job_thread("text-copy", std::move(body));
    state.copy_job = std::move(job);
    return CopyStart::Started;
}

CopyResult take_copy_result(TextSelectionState& state) {
    state.stopped_jobs.reap();
    if (!state.copy_job || !state.copy_job->thread.done->load()) {
        return std::nullopt;
    }
    CopyResult result = std::move(*state.copy_job->result->lock());
    state.stopped_jobs.adopt(std::move(state.copy_job->thread));
    state.copy_job.reset();
    return result;
}

} // namespace quorvane::app::text_selection
