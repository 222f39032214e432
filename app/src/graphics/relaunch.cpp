#include "app/src/graphics/relaunch.hpp"

#include "app/src/graphics/path_text.hpp"
#include "app/src/i18n/language_choice.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/lib/message_process.hpp"
#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

extern char** environ;

namespace quorvane::app::graphics {

namespace fs = std::filesystem;

namespace {

std::uint32_t saturating_increment(std::uint32_t value) {
    return value == std::numeric_limits<std::uint32_t>::max() ? value : value + 1;
}

bool already_tried(const std::vector<GraphicsBackend>& list, GraphicsBackend backend) {
    return std::find(list.begin(), list.end(), backend) != list.end();
}

// Adds this attempt's failure and picks the first untried candidate.
NextStep plan_next_graphics_attempt(
    RelaunchState state,
    const std::vector<GraphicsBackend>& order,
    std::string_view failure,
    std::optional<GraphicsBackend> adapter) {
    if (!already_tried(state.tried, state.backend)) {
        state.tried.push_back(state.backend);
    }
    if (adapter && *adapter != GraphicsBackend::Logiciel && !already_tried(state.tried, *adapter)) {
        state.tried.push_back(*adapter);
    }
    state.failures.emplace_back(state.backend, limit_failure_text(failure));
    const auto next = std::find_if(order.begin(), order.end(), [&](GraphicsBackend b) {
        return !already_tried(state.tried, b);
    });
    if (next == order.end() || state.generation > last_generation) {
        return NextStep{NextStep::Kind::EndOfChain, state, state.failures};
    }
    state.backend = *next;
    return NextStep{NextStep::Kind::Relaunch, state, {}};
}

std::optional<std::uint64_t> decimal(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line = line.substr(tab + 1);
    }
}

std::optional<fs::path> own_executable() {
    std::error_code ec;
    auto path = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return std::nullopt;
    }
    return path;
}

// This process's environment with `set` entries replaced or added and
// `removed` names taken out.
std::vector<std::string> child_environment(
    const std::vector<std::pair<std::string, std::string>>& set,
    const std::vector<std::string>& removed) {
    std::vector<std::string> out;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string name(text.substr(0, text.find('=')));
        const bool replaced =
            std::any_of(set.begin(), set.end(), [&](const auto& p) { return p.first == name; });
        if (!replaced && std::find(removed.begin(), removed.end(), name) == removed.end()) {
            out.emplace_back(text);
        }
    }
    for (const auto& [name, value] : set) {
        out.push_back(name + "=" + value);
    }
    return out;
}

std::expected<pid_t, std::string>
spawn_self(const std::vector<std::string>& arguments, std::vector<std::string> environment) {
    const auto executable = own_executable();
    if (!executable) {
        return std::unexpected(std::string("chemin du programme inconnu"));
    }
    std::vector<std::string> argv_text{executable->string()};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, executable->c_str(), nullptr, nullptr, argv.data(), envp.data());
    if (error != 0) {
        return std::unexpected(std::string(std::strerror(error)));
    }
    return pid;
}

} // namespace

GraphicsOutcome classify_graphics_outcome(GraphicsWatch& watch, const WindowRun& run) {
    GraphicsOutcome outcome;
    {
        const std::lock_guard guard(watch.relaunch_request_mutex);
        outcome.request = std::exchange(watch.relaunch_request, std::nullopt);
    }
    {
        const std::lock_guard guard(watch.adapter_mutex);
        if (watch.adapter) {
            outcome.adapter = watch.adapter->first;
        }
    }
    const bool first_frame = watch.first_frame_seen.load();
    if (const auto loss = device_loss_reason(watch)) {
        outcome.kind = first_frame ? OutcomeKind::Loss : OutcomeKind::StartupFailure;
        outcome.failure_text = *loss;
    } else if (outcome.request && outcome.request->restart_backends) {
        outcome.kind = OutcomeKind::Restart;
    } else if (run.failed) {
        outcome.failure_text = run.error_text;
        if (!run.failed_before_first_frame) {
            outcome.kind = OutcomeKind::Loss;
        } else if (run.error_text.find("EventLoopError") != std::string::npos) {
            outcome.kind = OutcomeKind::EventLoopFailure;
        } else {
            outcome.kind = OutcomeKind::StartupFailure;
        }
    } else if (run.faulted) {
        outcome.failure_text = run.fault_message;
        outcome.kind = !first_frame                             ? OutcomeKind::StartupFailure
                       : is_device_lost_text(run.fault_message) ? OutcomeKind::Loss
                                                                : OutcomeKind::UnrelatedFault;
    }
    return outcome;
}

