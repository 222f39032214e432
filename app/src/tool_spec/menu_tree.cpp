#include "app/src/tool_spec/menu_tree.hpp"

#include "app/src/catalogue/command_shortcut.hpp"

#include "app/src/annotate/slug.hpp"
#include "app/src/app/app_state.hpp"

#include <fmt/format.h>

#include <array>

namespace quorvane::app::tool_spec {

namespace {

using catalogue::AnnotateToolKind;
using catalogue::CatalogCommand;
using catalogue::CatalogKind;
using catalogue::FileToolKind;
using catalogue::FormToolKind;
using catalogue::ObjectAlignment;
using catalogue::ObjectCommand;
using catalogue::PageToolKind;
using catalogue::PointerKind;
using document_actions::AppCommand;
using document_actions::AppCommandOp;
using Op = AppCommandOp;
using ui::Key;
using ui::KeyboardShortcut;
using ui::Modifiers;

using Shortcut = std::optional<KeyboardShortcut>;

constexpr Modifiers ctrl_mods = Modifiers::with_ctrl();
constexpr Modifiers ctrl_shift_mods{.ctrl = true, .shift = true, .command = true};
constexpr Modifiers ctrl_alt_mods{.alt = true, .ctrl = true, .command = true};
// The physical Control key, not the platform's command modifier.
constexpr Modifiers control_mods{.ctrl = true};
constexpr Modifiers control_shift_mods{.ctrl = true, .shift = true};

Shortcut ctrl(Key k) {
    return KeyboardShortcut{ctrl_mods, k};
}
Shortcut ctrl_shift(Key k) {
    return KeyboardShortcut{ctrl_shift_mods, k};
}
Shortcut plain(Key k) {
    return KeyboardShortcut{Modifiers::none(), k};
}
Shortcut with(Modifiers m, Key k) {
    return KeyboardShortcut{m, k};
}
constexpr Shortcut none{};

MenuId msg(std::string_view id) {
    return MenuId{MenuId::Tag::Message, id, 0};
}

MenuItem entry(std::string_view label, AppCommand command, Shortcut shortcut, char32_t icon = 0) {
    MenuItem item;
    item.kind = MenuItem::Kind::Command;
    item.label = msg(label);
    item.command = command;
    item.icon = icon;
    item.shortcut = shortcut;
    return item;
}

MenuItem app_entry(std::string_view label, Op op, Shortcut shortcut, char32_t icon = 0) {
    return entry(label, document_actions::app_command(op), shortcut, icon);
}

// A catalogue-command entry: its shortcut is the command's own.
MenuItem catalog_entry(std::string_view label, CatalogCommand command, char32_t icon = 0) {
    return entry(label, document_actions::catalog_app_command(command), catalogue::command_shortcut(command), icon);
}

MenuItem separator() {
    return MenuItem{};
}

MenuItem dynamic(MenuItem::Kind kind) {
    MenuItem item;
    item.kind = kind;
    return item;
}

MenuItem platform(std::uint8_t which) {
    MenuItem item;
    item.kind = MenuItem::Kind::PlatformEntry;
    item.platform_entry = which;
    return item;
}

MenuItem submenu(std::string_view label, char32_t icon, std::vector<MenuItem> entries) {
    MenuItem item;
    item.kind = MenuItem::Kind::Submenu;
    item.label = msg(label);
    item.icon = icon;
    item.entries = std::move(entries);
    return item;
}

CatalogCommand cc(CatalogKind kind, std::uint8_t argument = 0) {
    return catalogue::command(kind, argument);
}
template <class Payload>
CatalogCommand cc(CatalogKind kind, Payload payload) {
    return catalogue::command(kind, static_cast<std::uint8_t>(payload));
}

MenuBarMenu file_menu(bool mac) {
    std::vector<MenuItem> e{
        app_entry("menu-new", Op::NewDocument, ctrl(Key::N), U'\uE34A'),
        app_entry("menu-open", Op::Open, ctrl(Key::O), U'\uE256'),
        dynamic(MenuItem::Kind::RecentFiles),
        app_entry("tabs-new", Op::NewTab, ctrl(Key::T), U'\uE3D4'),
        separator(),
        catalog_entry("menu-combine", cc(CatalogKind::Combine), U'\uED3E'),
        catalog_entry("menu-compare", cc(CatalogKind::Compare), U'\uE27C'),
        separator(),
        app_entry("menu-save", Op::Save, ctrl(Key::S), U'\uE248'),
        app_entry("menu-save-as", Op::SaveAs, ctrl_shift(Key::S)),
        app_entry("menu-save-copy", Op::SaveCopy, none),
        separator(),
        catalog_entry("menu-convert-document", cc(CatalogKind::File, FileToolKind::Convert), U'\uE0A0'),
        catalog_entry("menu-convert-files", cc(CatalogKind::Convert), U'\uE710'),
        separator(),
        catalog_entry("menu-print", cc(CatalogKind::File, FileToolKind::Print), U'\uE3DC'),
        separator(),
        catalog_entry("menu-properties", cc(CatalogKind::File, FileToolKind::Document), U'\uE2C8'),
        separator(),
        app_entry("tabs-close", Op::CloseTab, ctrl(Key::W)),
    };
    if (!mac) {
        e.push_back(app_entry("menu-quit", Op::Quit, none));
    }
    return MenuBarMenu{std::move(e), msg("menu-file"), 1};
}

MenuItem objects_submenu() {
    using catalogue::objects_command;
    using catalogue::DistributeAxis;
    using catalogue::SameSizeKind;
    return submenu(
        "menu-objects",
        U'\uE69A',
        {
            catalog_entry("objects-align-left", objects_command(ObjectCommand::Align, ObjectAlignment::Left), U'\uE50E'),
            catalog_entry("objects-align-center", objects_command(ObjectCommand::Align, ObjectAlignment::Center), U'\uE50A'),
            catalog_entry("objects-align-right", objects_command(ObjectCommand::Align, ObjectAlignment::Right), U'\uE510'),
            catalog_entry("objects-align-top", objects_command(ObjectCommand::Align, ObjectAlignment::Top), U'\uE512'),
            catalog_entry("objects-align-middle", objects_command(ObjectCommand::Align, ObjectAlignment::Middle), U'\uE50C'),
            catalog_entry("objects-align-bottom", objects_command(ObjectCommand::Align, ObjectAlignment::Bottom), U'\uE506'),
            catalog_entry("objects-distribute-horizontal", objects_command(ObjectCommand::Distribute, DistributeAxis::Horizontal), U'\uE546'),
            catalog_entry("objects-distribute-vertical", objects_command(ObjectCommand::Distribute, DistributeAxis::Vertical), U'\uE5A2'),
            separator(),
            catalog_entry("objects-same-width", objects_command(ObjectCommand::SameSize, SameSizeKind::Width), U'\uEB06'),
            catalog_entry("objects-same-height", objects_command(ObjectCommand::SameSize, SameSizeKind::Height), U'\uEB04'),
            catalog_entry("objects-same-size", objects_command(ObjectCommand::SameSize, SameSizeKind::Both), U'\uE0A6'),
            separator(),
            catalog_entry("objects-front", objects_command(ObjectCommand::Front), U'\uEAF6'),
            catalog_entry("objects-back", objects_command(ObjectCommand::Back), U'\uEAF8'),
            separator(),
            catalog_entry("objects-split", objects_command(ObjectCommand::Split), U'\uED3C'),
            catalog_entry("objects-merge", objects_command(ObjectCommand::Merge), U'\uE87E'),
        });
}

MenuBarMenu edit_menu(bool mac) {
    std::vector<MenuItem> e{
        app_entry("menu-undo", Op::Undo, ctrl(Key::Z), U'\uE08A'),
        app_entry("menu-redo", Op::Redo, mac ? ctrl_shift(Key::Z) : ctrl(Key::Y), U'\uE08C'),
        separator(),
        app_entry("menu-cut", Op::Cut, mac ? none : ctrl(Key::X), U'\uEAE0'),
        catalog_entry("menu-copy", cc(CatalogKind::Copy), U'\uE1CA'),
        app_entry("menu-paste", Op::Paste, mac ? none : ctrl(Key::V), U'\uE196'),
        app_entry("menu-duplicate", Op::Duplicate, ctrl(Key::D), U'\uE1CC'),
        app_entry("menu-delete", Op::Delete, plain(Key::Delete), U'\uE4A6'),
        separator(),
        app_entry("menu-select-all", Op::SelectAll, ctrl(Key::A), U'\uE746'),
        app_entry("menu-deselect", Op::Deselect, plain(Key::Escape)),
        app_entry("menu-select-page-text", Op::SelectPageText, none, U'\uEC96'),
        separator(),
        app_entry("menu-find", Op::Find, ctrl(Key::F), U'\uE30C'),
        app_entry("menu-find-next", Op::FindNext, plain(Key::F3)),
        app_entry("menu-find-previous", Op::FindPrevious, with(Modifiers::with_shift(), Key::F3)),
        separator(),
        objects_submenu(),
    };
    if (!mac) {
        e.push_back(separator());
        e.push_back(app_entry("menu-preferences", Op::ShowPreferences, ctrl(Key::Comma), U'\uE272'));
    }
    return MenuBarMenu{std::move(e), msg("menu-edit"), 1};
}

MenuItem tagged(MenuId::Tag tag, std::uint8_t value, AppCommand command, Shortcut shortcut) {
    MenuItem item = entry("", command, shortcut);
    item.label = MenuId{tag, {}, value};
    return item;
}

MenuItem mode_submenu() {
    using app::AppMode;
    constexpr std::array<AppMode, 6> modes{
        AppMode::Read, AppMode::Annotate, AppMode::Form, AppMode::Edit, AppMode::Organize, AppMode::Protect};
    std::vector<MenuItem> e;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const auto mode = static_cast<std::uint8_t>(modes[i]);
        const auto digit = static_cast<Key>(static_cast<int>(Key::Num1) + static_cast<int>(i));
        e.push_back(tagged(
            MenuId::Tag::Mode, mode, document_actions::app_command(Op::SwitchMode, mode), ctrl_shift(digit)));
    }
    return submenu("menu-mode", U'\uE0F8', std::move(e));
}

MenuItem panels_submenu() {
    using catalogue::SidePanelKind;
    auto with_panel = [](std::string_view label, SidePanelKind panel) {
        return entry(
            label, document_actions::app_command(Op::ToggleSidePanel, static_cast<std::uint8_t>(panel)), none);
    };
    return submenu(
        "menu-panels",
        U'\uEC24',
        {
            with_panel("sidebar-thumbnails", SidePanelKind::Thumbnails),
            with_panel("sidebar-bookmarks", SidePanelKind::Bookmarks),
            with_panel("sidebar-comments", SidePanelKind::Comments),
            with_panel("sidebar-attachments", SidePanelKind::Attachments),
            with_panel("sidebar-results", SidePanelKind::SearchResults),
            with_panel("sidebar-signatures", SidePanelKind::Signatures),
            separator(),
            with_panel("sidebar-layers", SidePanelKind::Layers),
            with_panel("sidebar-tags", SidePanelKind::Accessibility),
        });
}

MenuItem go_to_submenu(bool mac) {
    return submenu(
        "menu-go-to",
        U'\uEADE',
        {
            app_entry("menu-go-to-page", Op::GoToPage, ctrl(Key::G)),
            separator(),
            app_entry("menu-previous-page", Op::PreviousPage, plain(Key::PageUp), U'\uE13C'),
            app_entry("menu-next-page", Op::NextPage, plain(Key::PageDown), U'\uE136'),
            app_entry("menu-first-page", Op::FirstPage, plain(Key::Home)),
            app_entry("menu-last-page", Op::LastPage, plain(Key::End)),
            separator(),
            app_entry(
                "menu-back",
                Op::Back,
                mac ? ctrl(Key::OpenBracket) : with(Modifiers::with_alt(), Key::ArrowLeft),
                U'\uE058'),
            app_entry(
                "menu-forward",
                Op::Forward,
                mac ? ctrl(Key::CloseBracket) : with(Modifiers::with_alt(), Key::ArrowRight),
                U'\uE06C'),
        });
}

MenuItem ui_scale_submenu() {
    std::vector<MenuItem> e{
        entry("menu-ui-scale-up", document_actions::app_command(Op::StepUiScale, 1), with(ctrl_alt_mods, Key::Equals)),
        entry("menu-ui-scale-down", document_actions::app_command(Op::StepUiScale, 0), with(ctrl_alt_mods, Key::Minus)),
        separator(),
    };
    for (std::uint8_t step = 0; step < 5; ++step) {
        e.push_back(tagged(MenuId::Tag::ScaleStep, step, document_actions::app_command(Op::SetUiScale, step), none));
    }
    return submenu("menu-ui-scale", U'\uED6E', std::move(e));
}

MenuItem theme_submenu() {
    return submenu(
        "menu-theme",
        U'\uE18C',
        {
            entry("theme-system", document_actions::app_command(Op::SetTheme, 0), none),
            entry("theme-light", document_actions::app_command(Op::SetTheme, 1), none),
            entry("theme-dark", document_actions::app_command(Op::SetTheme, 2), none),
        });
}

MenuItem language_submenu() {
    std::vector<MenuItem> e{entry(
        "language-system",
        document_actions::app_command(Op::SetLanguage, document_actions::system_language_choice),
        none)};
    for (std::uint8_t language = 0; language < 5; ++language) {
        e.push_back(tagged(
            MenuId::Tag::Language, language, document_actions::app_command(Op::SetLanguage, language), none));
    }
    return submenu("menu-language", U'\uE4A2', std::move(e));
}

MenuBarMenu view_menu(bool mac) {
    std::vector<MenuItem> e{
        mode_submenu(),
        panels_submenu(),
        app_entry("inspector-name-properties", Op::ToggleInspector, none),
        separator(),
        catalog_entry("menu-zoom-in", cc(CatalogKind::ZoomIn), U'\uE310'),
        catalog_entry("menu-zoom-out", cc(CatalogKind::ZoomOut), U'\uE30E'),
        catalog_entry("menu-fit-page", cc(CatalogKind::FitPage)),
        catalog_entry("menu-actual-size", cc(CatalogKind::ActualSize)),
        catalog_entry("menu-fit-width", cc(CatalogKind::FitWidth)),
        separator(),
        catalog_entry("view-continuous", cc(CatalogKind::View, 0)),
        catalog_entry("view-single", cc(CatalogKind::View, 1)),
        catalog_entry("view-two", cc(CatalogKind::View, 2)),
        separator(),
        catalog_entry("menu-rotate-view-right", cc(CatalogKind::RotateView, 1), U'\uEDF2'),
        catalog_entry("menu-rotate-view-left", cc(CatalogKind::RotateView, 0), U'\uE014'),
        catalog_entry("menu-reset-view-rotation", cc(CatalogKind::ResetViewRotation)),
        separator(),
        go_to_submenu(mac),
        app_entry("menu-fullscreen", Op::ToggleFullscreen, mac ? with(Modifiers{.ctrl = true, .mac_cmd = true}, Key::F) : plain(Key::F11)),
        app_entry("menu-reading-mode", Op::ToggleReadingMode, ctrl_shift(Key::H)),
        separator(),
        catalog_entry("menu-highlight-fields", cc(CatalogKind::ToggleFieldHighlight)),
        catalog_entry("menu-field-names", cc(CatalogKind::ToggleFieldNames)),
        separator(),
        ui_scale_submenu(),
        theme_submenu(),
        language_submenu(),
    };
    return MenuBarMenu{std::move(e), msg("menu-view"), 1};
}

// The Annotate or Protect tools of the tool bars, less the pointers, text
// editing and the selection tool (and, for annotations, redaction).
std::vector<MenuItem> tool_list_entries(std::size_t list, bool without_redact) {
    std::vector<MenuItem> e;
    for (const ModeTool& tool : mode_tool_lists()[list]) {
        const CatalogKind kind = catalogue::kind_of(tool.command);
        const bool skipped =
            kind == CatalogKind::Pointer || kind == CatalogKind::EditText ||
            tool.command == catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Select) ||
            (without_redact && tool.command == catalogue::command(CatalogKind::Annotate, AnnotateToolKind::Redact));
        if (!skipped) {
            e.push_back(catalog_entry(tool.label, tool.command, tool.icon));
        }
    }
    return e;
}

