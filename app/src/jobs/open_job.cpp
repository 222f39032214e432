#include "app/src/jobs/open_job.hpp"

#include "app/src/viewer/document_file_operations.hpp"

namespace quorvane::app::jobs {

namespace {

OpenResult run_open(
    const core::engine::PdfEngine& engine,
    const std::string& path,
    const std::optional<std::string>& password,
    const std::atomic<bool>& stop) {
    if (stop.load()) {
        return std::unexpected(core::error::CoreError{core::error::Cancelled{}});
    }
    try {
        return viewer::read_document_bytes(engine, path, password);
    } catch (...) {
        return std::unexpected(
            core::error::CoreError{core::error::Interrupted{"panique pendant l'ouverture"}});
    }
}

} // namespace

OpenJob spawn_open_document_job(
    const core::engine::PdfEngine& engine,
    std::string path,
    std::optional<std::string> password,
    OpenMode mode,
    const JobRepaintHandle& repaint) {
    auto [sender, receiver] = core::support::channel<OpenResult>();
    StopFlag stop = std::make_shared<std::atomic<bool>>(false);
    const bool password_given = password.has_value();
    auto body = [engine,
                 path = std::move(path),
                 password = std::move(password),
                 stop,
                 sender = std::move(sender),
                 repaint] {
        OpenResult result = run_open(engine, path, password, *stop);
        sender.send(std::move(result));
        request_repaint_from_job(repaint);
    };
    OpenJob job{
        .reply = std::move(receiver),
        .started = std::chrono::steady_clock::now(),
        .stop = stop,
        .mode = mode,
        .thread = spawn_job_thread("ouverture", std::move(body)),
        .password_given = password_given,
    };
    return job;
}

} // namespace quorvane::app::jobs