NextStep next_graphics_step(
    const GraphicsOutcome& outcome,
    const RelaunchState& current,
    const std::vector<GraphicsBackend>& order,
    std::uint64_t now_us) {
    RelaunchState state = current;
    state.generation = saturating_increment(current.generation);
    switch (outcome.kind) {
    case OutcomeKind::Closed:
        return NextStep{NextStep::Kind::NormalEnd, current, {}};
    case OutcomeKind::UnrelatedFault:
        return NextStep{NextStep::Kind::NoAction, current, {}};
    case OutcomeKind::StartupFailure:
        state.reason = LaunchReason::StartupFailure;
        return plan_next_graphics_attempt(state, order, outcome.failure_text, outcome.adapter);
    case OutcomeKind::Loss:
        state.reason = LaunchReason::DeviceLost;
        if (current.losses == 0) {
            state.losses = 1;
            if (state.generation <= last_generation) {
                return NextStep{NextStep::Kind::Relaunch, state, {}};
            }
            return NextStep{NextStep::Kind::EndOfChain, state, state.failures};
        }
        state.losses = saturating_increment(current.losses);
        return plan_next_graphics_attempt(state, order, outcome.failure_text, outcome.adapter);
    case OutcomeKind::Restart: {
        RelaunchState fresh;
        fresh.launched_at = now_us;
        fresh.reason = LaunchReason::Restart;
        const auto& wanted = *outcome.request->restart_backends;
        fresh.backend = wanted.empty() ? GraphicsBackend::Auto : wanted.front();
        return NextStep{NextStep::Kind::Relaunch, fresh, {}};
    }
    case OutcomeKind::EventLoopFailure:
        state.failures.emplace_back(current.backend, limit_failure_text(outcome.failure_text));
        return NextStep{NextStep::Kind::EndOfChain, state, state.failures};
    }
    return NextStep{NextStep::Kind::NormalEnd, current, {}};
}

std::string limit_failure_text(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) {
        return {};
    }
    text = text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
    std::size_t at = 0;
    std::size_t characters = 0;
    while (at < text.size() && characters < failure_text_limit) {
        (void)core::support::next_code_point(text, at);
        ++characters;
    }
    if (at >= text.size()) {
        return std::string(text);
    }
    return std::string(text.substr(0, at)) + "…";
}

std::string format_relaunch_documents(const RelaunchDocuments& documents) {
    std::string text = fmt::format("quorvane-relance-1\nactif={}\n", documents.active);
    for (const auto& document : documents.documents) {
        if (document.kind == RelaunchDocument::Kind::File) {
            text +=
                fmt::format("fichier\t{}\t{}\n", document.number, encode_path_text(document.path));
        } else {
            text += fmt::format(
                "copie\t{}\t{}\t{}\n",
                document.number,
                encode_path_text(document.path),
                document.original_path ? encode_path_text(*document.original_path) : std::string());
        }
    }
    return text;
}

