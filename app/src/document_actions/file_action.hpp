// A request about documents as files: open one (a given path, or asked for),
// create a new one, close the active tab, quit. A plain value, copied freely;
// it also waits inside a tab (after its file job, in its queue of deferred
// actions) and inside the question about unsaved changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::document_actions {

struct FileAction {
    enum class Kind : std::uint8_t { Open, NewDocument, CloseTab, Quit };
    Kind kind = Kind::Open;
    std::optional<std::string> path{}; // Open: none asks for one through the open dialog
    friend bool operator==(const FileAction&, const FileAction&) = default;
};

// The name the session journal gives the action ("action : {name}").
[[nodiscard]] constexpr std::string_view file_action_journal_name(FileAction::Kind kind) {
    switch (kind) {
    case FileAction::Kind::Open:
        return "ouvrir";
    case FileAction::Kind::NewDocument:
        return "nouveau document";
    case FileAction::Kind::CloseTab:
        return "fermer l'onglet";
    case FileAction::Kind::Quit:
        return "quitter";
    }
    return "";
}

} // namespace quorvane::app::document_actions
