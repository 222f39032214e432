#include "app/src/app/file_dialogs/file_dialog_host.hpp"

#include "app/src/app/file_dialogs/fallback_dialog.hpp"
#include "app/src/app/file_dialogs/portal_dialog.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <cctype>

namespace quorvane::app::app::file_dialogs {

namespace fs = std::filesystem;

namespace {

using Folder = std::optional<fs::path>;

std::vector<std::string> joined(std::initializer_list<const std::vector<std::string>*> lists) {
    std::vector<std::string> out;
    for (const auto* list : lists) {
        out.insert(out.end(), list->begin(), list->end());
    }
    return out;
}

const std::vector<std::string>& pdf_only() {
    static const std::vector<std::string> list{"pdf"};
    return list;
}

DialogRequest request_of(
    DialogKind kind,
    std::string_view title,
    const Folder& folder,
    std::optional<std::string_view> name,
    std::vector<FileFilter> filters) {
    DialogRequest request{.kind = kind, .title = std::string(title), .filters = std::move(filters)};
    request.folder = folder;
    if (name) {
        request.name = std::string(*name);
    }
    return request;
}

std::optional<fs::path> first_of(std::vector<fs::path> chosen) {
    if (chosen.empty()) {
        return std::nullopt;
    }
    return std::move(chosen.front());
}

std::optional<fs::path> one(
    const FileDialogHost& host, DialogKind kind, std::string_view title, const Folder& folder,
    std::optional<std::string_view> name, std::vector<FileFilter> filters) {
    return first_of(run_dialog(host, request_of(kind, title, folder, name, std::move(filters))));
}

} // namespace

const std::vector<std::string>& office_extensions() {
    static const std::vector<std::string> list{
        "docx", "doc", "rtf", "odt", "xlsx", "xls", "ods", "csv", "pptx", "ppt", "odp"};
    return list;
}

const std::vector<std::string>& image_extensions() {
    static const std::vector<std::string> list{
        "png", "jpg", "jpeg", "jpe", "jfif", "tif", "tiff", "bmp", "dib", "gif", "webp"};
    return list;
}

const std::vector<std::string>& text_extensions() {
    static const std::vector<std::string> list{"md", "markdown", "txt", "text", "html", "htm", "xhtml"};
    return list;
}

std::vector<FileFilter> document_filters() {
    return {
        FileFilter{"PDF, Word, Excel, PowerPoint, OpenDocument", joined({&pdf_only(), &office_extensions()})},
        pdf_filter(),
        FileFilter{"Word, Excel, PowerPoint, OpenDocument, RTF, CSV", office_extensions()},
    };
}

FileFilter pdf_filter() {
    return FileFilter{"PDF", pdf_only()};
}

std::optional<std::string> file_name_extension(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    return std::string(file_name.substr(dot + 1));
}

FileFilter save_image_filter(std::string_view name) {
    std::string_view last = name;
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        last = name.substr(slash + 1);
    }
    std::optional<std::string> extension;
    if (last != "..") {
        extension = file_name_extension(last);
    }
    if (!extension || extension->empty()) {
        return FileFilter{"PNG", {"png"}};
    }
    std::string upper = *extension;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    });
    return FileFilter{upper, {*extension}};
}

std::vector<fs::path> run_dialog(const FileDialogHost& host, DialogRequest request) {
    request.parent = host.window_handle;
    if (request.folder && request.folder->empty()) {
        // The chooser then opens where it sees fit.
        request.folder.reset();
    }
    if (host.runner) {
        return host.runner(request);
    }
    if (auto chosen = run_portal_dialog(request)) {
        return std::move(*chosen);
    }
    if (auto chosen = run_fallback_dialog(request)) {
        return std::move(*chosen);
    }
    core::support::logger("quorvane_app::app")->warn("aucun sélecteur de fichiers disponible");
    return {};
}

void copy_host(const FileDialogHost& host, FileDialogHost& storage) {
    storage = host;
}

std::optional<fs::path> pick_document(const FileDialogHost& host, std::string_view title) {
    return one(host, DialogKind::One, title, std::nullopt, std::nullopt, document_filters());
}

std::optional<fs::path> pick_document_from(const FileDialogHost& host, std::string_view title, const Folder& folder) {
    return one(host, DialogKind::One, title, folder, std::nullopt, document_filters());
}

std::optional<fs::path> save_pdf(
    const FileDialogHost& host, std::string_view title, const Folder& folder, std::string_view name) {
    return one(host, DialogKind::Save, title, folder, name, {pdf_filter()});
}

std::optional<fs::path> pick_folder(const FileDialogHost& host, std::string_view title, const Folder& folder) {
    return one(host, DialogKind::Folder, title, folder, std::nullopt, {});
}

