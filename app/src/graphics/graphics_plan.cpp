#include "app/src/graphics/graphics_plan.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/i18n/unicode_text.hpp"
#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quorvane::app::graphics {

namespace fs = std::filesystem;

namespace {

constexpr GraphicsBackend fallback_order[] = {
    GraphicsBackend::Auto, GraphicsBackend::Gl, GraphicsBackend::Logiciel};

// Lines split at line feeds, one carriage return before each removed.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        const bool last = end == std::string_view::npos;
        if (last) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        if (!last && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

template <class T>
std::optional<T> parse_unsigned(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    T value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<LaunchReason> parse_reason(std::string_view word) {
    for (const LaunchReason r :
         {LaunchReason::Launch,
          LaunchReason::StartupFailure,
          LaunchReason::DeviceLost,
          LaunchReason::Restart}) {
        if (launch_reason_word(r) == word) {
            return r;
        }
    }
    return std::nullopt;
}

std::string escape_message(std::string_view message) {
    std::string out;
    for (const char c : message) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

std::string unescape_message(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

std::uint64_t now_us() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    return us < 0 ? 0 : static_cast<std::uint64_t>(us);
}

bool contains(const std::vector<GraphicsBackend>& list, GraphicsBackend b) {
    return std::find(list.begin(), list.end(), b) != list.end();
}

} // namespace

std::string_view launch_reason_word(LaunchReason reason) {
    switch (reason) {
    case LaunchReason::Launch:
        return "lancement";
    case LaunchReason::StartupFailure:
        return "demarrage";
    case LaunchReason::DeviceLost:
        return "perte";
    case LaunchReason::Restart:
        return "redemarrage";
    }
    return "lancement";
}

std::string_view launch_reason_name(LaunchReason reason) {
    switch (reason) {
    case LaunchReason::Launch:
        return "Launch";
    case LaunchReason::StartupFailure:
        return "StartupFailure";
    case LaunchReason::DeviceLost:
        return "DeviceLost";
    case LaunchReason::Restart:
        return "Restart";
    }
    return "Launch";
}

std::string backend_display_name(GraphicsBackend backend) {
    switch (backend) {
    case GraphicsBackend::Auto:
        return std::string(i18n::tr("gpu-backend-auto"));
    case GraphicsBackend::Dx12:
        return "Direct3D 12";
    case GraphicsBackend::Metal:
        return "Metal";
    case GraphicsBackend::Vulkan:
        return "Vulkan";
    case GraphicsBackend::Gl:
        return "OpenGL";
    case GraphicsBackend::Logiciel:
        return std::string(i18n::tr("gpu-backend-software"));
    }
    return "OpenGL";
}

bool offered_on_this_platform(GraphicsBackend backend) {
    return backend == GraphicsBackend::Auto || backend == GraphicsBackend::Vulkan ||
           backend == GraphicsBackend::Gl || backend == GraphicsBackend::Logiciel;
}

GraphicsChoice parse_graphics_memory(std::string_view text) {
    GraphicsChoice choice;
    for (const std::string_view line : split_lines(text)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = i18n::trim_unicode_space(line.substr(0, equals));
        const auto word =
            ui::gfx::parse_backend_word(i18n::trim_unicode_space(line.substr(equals + 1)));
        if (!word) {
            continue;
        }
        if (key == "choix") {
            choice.choice = *word;
        } else if (key == "retenu" && *word != GraphicsBackend::Auto) {
            choice.retained = *word;
        }
    }
    return choice;
}

std::string format_graphics_memory(const GraphicsChoice& choice) {
    std::string text = fmt::format("choix={}\n", ui::gfx::backend_word(choice.choice));
    if (choice.retained) {
        text += fmt::format("retenu={}\n", ui::gfx::backend_word(*choice.retained));
    }
    return text;
}

GraphicsChoice read_graphics_memory(const std::optional<fs::path>& data_folder) {
    if (!data_folder) {
        return {};
    }
    std::ifstream in(*data_folder / graphics_memory_file_name, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string text;
    char chunk[4096];
    // A small file: a sane bound keeps a stray huge file from being read whole.
    while (in && text.size() < 65536) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad() || !i18n::is_valid_utf8(text)) {
        return {};
    }
    return parse_graphics_memory(text);
}

std::expected<void, core::error::CoreError>
write_graphics_memory(const GraphicsChoice& choice, const fs::path& path) {
    if (path.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            return std::unexpected(core::error::CoreError{core::error::FileAccess{
                path.parent_path().string(), core::error::os_error_from_errno(ec.value())}});
        }
    }
    const std::string text = format_graphics_memory(choice);
    return core::atomic_write::write_file_atomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<GraphicsBackend> plan_backend_order(
    GraphicsBackend choice,
    std::optional<GraphicsBackend> retained,
    std::optional<GraphicsBackend> override_backend) {
    if (override_backend && !offered_on_this_platform(*override_backend)) {
        override_backend.reset();
    }
    std::optional<GraphicsBackend> chosen;
    if (choice != GraphicsBackend::Auto && offered_on_this_platform(choice)) {
        chosen = choice;
    }
    if (retained && !offered_on_this_platform(*retained)) {
        retained.reset();
    }
    const GraphicsBackend first =
        override_backend.value_or(chosen.value_or(retained.value_or(GraphicsBackend::Auto)));
    std::vector<GraphicsBackend> order{first};
    for (const GraphicsBackend b : fallback_order) {
        if (b != first) {
            order.push_back(b);
        }
    }
    return order;
}

std::string format_relaunch_state(const RelaunchState& state) {
    std::string tried;
    for (const GraphicsBackend b : state.tried) {
        tried += (tried.empty() ? "" : ",") + std::string(ui::gfx::backend_word(b));
    }
    std::string text = fmt::format(
        "version=1\nmoteur={}\nessayes={}\npertes={}\ngeneration={}\nlance={}\nmotif={}\n",
        ui::gfx::backend_word(state.backend),
        tried,
        state.losses,
        state.generation,
        state.launched_at,
        launch_reason_word(state.reason));
    for (const auto& [backend, message] : state.failures) {
        text +=
            fmt::format("echec={}\t{}\n", ui::gfx::backend_word(backend), escape_message(message));
    }
    return text;
}

std::optional<RelaunchState> parse_relaunch_state(std::string_view text, std::uint64_t now) {
    RelaunchState state;
    state.reason = LaunchReason::StartupFailure;
    state.launched_at = now;
    bool version = false;
    bool backend = false;
    bool generation = false;
    for (const std::string_view line : split_lines(text)) {
        if (line.empty()) {
            continue; // the line feed that ends the text
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "version") {
            if (value != "1") {
                return std::nullopt;
            }
            version = true;
        } else if (key == "moteur") {
            const auto word = ui::gfx::parse_backend_word(value);
            if (!word) {
                return std::nullopt;
            }
            state.backend = *word;
            backend = true;
        } else if (key == "essayes") {
            std::size_t at = 0;
            while (at <= value.size()) {
                std::size_t end = value.find(',', at);
                if (end == std::string_view::npos) {
                    end = value.size();
                }
                const std::string_view piece = value.substr(at, end - at);
                if (!piece.empty()) {
                    const auto word = ui::gfx::parse_backend_word(piece);
                    if (!word) {
                        return std::nullopt;
                    }
                    state.tried.push_back(*word);
                }
                at = end + 1;
            }
        } else if (key == "pertes" || key == "generation") {
            const auto number = parse_unsigned<std::uint32_t>(value);
            if (!number) {
                return std::nullopt;
            }
            (key == "pertes" ? state.losses : state.generation) = *number;
            generation = generation || key == "generation";
        } else if (key == "lance") {
            const auto number = parse_unsigned<std::uint64_t>(value);
            if (!number) {
                return std::nullopt;
            }
            state.launched_at = *number;
        } else if (key == "motif") {
            const auto reason = parse_reason(value);
            if (!reason) {
                return std::nullopt;
            }
            state.reason = *reason;
        } else if (key == "echec") {
            const std::size_t tab = value.find('\t');
            if (tab == std::string_view::npos) {
                return std::nullopt;
            }
            const auto word = ui::gfx::parse_backend_word(value.substr(0, tab));
            if (!word) {
                return std::nullopt;
            }
            state.failures.emplace_back(*word, unescape_message(value.substr(tab + 1)));
        }
    }
    if (!version || !backend || !generation) {
        return std::nullopt;
    }
    return state;
}

GpuSimulation parse_gpu_simulation(std::string_view text) {
    GpuSimulation simulation;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view item = text.substr(at, end - at);
        at = end + 1;
        const std::size_t colon = item.find(':');
        const auto word = ui::gfx::parse_backend_word(item.substr(0, colon));
        if (!word) {
            continue;
        }
        if (colon == std::string_view::npos) {
            simulation.fail_on.push_back(*word);
        } else if (item.substr(colon + 1) == "perte") {
            simulation.lose_on.push_back(*word);
        }
    }
    return simulation;
}

GraphicsStartup
decide_graphics_startup(const std::optional<fs::path>& data_folder, EnvironmentLookup environment) {
    const auto started = std::chrono::steady_clock::now();
    GraphicsStartup startup;
    startup.memory = read_graphics_memory(data_folder);
    if (data_folder) {
        startup.memory_path = *data_folder / graphics_memory_file_name;
    }
    const auto relaunch = environment("QUORVANE_RELANCE");
    const bool is_relaunch = relaunch && i18n::is_valid_utf8(*relaunch);
    if (!is_relaunch) {
        if (auto variable = environment(std::string(ui::gfx::backend_variable).c_str());
            variable && i18n::is_valid_utf8(*variable)) {
            startup.override_backend = ui::gfx::parse_backend_word(*variable);
        }
    }
    startup.order = plan_backend_order(
        startup.memory.choice, startup.memory.retained, startup.override_backend);
    const std::uint64_t now = now_us();
    if (is_relaunch) {
        auto state = parse_relaunch_state(*relaunch, now);
        if (!state) {
            // A broken hand-over must not start a chain of relaunches.
            state = RelaunchState{};
            state->launched_at = now;
            state->generation = 8;
            state->reason = LaunchReason::StartupFailure;
            state->backend = GraphicsBackend::Auto;
        }
        startup.state = std::move(*state);
    } else {
        startup.state.launched_at = now;
        startup.state.backend = startup.order.front();
    }
    if (auto simulation = environment("QUORVANE_GPU_SIMULATION");
        simulation && i18n::is_valid_utf8(*simulation)) {
        startup.simulation = parse_gpu_simulation(*simulation);
    }
    startup.relaunch_documents = environment("QUORVANE_RELANCE_DOCUMENTS");
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
    core::support::logger("quorvane")
        ->info(
            "moteur graphique demandé : {} (essai {}, réglages lus en {} µs)",
            ui::gfx::backend_word(startup.state.backend),
            static_cast<std::uint64_t>(startup.state.generation) + 1,
            micros);
    return startup;
}

ui::gfx::BackendRequest backend_request(const GraphicsStartup& startup) {
    return ui::gfx::BackendRequest{
        startup.state.backend, contains(startup.simulation.fail_on, startup.state.backend)};
}

} // namespace quorvane::app::graphics