MenuBarMenu tools_menu() {
    std::vector<MenuItem> protect_entries = tool_list_entries(mode_list_protect, false);
    protect_entries.push_back(entry("menu-redact-apply", document_actions::catalog_app_command(cc(CatalogKind::RedactApply)), none));
    std::vector<MenuItem> e{
        app_entry("menu-find-tool", Op::OpenToolFinder, ctrl(Key::K), U'\uE1C8'),
        separator(),
        submenu("mode-annotate", U'\uEBC6', tool_list_entries(mode_list_annotate, true)),
        submenu(
            "menu-form",
            U'\uEADC',
            {
                catalog_entry("menu-sign", cc(CatalogKind::File, FileToolKind::Sign), U'\uEBAC'),
                separator(),
                catalog_entry("menu-previous-field", cc(CatalogKind::PreviousField), U'\uE066'),
                catalog_entry("menu-next-field", cc(CatalogKind::NextField), U'\uE05C'),
                separator(),
                catalog_entry("menu-reset-form", cc(CatalogKind::ResetForm), U'\uE096'),
                catalog_entry("menu-form-clear", cc(CatalogKind::Form, FormToolKind::Clear), U'\uE0AE'),
                separator(),
                catalog_entry("menu-form-export", cc(CatalogKind::Form, FormToolKind::Export), U'\uE20C'),
                catalog_entry("menu-form-import", cc(CatalogKind::Form, FormToolKind::Import), U'\uE4C0'),
                separator(),
                catalog_entry("menu-form-flatten", cc(CatalogKind::Form, FormToolKind::Flatten), U'\uE468'),
            }),
        submenu(
            "mode-edit",
            U'\uE6EE',
            {
                catalog_entry("tool-edit-text", cc(CatalogKind::EditText), U'\uE1DC'),
                catalog_entry("menu-write-text", cc(CatalogKind::AddText), U'\uE7D8'),
                catalog_entry("menu-insert-image", cc(CatalogKind::InsertImage), U'\uE2CC'),
                catalog_entry("menu-links", cc(CatalogKind::File, FileToolKind::Links), U'\uE2E2'),
                catalog_entry("menu-find-replace", cc(CatalogKind::FindReplace), U'\uE83C'),
                separator(),
                catalog_entry("menu-form-design", cc(CatalogKind::Form, FormToolKind::Design), U'\uE69C'),
                catalog_entry("menu-form-recognize", cc(CatalogKind::Form, FormToolKind::Recognize), U'\uE6B6'),
                catalog_entry("menu-form-regenerate", cc(CatalogKind::Form, FormToolKind::Regenerate), U'\uE094'),
                catalog_entry("menu-form-merge", cc(CatalogKind::Form, FormToolKind::Merge), U'\uE476'),
            }),
        submenu(
            "menu-pages",
            U'\uE464',
            {
                catalog_entry("menu-rotate-right", cc(CatalogKind::RotateRight), U'\uE036'),
                catalog_entry("menu-rotate-left", cc(CatalogKind::RotateLeft), U'\uE038'),
                separator(),
                app_entry("menu-move-up", Op::MoveUp, none, U'\uE08E'),
                app_entry("menu-move-down", Op::MoveDown, none, U'\uE03E'),
                separator(),
                catalog_entry("menu-insert-blank", cc(CatalogKind::InsertBlank), U'\uE236'),
                catalog_entry("menu-insert-pdf", cc(CatalogKind::InsertPdf), U'\uE702'),
                separator(),
                catalog_entry("menu-crop", cc(CatalogKind::PageTool, PageToolKind::Crop), U'\uE1D4'),
                catalog_entry("menu-extract", cc(CatalogKind::PageTool, PageToolKind::Extract), U'\uEAF0'),
                separator(),
                catalog_entry("menu-decorate", cc(CatalogKind::File, FileToolKind::Decorate), U'\uE6D6'),
                catalog_entry("menu-page-labels", cc(CatalogKind::File, FileToolKind::PageLabels), U'\uE2F6'),
            }),
        submenu("mode-protect", U'\uE40A', std::move(protect_entries)),
        separator(),
        catalog_entry("menu-add-bookmark", cc(CatalogKind::AddBookmark), U'\uE0EA'),
        separator(),
        catalog_entry("menu-reduce", cc(CatalogKind::File, FileToolKind::Reduce), U'\uE09A'),
        catalog_entry("menu-export-images", cc(CatalogKind::File, FileToolKind::Export), U'\uE836'),
        catalog_entry("menu-ocr", cc(CatalogKind::File, FileToolKind::Ocr), U'\uEBB6'),
        separator(),
        catalog_entry("sign-certified", cc(CatalogKind::SignCertified), U'\uE606'),
        catalog_entry("menu-flatten-annotations", cc(CatalogKind::FlattenAnnotations), U'\uE468'),
        catalog_entry("menu-accessibility", cc(CatalogKind::File, FileToolKind::Accessibility), U'\uECFE'),
    };
    return MenuBarMenu{std::move(e), msg("menu-tools"), 1};
}

