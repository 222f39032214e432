// The one error value of the document engine. Every fallible engine
// operation returns its result or a CoreError; nothing is thrown across the
// engine's interface. Each variant has a fixed French text (fmt_core_error);
// the application maps the variant's tag (its index, 0 to 38, an order that
// must not change) to a translated cause and copies the carried values into it.
#pragma once

#include "core/src/error/engine_error.hpp"
#include "core/src/error/os_error.hpp"
#include "core/src/error/pdf_date_time.hpp"
#include "core/src/error/problems.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorvane::core::error {

struct PdfiumNotFound {
    std::string places{}; // the directories tried, joined with ", "
};
struct NotPdf {
    FileKind kind = FileKind::Other;
};
struct TruncatedPdf {
    std::uint64_t recoverable_pages = 0;
};
struct FileAccess {
    std::string path{}; // as the caller gave it
    OsError error{};
};
struct PasswordRequired {};
struct OfficeConversion {
    OfficeError error{};
};
struct PageOutOfRange {
    std::uint64_t page = 0;
    std::uint64_t page_count = 0;
};
struct InvalidPageSize {
    float width = 0; // points
    float height = 0;
};
struct InvalidParameter {
    std::string text{};
};
struct NoSavePath {};
struct EngineFailure {
    EngineError error{};
};
struct DamagedStructure {
    std::string text{};
};
struct FieldNotFound {
    std::string field{};
};
struct FieldReadOnly {
    std::string field{};
};
struct FieldTooLong {
    std::string field{};
    std::uint64_t max_length = 0;
};
struct FieldValueInvalid {
    std::string field{};
    std::string text{};
};
struct FieldValueRejected {
    std::string field{};
    FieldValueProblem problem{};
};
struct FieldDesign {
    FieldDesignProblem problem{};
};
struct DynamicXfaForm {};
struct OwnerPasswordRequired {};
struct PrintingUnavailable {};
struct PrintingForbidden {};
struct PrintingFailed {
    std::string text{};
};
struct TextNotEditable {
    std::string text{};
};
struct TextBlockChanged {};
struct FontUnavailable {
    std::string font{};
    FontProblem problem{};
};
struct ImageNotEditable {
    std::string text{};
};
struct ImageFile {
    ImageFileProblem problem{};
};
struct Interrupted {
    std::string text{};
};
struct Cancelled {};
struct OcrFailed {
    std::string text{};
};
struct UnsupportedFile {
    std::string path{};
    std::string text{};
};
struct ConversionRefused {
    std::string text{};
};
struct SigningFailed {
    std::string text{};
};
struct TimestampFailed {
    TimestampFailure failure{};
};
struct CertificateRevoked {
    PdfDateTime revoked_since{};
    RevocationSource source = RevocationSource::Crl;
};
struct SignatureLocked {};
struct VisibleSignatureLocked {};
// A save whose new bytes did not read back as the document: the file was left
// as it was.
struct UnsafeWrite {
    std::string text{};
};

using CoreErrorValue = std::variant<
    PdfiumNotFound,        // 0
    NotPdf,                // 1
    TruncatedPdf,          // 2
    FileAccess,            // 3
    PasswordRequired,      // 4
    OfficeConversion,      // 5
    PageOutOfRange,        // 6
    InvalidPageSize,       // 7
    InvalidParameter,      // 8
    NoSavePath,            // 9
    EngineFailure,         // 10
    DamagedStructure,      // 11
    FieldNotFound,         // 12
    FieldReadOnly,         // 13
    FieldTooLong,          // 14
    FieldValueInvalid,     // 15
    FieldValueRejected,    // 16
    FieldDesign,           // 17
    DynamicXfaForm,        // 18
    OwnerPasswordRequired, // 19
    PrintingUnavailable,   // 20
    PrintingForbidden,     // 21
    PrintingFailed,        // 22
    TextNotEditable,       // 23
    TextBlockChanged,      // 24
    FontUnavailable,       // 25
    ImageNotEditable,      // 26
    ImageFile,             // 27
    Interrupted,           // 28
    Cancelled,             // 29
    OcrFailed,             // 30
    UnsupportedFile,       // 31
    ConversionRefused,     // 32
    SigningFailed,         // 33
    TimestampFailed,       // 34
    CertificateRevoked,    // 35
    SignatureLocked,       // 36
    VisibleSignatureLocked, // 37
    UnsafeWrite             // 38
    >;

// The copies, moves and destruction of the 39-way variant are compiled once,
// in core_error.cpp: inline, every file returning a CoreError instantiated
// and optimised them again.
struct CoreError {
    CoreErrorValue value{};

    CoreError() = default;
    // From one of the alternatives, as `CoreError{NotPdf{kind}}`.
    template <class Alternative>
        requires(!std::is_same_v<std::remove_cvref_t<Alternative>, CoreError> &&
                 std::is_constructible_v<CoreErrorValue, Alternative &&>)
    CoreError(Alternative&& error) // NOLINT(google-explicit-constructor)
        : value(std::forward<Alternative>(error)) {}
    CoreError(const CoreError& other);
    CoreError(CoreError&& other) noexcept;
    CoreError& operator=(const CoreError& other);
    CoreError& operator=(CoreError&& other) noexcept;
    ~CoreError();

    // The variant's tag, 0 to 38.
    [[nodiscard]] std::uint8_t tag() const { return static_cast<std::uint8_t>(value.index()); }

    template <class T>
    [[nodiscard]] const T* get_if() const {
        return std::get_if<T>(&value);
    }
    template <class T>
    [[nodiscard]] bool is() const {
        return std::holds_alternative<T>(value);
    }
};

// Appends the error's French text to `out`.
void fmt_core_error(const CoreError& error, fmt::memory_buffer& out);

// The error's French text.
std::string to_string(const CoreError& error);

CoreError core_error_damaged_structure(std::string text);

} // namespace quorvane::core::error

template <>
struct fmt::formatter<quorvane::core::error::CoreError> : fmt::formatter<fmt::string_view> {
    template <class FormatContext>
    auto format(const quorvane::core::error::CoreError& error, FormatContext& ctx) const {
        fmt::memory_buffer text;
        quorvane::core::error::fmt_core_error(error, text);
        return fmt::formatter<fmt::string_view>::format(
            fmt::string_view(text.data(), text.size()), ctx);
    }
};
