#include "core/src/error/engine_error.hpp"

#include <utility>

namespace quorvane::core::error {

EngineError engine_error_from_code(unsigned long raw) {
    PdfiumErrorCode code = PdfiumErrorCode::Unknown;
    if (raw >= 1 && raw <= 6) {
        code = static_cast<PdfiumErrorCode>(raw);
    }
    return EngineError{.kind = EngineError::Kind::Pdfium, .code = code};
}

EngineError binding_error(std::string what) {
    return EngineError{.kind = EngineError::Kind::Binding, .what = std::move(what)};
}

std::string engine_error_text(const EngineError& error) {
    if (error.kind == EngineError::Kind::Binding) {
        return error.what;
    }
    switch (error.code) {
    case PdfiumErrorCode::Unknown:
        return "Unknown";
    case PdfiumErrorCode::FileError:
        return "FileError";
    case PdfiumErrorCode::FormatError:
        return "FormatError";
    case PdfiumErrorCode::PasswordError:
        return "PasswordError";
    case PdfiumErrorCode::SecurityError:
        return "SecurityError";
    case PdfiumErrorCode::PageError:
        return "PageError";
    }
    return "Unknown";
}

} // namespace quorvane::core::error
