#include "app/src/lib/program_entry.hpp"

#include "app/src/app/create_app.hpp"
#include "app/src/app/updates/install.hpp"
#include "app/src/app/startup_probe.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/graphics/graphics_memory_store.hpp"
#include "app/src/graphics/graphics_plan.hpp"
#include "app/src/graphics/relaunch.hpp"
#include "app/src/i18n/language_choice.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/icon/icon.hpp"
#include "app/src/lib/arguments.hpp"
#include "app/src/lib/data_folder.hpp"
#include "app/src/lib/message_process.hpp"
#include "app/src/open_requests/single_instance.hpp"
#include "app/src/stored_state/stored_state.hpp"
#include "app/src/ui/runner.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/font_mapping/font_mapping.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace quorvane::app::lib {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view display_name = "Quorvane";

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The stored "language" preference of app.ron; follow the system on any failure.
std::uint8_t stored_language_preference(const std::optional<fs::path>& data_folder) {
    if (!data_folder) {
        return i18n::follow_system_language;
    }
    const auto bytes = ui::read_storage_file(*data_folder / stored_state::stored_state_file_name);
    if (!bytes) {
        return i18n::follow_system_language;
    }
    const auto map = stored_state::parse_stored_state_map(*bytes);
    if (!map) {
        return i18n::follow_system_language;
    }
    const auto it = map->find("language");
    return it == map->end() ? i18n::follow_system_language
                            : i18n::parse_language_preference(it->second);
}

// --help, --version and unknown options: answered on the terminal, no window.
int answer_on_terminal(const CommandLine& line) {
    const std::optional<fs::path> data_folder = app_data_dir(display_name);
    i18n::set_thread_language(i18n::choose_ui_language(stored_language_preference(data_folder)));
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fprintf(stdout, "%s\n", std::string(i18n::tr("cli-usage")).c_str());
        return 0;
    case CommandLine::Action::Version:
        std::fprintf(stdout, "Quorvane %s\n", QUORVANE_VERSION);
        return 0;
    case CommandLine::Action::UnknownOption:
    case CommandLine::Action::Run:
        break;
    }
    std::fprintf(
        stderr,
        "quorvane : %s\n%s\n",
        i18n::tr_args("cli-unknown-option", {{"option", line.unknown_option}}).c_str(),
        std::string(i18n::tr("cli-usage")).c_str());
    return 2;
}

app::EngineLoader start_engine_loading() {
    app::EngineLoader loader;
    loader.result = std::make_shared<
        std::optional<std::expected<core::engine::PdfEngine, core::error::CoreError>>>();
    auto thread = core::support::spawn_named("chargement de PDFium", [result = loader.result] {
        *result = core::engine::initialize_pdf_engine();
    });
    if (!thread) {
        throw std::runtime_error("impossible de créer le thread de chargement de PDFium");
    }
    loader.thread = std::move(*thread);
    return loader;
}

void start_listener(
    const std::shared_ptr<open_requests::OpenRequestQueue>& queue,
    open_requests::ListeningSocket socket) {
    auto shared_socket = std::make_shared<open_requests::ListeningSocket>(std::move(socket));
    auto thread = core::support::spawn_named("instance unique", [queue, shared_socket] {
        open_requests::serve_open_requests(queue, *shared_socket);
    });
    if (!thread) {
        core::support::logger("quorvane_app::single_instance")
            ->warn("écoute des lancements suivants impossible : {}", thread.error());
        return;
    }
    thread->detach();
}

// What the entry keeps for the exit.
struct ProgramRun {
    std::chrono::steady_clock::time_point start_instant{};
    std::vector<std::string> raw_arguments{};
    std::optional<fs::path> data_folder{};
    graphics::GraphicsStartup plan{};
    std::shared_ptr<graphics::GraphicsWatch> watch{};
    std::optional<graphics::RelaunchDocuments> received_documents{};
    std::shared_ptr<app::updates::PendingInstallSlot> pending_install{};
};