std::optional<fs::path> pick_png_or_jpeg(const FileDialogHost& host, std::string_view title) {
    return one(host, DialogKind::One, title, std::nullopt, std::nullopt, {{"PNG, JPEG", {"png", "jpg", "jpeg"}}});
}

std::optional<fs::path> pick_certificate(const FileDialogHost& host, std::string_view title) {
    return one(host, DialogKind::One, title, std::nullopt, std::nullopt, {{"PKCS#12 (.p12, .pfx)", {"p12", "pfx"}}});
}

std::optional<fs::path> pick_form_data(const FileDialogHost& host, std::string_view title, const Folder& folder) {
    return one(
        host, DialogKind::One, title, folder, std::nullopt,
        {{"FDF, XFDF, JSON, CSV", {"fdf", "xfdf", "json", "csv"}}});
}

std::optional<fs::path> save_form_data(
    const FileDialogHost& host, std::string_view title, const Folder& folder, std::string_view name) {
    return one(
        host, DialogKind::Save, title, folder, name,
        {{"FDF", {"fdf"}}, {"XFDF", {"xfdf"}}, {"JSON", {"json"}}, {"CSV", {"csv"}}});
}

std::vector<fs::path> pick_pdfs(const FileDialogHost& host, std::string_view title, const Folder& folder) {
    return run_dialog(host, request_of(DialogKind::Several, title, folder, std::nullopt, {pdf_filter()}));
}

std::vector<fs::path> pick_combine_sources(const FileDialogHost& host, std::string_view title, const Folder& folder) {
    FileFilter all{
        "PDF, PNG, JPEG, TIFF, BMP, GIF, WebP, Word, Excel, PowerPoint, OpenDocument",
        joined({&pdf_only(), &image_extensions(), &office_extensions()})};
    return run_dialog(host, request_of(DialogKind::Several, title, folder, std::nullopt, {std::move(all)}));
}

std::vector<fs::path> pick_convert_sources(const FileDialogHost& host, std::string_view title, const Folder& folder) {
    FileFilter all{
        "PDF, Word, Excel, PowerPoint, OpenDocument, Markdown, HTML, TXT, PNG, JPEG, TIFF, BMP, GIF, WebP",
        joined({&pdf_only(), &office_extensions(), &text_extensions(), &image_extensions()})};
    return run_dialog(host, request_of(DialogKind::Several, title, folder, std::nullopt, {std::move(all)}));
}

std::optional<fs::path> pick_any_file(const FileDialogHost& host, std::string_view title) {
    return one(host, DialogKind::One, title, std::nullopt, std::nullopt, {});
}

std::optional<fs::path> save_spreadsheet(
    const FileDialogHost& host, std::string_view title, const Folder& folder, std::string_view name) {
    return one(host, DialogKind::Save, title, folder, name, {{"Excel", {"xlsx"}}, {"CSV", {"csv"}}});
}

std::optional<fs::path> pick_image(const FileDialogHost& host, std::string_view title) {
    return one(
        host, DialogKind::One, title, std::nullopt, std::nullopt,
        {{"PNG, JPEG, WebP, GIF, TIFF, BMP", image_extensions()}});
}

std::optional<fs::path> save_image(
    const FileDialogHost& host, std::string_view title, const Folder& folder, std::string_view name) {
    return one(host, DialogKind::Save, title, folder, name, {save_image_filter(name)});
}

std::optional<fs::path> pick_stamp_source(const FileDialogHost& host, std::string_view title) {
    return one(
        host, DialogKind::One, title, std::nullopt, std::nullopt, {{"PNG, JPEG, PDF", {"png", "jpg", "jpeg", "pdf"}}});
}

std::optional<fs::path> pick_stamps_file(const FileDialogHost& host, std::string_view title) {
    return one(host, DialogKind::One, title, std::nullopt, std::nullopt, {{"quorvane-stamps", {"quorvane-stamps"}}});
}

std::optional<fs::path> save_stamps_file(const FileDialogHost& host, std::string_view title, std::string_view name) {
    return one(host, DialogKind::Save, title, std::nullopt, name, {{"quorvane-stamps", {"quorvane-stamps"}}});
}

std::vector<fs::path> pick_files(const FileDialogHost& host, std::string_view title, const Folder& folder) {
    return run_dialog(host, request_of(DialogKind::Several, title, folder, std::nullopt, {}));
}

std::optional<fs::path> save_file(
    const FileDialogHost& host, std::string_view title, const Folder& folder, std::string_view name) {
    return one(host, DialogKind::Save, title, folder, name, {});
}

} // namespace quorvane::app::app::file_dialogs
