#include "app/src/jobs/page_tree_precheck_job.hpp"

#include "core/src/document/open_document.hpp"
#include "core/src/document/page_caches/page_tree_check.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/image_edit/structure_tree.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/support/logging.hpp"

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::app::jobs {

namespace {

namespace page_caches = core::document::page_caches;

constexpr std::string_view thread_name = "contrôle de l'arbre des pages";

void log_unchecked(const core::error::CoreError& error) {
    core::support::logger("quorvane_app::jobs")
        ->info("arbre des pages non vérifié d'avance : {}", core::error::to_string(error));
}

// What is read of the engine document under its lock.
struct EngineReading {
    std::uint64_t page_count = 0;
    std::vector<std::uint8_t> bytes{};
    int security_revision = -1;
    // Every page measured by the engine: the condition under which an
    // encrypted document the object level cannot read is accepted.
    bool pages_measured = false;
};

std::expected<EngineReading, core::error::EngineError> read_engine_document(const core::engine::EngineDocument& shared) {
    core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
    const core::engine::LoadedPdfiumDocument& document = shared.document();
    EngineReading reading;
    const int count = document.page_count();
    reading.page_count = count < 0 ? 0 : static_cast<std::uint64_t>(count);
    auto bytes = core::object_io::save_pdfium_document_to_bytes(document);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    reading.bytes = std::move(*bytes);
    reading.security_revision = page_caches::security_handler_revision(document);
    if (reading.security_revision != -1) {
        reading.pages_measured = page_caches::engine_page_sizes(document, reading.page_count).has_value();
    }
    return reading;
}

void post_answer(const core::support::Sender<std::uint8_t>& sender,
                 const StopFlag& stop,
                 const JobRepaintHandle& repaint,
                 std::uint8_t answer) {
    (void)sender.send(answer);
    stop->store(true);
    request_repaint_from_job(repaint);
}

} // namespace

std::uint8_t precheck_document_structure(PageTreePrecheckWork work) {
    const bool cell_filled = !work.has_structure_tree || work.has_structure_tree->is_set();
    if (work.tree_already_checked && cell_filled) {
        return 1;
    }
    if (!work.engine_document) {
        return 0;
    }
    auto engine_reading = read_engine_document(*work.engine_document);
    work.engine_document.reset();
    if (!engine_reading) {
        log_unchecked(core::error::CoreError{core::error::EngineFailure{engine_reading.error()}});
        return 0;
    }
    std::optional<std::string_view> password;
    if (work.password) {
        password = *work.password;
    }
    auto loaded = core::object_io::load_object_document(engine_reading->bytes, password);
    engine_reading->bytes = {};
    if (!loaded) {
        if (engine_reading->security_revision != -1) {
            return engine_reading->pages_measured ? 1 : 0;
        }
        log_unchecked(loaded.error());
        return 0;
    }
    if (work.has_structure_tree) {
        (void)work.has_structure_tree->set(!std::holds_alternative<core::image_edit::StructTreeAbsent>(
            core::image_edit::catalog_struct_tree_root(loaded->document)));
    }
    if (work.tree_already_checked) {
        return 1;
    }
    const core::object_io::PageTreeReading reading = core::object_io::page_tree_page_ids(loaded->document);
    return page_caches::page_tree_ready_for_edit(reading, engine_reading->page_count) ? 1 : 0;
}

PageTreePrecheckWork page_tree_precheck_work(const core::document::OpenDocument& document) {
    return PageTreePrecheckWork{
        .password = document.password,
        .engine_document = document.engine_document,
        .has_structure_tree = document.has_structure_tree,
        .tree_already_checked = document.page_tree_checked,
    };
}

PageTreeJob launch_page_tree_job(
    PageTreePrecheckWork work, PageTreeVerdictKey key, const JobRepaintHandle& repaint, const ThreadStarter& starter) {
    auto [sender, receiver] = core::support::channel<std::uint8_t>();
    PageTreeJob job{
        .key = key,
        .handle = TabJobHandle<std::uint8_t>{
            .receiver = std::move(receiver),
            .started = std::chrono::steady_clock::now(),
        },
    };
    // The work waits in a slot shared with the thread: whoever takes it out
    // runs it, so that a refused thread drops it unrun and lets the engine
    // document go.
    auto slot = std::make_shared<std::optional<PageTreePrecheckWork>>(std::move(work));
    auto body = [slot, sender, repaint, stop = job.handle.stop] {
        std::optional<PageTreePrecheckWork> taken = std::exchange(*slot, std::nullopt);
        std::uint8_t answer = 0;
        if (taken) {
            try {
                answer = precheck_document_structure(std::move(*taken));
            } catch (...) {
                answer = 0;
            }
        }
        // The work and its share of the document are gone before the answer.
        taken.reset();
        post_answer(sender, stop, repaint, answer);
    };
    auto fault = [slot, sender, repaint, stop = job.handle.stop] {
        slot->reset();
        post_answer(sender, stop, repaint, 0);
    };
    job.handle.thread = spawn_job_thread_or_fault(std::string(thread_name), std::move(body), std::move(fault), starter);
    return job;
}

std::optional<std::uint8_t> receive_page_tree_answer(const PageTreeJob& job) {
    if (!job.handle.stop->load()) {
        return std::nullopt;
    }
    return job.handle.receiver.try_recv();
}

bool page_tree_job_running(const PageTreeJob& job) {
    return !job.handle.stop->load() && !job.handle.thread.done->load();
}

} // namespace quorvane::app::jobs