ui::NativeOptions
window_options(const std::optional<fs::path>& data_folder, const graphics::GraphicsStartup& plan) {
    ui::NativeOptions options;
    options.title = std::string(display_name);
    options.app_id = std::string(display_name);
    options.inner_size = {1200.0f, 850.0f};
    options.min_inner_size = {720.0f, 480.0f};
    if (data_folder) {
        options.storage = std::make_unique<ui::FileStorage>(
            ui::FileStorage::load(*data_folder / stored_state::stored_state_file_name));
    }
    options.graphics = graphics::backend_request(plan);
    icon::RgbaImage icon = icon::decode_window_icon();
    options.icon = ui::ColorImage{icon.width, icon.height, std::move(icon.rgba)};
    return options;
}

std::uint64_t now_us() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return since.count() < 0
               ? 0
               : static_cast<std::uint64_t>(
                     std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

// The documents a relaunched process passes on: the window's request, else
// what this process itself received; arguments only when neither exists.
void relaunch(
    const graphics::NextStep& step,
    const graphics::GraphicsOutcome& outcome,
    const ProgramRun& run,
    int& status) {
    auto log = core::support::logger("quorvane");
    std::optional<graphics::RelaunchDocuments> documents;
    if (outcome.request) {
        documents =
            graphics::RelaunchDocuments{outcome.request->documents, outcome.request->active};
    } else if (run.received_documents) {
        documents = run.received_documents;
    }
    std::optional<fs::path> documents_file;
    if (documents && !documents->documents.empty() && run.data_folder) {
        if (auto written = graphics::write_relaunch_documents(*run.data_folder, *documents)) {
            documents_file = *written;
        } else {
            log->error("documents de la relance non écrits : {}", written.error());
        }
    }
    log->info(
        "relance : moteur {} (motif {}), {} ms après le lancement de ce processus",
        ui::gfx::backend_word(step.state.backend),
        graphics::launch_reason_name(step.state.reason),
        std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - run.start_instant)
            .count());
    diagnostics::close_session_journal();
    const std::vector<std::string> arguments =
        documents ? std::vector<std::string>{} : run.raw_arguments;
    const auto child = graphics::relaunch_program(step.state, documents_file, arguments);
    core::engine::wait_for_engine_idle_at_exit();
    if (child) {
        core::support::logger("quorvane_app::graphics::relaunch")
            ->info(
                "relance sur le moteur {} (processus {})",
                ui::gfx::backend_word(step.state.backend),
                *child);
        status = 0;
        return;
    }
    graphics::show_final_startup_failure(
        {{step.state.backend, fmt::format("relance impossible : {}", child.error())}});
    status = 1;
}

// An update armed in the window is installed now that the window has gone:
// the installer waits for this process to end.
void start_armed_install(const ProgramRun& run) {
    std::optional<app::updates::PendingInstall> plan;
    if (run.pending_install) {
        const std::lock_guard guard(run.pending_install->mutex);
        plan = std::exchange(run.pending_install->plan, std::nullopt);
    }
    if (!plan) {
        return;
    }
    if (auto started = app::updates::run_pending_install(*plan); !started) {
        core::support::logger("quorvane_app::app::updates")
            ->error("installation de la mise à jour impossible à lancer : {}", started.error());
    }
}

// After the event loop: the graphics outcome decides between a normal end,
// a relaunch, the end of the chain and letting a fault go on.
int exit_after_window(
    const graphics::WindowRun& window, std::exception_ptr fault, const ProgramRun& run) {
    auto log = core::support::logger("quorvane");
    if (window.failed || window.faulted) {
        log->error(
            "fenêtre impossible à ouvrir ou perdue : {}",
            window.failed ? window.error_text : window.fault_message);
    }
    const graphics::GraphicsOutcome outcome =
        graphics::classify_graphics_outcome(*run.watch, window);
    graphics::write_pending_graphics_store(*run.watch, run.plan.memory_path);
    const graphics::NextStep step =
        graphics::next_graphics_step(outcome, run.plan.state, run.plan.order, now_us());
    switch (step.kind) {
    case graphics::NextStep::Kind::NormalEnd:
        core::engine::wait_for_engine_idle_at_exit();
        start_armed_install(run);
        diagnostics::close_session_journal();
        return 0;
    case graphics::NextStep::Kind::Relaunch: {
        int status = 0;
        relaunch(step, outcome, run, status);
        return status;
    }
    case graphics::NextStep::Kind::EndOfChain:
        core::engine::wait_for_engine_idle_at_exit();
        log->error("aucun moteur graphique n'a pu afficher la fenêtre");
        diagnostics::close_session_journal();
        graphics::show_final_startup_failure(step.failures);
        return 1;
    case graphics::NextStep::Kind::NoAction:
        break;
    }
    core::engine::wait_for_engine_idle_at_exit();
    diagnostics::close_session_journal();
    if (fault) {
        std::rethrow_exception(fault); // ends the process as the fault would have
    }
    return 0;
}

