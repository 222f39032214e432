// The error of the rendering-engine binding layer: either a refusal that the
// engine itself reported through its last-error code, or a failure of the
// binding layer (library not loadable, entry point missing, bad argument).
#pragma once

#include <cstdint>
#include <string>

namespace quorvane::core::error {

// The engine's last-error codes; any other value read from the engine is
// taken as Unknown.
enum class PdfiumErrorCode : std::uint8_t {
    Unknown = 1,
    FileError = 2,
    FormatError = 3,
    PasswordError = 4,
    SecurityError = 5,
    PageError = 6,
};

struct EngineError {
    enum class Kind : std::uint8_t { Pdfium, Binding };

    Kind kind = Kind::Binding;
    PdfiumErrorCode code = PdfiumErrorCode::Unknown; // meaningful for Kind::Pdfium
    std::string what{};                              // meaningful for Kind::Binding

    friend bool operator==(const EngineError&, const EngineError&) = default;
};

// The engine error for a raw last-error value (values outside 1..6 read as
// Unknown).
EngineError engine_error_from_code(unsigned long raw);

EngineError binding_error(std::string what);

// "FormatError" for a refusal reported by the engine, the failure's own text
// for the binding layer.
std::string engine_error_text(const EngineError& error);

} // namespace quorvane::core::error
