// The one way the program shows a file dialog. Each operation of the host
// builds one kind of dialog (one file, several files, a folder, a save
// target) with the caller's title, start folder and suggested name, adds the
// fixed filters of its kind and blocks until the user answers. The desktop's
// file chooser is asked through the XDG desktop portal, and a dialog program
// (zenity, else kdialog) when no portal answers. A host may carry its own
// runner in place of the desktop (tests answer dialogs that way).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::app::file_dialogs {

// A named list of file-name extensions, written without the leading dot.
struct FileFilter {
    std::string name{};
    std::vector<std::string> extensions{};
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

enum class DialogKind : std::uint8_t { One, Several, Folder, Save };

// Everything a dialog shows, as the operation built it.
struct DialogRequest {
    DialogKind kind = DialogKind::One;
    // The main window as "x11:<hex id>", when the dialog is attached to it.
    std::optional<std::string> parent{};
    std::string title{};
    std::optional<std::filesystem::path> folder{};
    std::optional<std::string> name{};
    // In order; the first is in force when the dialog opens.
    std::vector<FileFilter> filters{};
};

// What the user chose: no path when cancelled.
using DialogRunner = std::function<std::vector<std::filesystem::path>(const DialogRequest&)>;

struct FileDialogHost {
    // The main window's handle; none when the window system gives none.
    std::optional<std::string> window_handle{};
    // Shows the dialogs in place of the desktop's chooser when set.
    DialogRunner runner{};
};

// The extension lists the filters are made of.
const std::vector<std::string>& office_extensions();
const std::vector<std::string>& image_extensions();
const std::vector<std::string>& text_extensions();

// The three filters of documents the program opens: PDF with office
// formats, PDF alone, office formats alone.
std::vector<FileFilter> document_filters();
FileFilter pdf_filter();

// The filter offered when saving an image under `name`: named after its
// extension in upper case ("PNG" for png when it has none).
FileFilter save_image_filter(std::string_view name);

// The extension of a file name: the text after its last dot, unless that
// dot is the name's first character; it may be empty ("report.").
std::optional<std::string> file_name_extension(std::string_view file_name);

// Shows `request` through the host's runner, else the desktop's chooser.
std::vector<std::filesystem::path> run_dialog(const FileDialogHost& host, DialogRequest request);

// The operations, one kind of dialog each.
void copy_host(const FileDialogHost& host, FileDialogHost& storage);
std::optional<std::filesystem::path> pick_document(const FileDialogHost& host, std::string_view title);
std::optional<std::filesystem::path> pick_document_from(
    const FileDialogHost& host, std::string_view title, const std::optional<std::filesystem::path>& folder);
std::optional<std::filesystem::path> save_pdf(
    const FileDialogHost& host,
    std::string_view title,
    const std::optional<std::filesystem::path>& folder,
    std::string_view name);
std::optional<std::filesystem::path> pick_folder(
    const FileDialogHost& host, std::string_view title, const std::optional<std::filesystem::path>& folder);
std::optional<std::filesystem::path> pick_png_or_jpeg(const FileDialogHost& host, std::string_view title);
std::optional<std::filesystem::path> pick_certificate(const FileDialogHost& host, std::string_view title);
std::optional<std::filesystem::path> pick_form_data(
    const FileDialogHost& host, std::string_view title, const std::optional<std::filesystem::path>& folder);
std::optional<std::filesystem::path> save_form_data(
    const FileDialogHost& host,
    std::string_view title,
    const std::optional<std::filesystem::path>& folder,
    std::string_view name);
std::vector<std::filesystem::path> pick_pdfs(
    const FileDialogHost& host, std::string_view title, const std::optional<std::filesystem::path>& folder);
std::vector<std::filesystem::path> pick_combine_sources(
    const FileDialogHost& host, std::string_view title, const std::optional<std::filesystem::path>& folder);
std::vector<std::filesystem::path> pick_convert_sources(
    const FileDialogHost& host, std::string_view title, const std::optional<std::filesystem::path>& folder);
std::optional<std::filesystem::path> pick_any_file(const FileDialogHost& host, std::string_view title);
std::optional<std::filesystem::path> save_spreadsheet(
    const FileDialogHost& host,
    std::string_view title,
    const std::optional<std::filesystem::path>& folder,
    std::string_view name);
std::optional<std::filesystem::path> pick_image(const FileDialogHost& host, std::string_view title);
std::optional<std::filesystem::path> save_image(
    const FileDialogHost& host,
    std::string_view title,
    const std::optional<std::filesystem::path>& folder,
    std::string_view name);
std::optional<std::filesystem::path> pick_stamp_source(const FileDialogHost& host, std::string_view title);
std::optional<std::filesystem::path> pick_stamps_file(const FileDialogHost& host, std::string_view title);
std::optional<std::filesystem::path> save_stamps_file(
    const FileDialogHost& host, std::string_view title, std::string_view name);
std::vector<std::filesystem::path> pick_files(
    const FileDialogHost& host, std::string_view title, const std::optional<std::filesystem::path>& folder);
std::optional<std::filesystem::path> save_file(
    const FileDialogHost& host,
    std::string_view title,
    const std::optional<std::filesystem::path>& folder,
    std::string_view name);

} // namespace quorvane::app::app::file_dialogs