MenuBarMenu window_menu(bool mac) {
    std::vector<MenuItem> e;
    if (mac) {
        e.push_back(platform(4));
        e.push_back(platform(5));
        e.push_back(separator());
    }
    e.push_back(app_entry("menu-notifications", Op::ShowNotifications, none, U'\uE0CE'));
    e.push_back(separator());
    e.push_back(app_entry("menu-next-tab", Op::NextTab, with(control_mods, Key::Tab)));
    e.push_back(app_entry("menu-previous-tab", Op::PreviousTab, with(control_shift_mods, Key::Tab)));
    e.push_back(separator());
    e.push_back(dynamic(MenuItem::Kind::OpenDocuments));
    if (mac) {
        e.push_back(separator());
        e.push_back(platform(6));
    }
    return MenuBarMenu{std::move(e), msg("menu-window"), static_cast<std::uint8_t>(mac ? 2 : 1)};
}

MenuItem about_entry(char32_t icon) {
    MenuItem item = app_entry("menu-about", Op::ShowAbout, none, icon);
    item.label.tag = MenuId::Tag::MessageWithApp;
    return item;
}

MenuBarMenu help_menu(bool mac) {
    std::vector<MenuItem> e{
        app_entry("menu-help-page", Op::ShowHelpPage, plain(Key::F1), U'\uE3E8'),
        app_entry("menu-guide", Op::StartGuide, none, U'\uE89C'),
        separator(),
        app_entry("menu-shortcuts", Op::ShowShortcuts, none, U'\uE2D8'),
        app_entry("menu-website", Op::OpenWebsite, none, U'\uE288'),
        app_entry("menu-report-problem", Op::ReportProblem, none, U'\uE244'),
        app_entry("menu-whats-new", Op::ShowWhatsNew, none, U'\uE6A2'),
    };
    if (!mac) {
        e.push_back(separator());
        e.push_back(about_entry(U'\uE2CE'));
    }
    return MenuBarMenu{std::move(e), msg("menu-help"), 3};
}

