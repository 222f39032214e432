#include "app/src/viewer/open_failure_text.hpp"

#include "app/src/i18n/translate.hpp"

#include <system_error>

namespace quorvane::app::viewer {

namespace {

using i18n::tr_args;

std::string file_failure(const std::string& file, const DocumentFileError& e) {
    switch (e.problem) {
    case FileProblem::Missing:
        return tr_args("open-file-missing", {{"file", file}});
    case FileProblem::Folder:
        return tr_args("open-file-folder", {{"file", file}});
    case FileProblem::NotRegular:
        return tr_args("open-file-special", {{"file", file}});
    case FileProblem::TooLarge:
        return tr_args("open-file-too-large", {{"file", file}});
    case FileProblem::Unreadable:
        break;
    }
    return tr_args(
        "open-file-unreadable",
        {{"file", file}, {"reason", std::system_category().message(e.system_error)}});
}

std::string engine_failure(const std::string& file, const core::error::CoreError& e) {
    if (const auto* missing = std::get_if<core::error::PdfiumNotFound>(&e.value)) {
        return tr_args("open-engine-missing", {{"places", missing->places}});
    }
    const auto* engine = e.get_if<core::error::EngineFailure>();
    const bool engine_format = engine != nullptr &&
                               engine->error.kind == core::error::EngineError::Kind::Pdfium &&
                               engine->error.code == core::error::PdfiumErrorCode::FormatError;
    if (e.is<core::error::NotPdf>() || e.is<core::error::TruncatedPdf>() || engine_format) {
        return tr_args("open-not-pdf", {{"file", file}});
    }
    if (e.is<core::error::PasswordRequired>()) {
        return tr_args("open-password", {{"file", file}});
    }
    return tr_args("open-engine-failure", {{"file", file}, {"reason", core::error::to_string(e)}});
}

} // namespace

std::string open_failure_text(const std::filesystem::path& path, const FirstPageError& error) {
    const std::string file = path.filename().empty() ? path.string() : path.filename().string();
    if (const auto* e = std::get_if<DocumentFileError>(&error.cause)) {
        return file_failure(path.string(), *e);
    }
    if (const auto* e = std::get_if<core::error::CoreError>(&error.cause)) {
        return engine_failure(file, *e);
    }
    return tr_args("open-no-page", {{"file", file}});
}

} // namespace quorvane::app::viewer
