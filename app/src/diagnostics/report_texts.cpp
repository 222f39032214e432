#include "app/src/diagnostics/report_texts.hpp"

#include "app/src/i18n/translate.hpp"
#include "core/src/support/utc_time.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <array>
#include <fstream>
#include <utility>

namespace quorvane::app::diagnostics {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 15> action_messages{{
    {"ouvrir", "report-action-open"},
    {"nouveau document", "report-action-new"},
    {"fermer l'onglet", "report-action-close-tab"},
    {"quitter", "report-action-quit"},
    {"document ouvert", "report-action-opened"},
    {"ouverture impossible", "report-action-open-failed"},
    {"document enregistré", "report-action-saved"},
    {"enregistrement impossible", "report-action-save-failed"},
    {"enregistrement suspendu : fichier changé sur le disque", "report-action-save-suspended"},
    {"relance du moteur graphique", "report-action-graphics-restart"},
    {"recherche de mise à jour", "report-action-update-check"},
    {"téléchargement de la mise à jour", "report-action-update-download"},
    {"mise à jour à la fermeture", "report-action-update-on-close"},
    {"retour à la version précédente à la fermeture", "report-action-rollback-on-close"},
    {"conversion bureautique", "report-action-office-conversion"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> action_prefixes{{
    {"commande ", "report-action-command"},
    {"mode ", "report-action-mode"},
    {"outil cherché ", "report-action-tool-searched"},
}};

std::string translated_action(std::string_view action) {
    for (const auto& [text, id] : action_messages) {
        if (action == text) {
            return std::string(i18n::tr(id));
        }
    }
    for (const auto& [prefix, id] : action_prefixes) {
        if (action.starts_with(prefix)) {
            return i18n::tr_args(id, {{"name", std::string(action.substr(prefix.size()))}});
        }
    }
    return std::string(action);
}

std::string strip_quotes(std::string_view value) {
    while (!value.empty() && value.front() == '"') {
        value.remove_prefix(1);
    }
    while (!value.empty() && value.back() == '"') {
        value.remove_suffix(1);
    }
    return std::string(value);
}

} // namespace

std::string system_text(const std::filesystem::path& os_release) {
    std::string text = "linux x86_64";
    std::ifstream in(os_release, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (line.starts_with("PRETTY_NAME=")) {
            text += " (" + strip_quotes(std::string_view(line).substr(12)) + ")";
            break;
        }
    }
    return text;
}

std::string utc_date_time_text(std::chrono::system_clock::time_point time) {
    return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", core::support::utc_calendar(time));
}

void system_description_text(
    std::string& out,
    std::string_view title,
    std::string_view session_id,
    std::chrono::system_clock::time_point start_time,
    const std::filesystem::path& os_release) {
    out += title;
    out += '\n';
    out += i18n::tr_args(
        "report-application", {{"name", fmt::format("Quorvane {}", QUORVANE_VERSION)}});
    out += '\n';
    out += i18n::tr_args("report-system", {{"system", system_text(os_release)}});
    out += '\n';
    out += i18n::tr_args(
        "report-session",
        {{"session", std::string(session_id)}, {"date", utc_date_time_text(start_time)}});
    out += '\n';
}

void report_actions_text(std::string& out, std::span<const std::string> actions) {
    out += '\n';
    out += i18n::tr("report-actions");
    out += '\n';
    if (actions.empty()) {
        out += "  ";
        out += i18n::tr("report-no-action");
        out += '\n';
        return;
    }
    for (const std::string& entry : actions) {
        const auto separator = entry.find(" s ");
        out += "  ";
        if (separator == std::string::npos) {
            out += entry;
        } else {
            out += std::string_view(entry).substr(0, separator + 3);
            out += translated_action(std::string_view(entry).substr(separator + 3));
        }
        out += '\n';
    }
}

} // namespace quorvane::app::diagnostics