int run_window(int argc, char** argv, const std::chrono::steady_clock::time_point start_instant) {
    const CommandLine line = parse_command_line(argc, argv);
    if (line.action != CommandLine::Action::Run) {
        return answer_on_terminal(line);
    }
    // A later launch hands its documents to the running window and ends.
    const bool is_relaunch = environment("QUORVANE_RELANCE").has_value();
    auto single = open_requests::start_single_instance(
        line.documents, is_relaunch, open_requests::user_runtime_dir());
    if (std::holds_alternative<open_requests::HandedOver>(single)) {
        return 0;
    }

    ProgramRun run;
    run.start_instant = start_instant;
    run.raw_arguments = line.raw;
    run.data_folder = app_data_dir(display_name);
    const i18n::UiLanguage language =
        i18n::choose_ui_language(stored_language_preference(run.data_folder));
    i18n::set_thread_language(language);
    auto report_slot = diagnostics::init_logging(
        run.data_folder
            ? std::optional<fs::path>(*run.data_folder / diagnostics::diagnostic_folder_name)
            : std::nullopt,
        language);
    auto log = core::support::logger("quorvane");
    log->info("lancement de {} {}", display_name, QUORVANE_VERSION);
    app::log_startup_step(start_instant, "journal prêt");

    // Substitute fonts: the installed-font index file and the CJK packs folder.
    core::font_mapping::set_font_data_locations(run.data_folder);

    app::StartupHandOver hand_over;
    hand_over.start_instant = start_instant;
    hand_over.data_folder = run.data_folder;
    hand_over.report_slot = report_slot;
    if (run.data_folder) {
        hand_over.stored_state_notice =
            stored_state::recover_unreadable_stored_state(run.data_folder);
    }
    run.plan = graphics::decide_graphics_startup(run.data_folder, &environment);
    if (run.plan.relaunch_documents) {
        run.received_documents = graphics::read_relaunch_documents(*run.plan.relaunch_documents);
    }
    run.watch = std::make_shared<graphics::GraphicsWatch>();
    hand_over.graphics = run.plan;
    hand_over.watch = run.watch;
    hand_over.relaunch_documents = run.received_documents;
    hand_over.engine = start_engine_loading();
    run.pending_install = std::make_shared<app::updates::PendingInstallSlot>();
    hand_over.pending_install = run.pending_install;
    hand_over.queue = std::make_shared<open_requests::OpenRequestQueue>();
    if (!run.received_documents) {
        hand_over.queue->push_documents(line.documents);
    }
    if (auto* listening = std::get_if<open_requests::Listening>(&single)) {
        start_listener(hand_over.queue, std::move(listening->socket));
    }

    ui::NativeOptions options = window_options(run.data_folder, run.plan);
    app::log_startup_step(start_instant, "fenêtre demandée");
    auto shared_hand_over = std::make_shared<app::StartupHandOver>(std::move(hand_over));
    graphics::WindowRun window;
    std::exception_ptr fault;
    try {
        const auto result =
            ui::run_native(std::move(options), [shared_hand_over](ui::CreationContext& creation) {
                return app::create_app(std::move(*shared_hand_over), creation);
            });
        if (!result) {
            window.failed = true;
            window.error_text = result.error().text;
            window.failed_before_first_frame = result.error().before_first_frame;
        }
    } catch (const std::exception& e) {
        window.faulted = true;
        window.fault_message = e.what();
        fault = std::current_exception();
    } catch (...) {
        window.faulted = true;
        fault = std::current_exception();
    }
    // The loader may still run when the window never came up.
    if (shared_hand_over->engine.thread.joinable()) {
        shared_hand_over->engine.thread.join();
    }
    return exit_after_window(window, fault, run);
}

} // namespace

int run_program(int argc, char** argv) {
    if (const auto message = environment("QUORVANE_MESSAGE_GRAPHIQUE")) {
        show_message_process(*message);
        return 0;
    }
    return run_window(argc, argv, std::chrono::steady_clock::now());
}

} // namespace quorvane::app::lib