MenuBarMenu application_menu() {
    MenuItem quit = app_entry("menu-quit-app", Op::Quit, ctrl(Key::Q));
    quit.label.tag = MenuId::Tag::MessageWithApp;
    std::vector<MenuItem> e{
        about_entry(0),
        separator(),
        app_entry("menu-preferences", Op::ShowPreferences, ctrl(Key::Comma)),
        separator(),
        platform(0),
        separator(),
        platform(1),
        platform(2),
        platform(3),
        separator(),
        quit,
    };
    return MenuBarMenu{std::move(e), MenuId{MenuId::Tag::AppMenu, {}, 0}, 0};
}

void collect_into(std::span<const MenuItem> items, std::vector<const MenuItem*>& out) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command) {
            out.push_back(&item);
        } else if (item.kind == MenuItem::Kind::Submenu) {
            collect_into(item.entries, out);
        }
    }
}

std::vector<CatalogCommand> build_menu_catalog_commands() {
    std::vector<CatalogCommand> commands;
    for (const MenuBarMenu& menu : menu_bar()) {
        for (const MenuItem* item : collect_leaf_items(menu.entries)) {
            switch (item->command.op) {
            case Op::Catalog:
                commands.push_back(item->command.catalog);
                break;
            case Op::Duplicate:
                commands.push_back(cc(CatalogKind::Duplicate));
                break;
            case Op::Delete:
                commands.push_back(cc(CatalogKind::Delete));
                break;
            default:
                break;
            }
        }
    }
    return commands;
}

} // namespace