std::optional<RelaunchDocuments> parse_relaunch_documents(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    if (lines.empty() || lines.front() != "quorvane-relance-1") {
        return std::nullopt;
    }
    RelaunchDocuments out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].starts_with("actif=")) {
            out.active = static_cast<std::size_t>(decimal(lines[i].substr(6)).value_or(0));
            continue;
        }
        const auto fields = split_tabs(lines[i]);
        const bool file = fields.size() == 3 && fields[0] == "fichier";
        const bool copy = fields.size() == 4 && fields[0] == "copie";
        if (!file && !copy) {
            continue;
        }
        const auto number = decimal(fields[1]);
        const auto path = decode_native_hex_value(fields[2]);
        if (!number || !path) {
            continue;
        }
        RelaunchDocument document{
            .kind = file ? RelaunchDocument::Kind::File : RelaunchDocument::Kind::Copy,
            .path = *path,
            .original_path = std::nullopt,
            .number = *number};
        if (copy && !fields[3].empty()) {
            const auto original = decode_native_hex_value(fields[3]);
            if (!original) {
                continue;
            }
            document.original_path = *original;
        }
        out.documents.push_back(std::move(document));
    }
    return out;
}

std::expected<fs::path, std::string>
write_relaunch_documents(const fs::path& data_folder, const RelaunchDocuments& documents) {
    std::error_code ec;
    fs::create_directories(data_folder, ec);
    if (ec) {
        return std::unexpected(fmt::format("{} : {}", data_folder.string(), ec.message()));
    }
    const fs::path path = data_folder / fmt::format("relance-{}.txt", getpid());
    const std::string text = format_relaunch_documents(documents);
    if (auto written = core::atomic_write::write_file_atomically(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        !written) {
        return std::unexpected(fmt::format("{}", written.error()));
    }
    return path;
}

std::optional<RelaunchDocuments> read_relaunch_documents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool read = static_cast<bool>(in) || in.eof();
    in.close();
    std::error_code ec;
    fs::remove(path, ec);
    if (!read || !core::support::is_valid_utf8(text)) {
        return std::nullopt;
    }
    return parse_relaunch_documents(text);
}

std::expected<pid_t, std::string> relaunch_program(
    const RelaunchState& state,
    const std::optional<fs::path>& documents_file,
    const std::vector<std::string>& arguments) {
    std::vector<std::pair<std::string, std::string>> set{
        {"QUORVANE_RELANCE", format_relaunch_state(state)}};
    std::vector<std::string> removed;
    if (documents_file) {
        set.emplace_back("QUORVANE_RELANCE_DOCUMENTS", documents_file->string());
    } else {
        removed.emplace_back("QUORVANE_RELANCE_DOCUMENTS");
    }
    const std::string variable(ui::gfx::backend_variable);
    if (state.backend == GraphicsBackend::Auto || state.backend == GraphicsBackend::Logiciel) {
        removed.push_back(variable);
    } else {
        set.emplace_back(variable, std::string(ui::gfx::backend_word(state.backend)));
    }
    return spawn_self(arguments, child_environment(set, removed));
}

std::string final_startup_failure_message(const std::vector<Failure>& failures) {
    std::vector<std::string> names;
    for (const auto& failure : failures) {
        names.push_back(backend_display_name(failure.first));
    }
    std::string body = std::string(i18n::tr("startup-failure-text"));
    body += "\n\n";
    body += i18n::tr_args(
        "gpu-failure-tried", {{"backends", fmt::format("{}", fmt::join(names, ", "))}});
    if (!failures.empty()) {
        body += "\n";
        for (std::size_t i = 0; i < failures.size(); ++i) {
            body += fmt::format("\n{} : {}", names[i], failures[i].second);
        }
    }
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back()))) {
        body.pop_back();
    }
    return fmt::format("{}\n\n{}", i18n::tr("startup-failure-title"), body);
}

void show_final_startup_failure(const std::vector<Failure>& failures) {
    i18n::set_thread_language(i18n::choose_ui_language(i18n::follow_system_language));
    const std::string message = final_startup_failure_message(failures);
    auto started = spawn_self(
        {},
        child_environment(
            {{"QUORVANE_MESSAGE_GRAPHIQUE", message}},
            {"QUORVANE_RELANCE", "QUORVANE_RELANCE_DOCUMENTS"}));
    if (!started) {
        core::support::logger("quorvane_app::graphics::relaunch")
            ->warn("processus du message final impossible : {}", started.error());
        lib::show_message_process(message);
    }
}

} // namespace quorvane::app::graphics
