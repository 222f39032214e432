#include "app/src/viewer/document_file_operations.hpp"

#include "core/src/document/open.hpp"
#include "core/src/document/save.hpp"

#include <cerrno>

namespace quorvane::app::viewer {

core::error::CoreError file_access_error(const std::string& path, const DocumentFileError& error) {
    int code = EIO;
    switch (error.problem) {
    case FileProblem::Missing:
        code = ENOENT;
        break;
    case FileProblem::Folder:
        code = EISDIR;
        break;
    case FileProblem::NotRegular:
        code = ENODEV;
        break;
    case FileProblem::TooLarge:
        code = EFBIG;
        break;
    case FileProblem::Unreadable:
        code = error.system_error != 0 ? error.system_error : EIO;
        break;
    }
    return core::error::CoreError{
        core::error::FileAccess{.path = path, .error = core::error::os_error_from_errno(code)}};
}

std::expected<core::document::OpenDocument, core::error::CoreError> read_document_bytes(
    const core::engine::PdfEngine& engine,
    const std::string& path,
    const std::optional<std::string>& password) {
    auto bytes = read_document_file(std::filesystem::path(path));
    if (!bytes) {
        return std::unexpected(file_access_error(path, bytes.error()));
    }
    auto document = core::document::open_document_with_engine(engine, std::move(*bytes), password);
    if (!document) {
        return std::unexpected(std::move(document.error()));
    }
    document->file_path = path;
    document->display_name.reset();
    return std::move(*document);
}

std::expected<void, core::error::CoreError>
save_document_copy(const core::document::OpenDocument& document, const std::filesystem::path& path) {
    const auto request = core::document::document_save_request(document);
    auto saved = core::document::save_document_atomically(request, path);
    if (!saved) {
        return std::unexpected(std::move(saved.error()));
    }
    return {};
}

} // namespace quorvane::app::viewer