std::vector<MenuBarMenu> build_menu_bar(bool mac) {
    std::vector<MenuBarMenu> menus;
    if (mac) {
        menus.push_back(application_menu());
    }
    menus.push_back(file_menu(mac));
    menus.push_back(edit_menu(mac));
    menus.push_back(view_menu(mac));
    menus.push_back(tools_menu());
    menus.push_back(window_menu(mac));
    menus.push_back(help_menu(mac));
    return menus;
}

const std::vector<MenuBarMenu>& menu_bar() {
    static const std::vector<MenuBarMenu> menus = build_menu_bar(false);
    return menus;
}

const std::vector<MenuBarMenu>& menu_bar_mac() {
    static const std::vector<MenuBarMenu> menus = build_menu_bar(true);
    return menus;
}

std::vector<const MenuItem*> collect_leaf_items(std::span<const MenuItem> items) {
    std::vector<const MenuItem*> out;
    collect_into(items, out);
    return out;
}

const std::vector<catalogue::CatalogCommand>& menu_catalog_commands() {
    static const std::vector<CatalogCommand> commands = build_menu_catalog_commands();
    return commands;
}

std::string menu_automation_id(const MenuId& id) {
    static constexpr std::array<std::string_view, 6> tasks{"read", "edit", "comment", "pages", "fill-sign", "protect"};
    static constexpr std::array<std::string_view, 5> languages{"fr", "en", "de", "es", "it"};
    switch (id.tag) {
    case MenuId::Tag::Message:
    case MenuId::Tag::MessageWithApp: {
        std::string_view text = id.id;
        if (text.size() >= 5 && text.starts_with("menu-")) {
            text.remove_prefix(5);
        }
        return "menu." + annotate::kebab_case_slug(text);
    }
    case MenuId::Tag::Mode:
        return fmt::format("task.{}", id.value < tasks.size() ? tasks[id.value] : "read");
    case MenuId::Tag::Language:
        return fmt::format("menu.language-{}", id.value < languages.size() ? languages[id.value] : "en");
    case MenuId::Tag::AppMenu:
        return "menu.app";
    case MenuId::Tag::ScaleStep:
        return fmt::format("menu.ui-scale-{}", 100 + 25 * id.value);
    }
    return "menu";
}

ToolTable build_tool_table(bool mac) {
    return ToolTable{tool_table(), mac ? &menu_bar_mac() : &menu_bar()};
}

} // namespace quorvane::app::tool_spec
