// The values that some engine errors carry to say what exactly went wrong.
// They are made by the modules that find the failure (office conversion,
// form fields, fonts, images, signing); their texts are written here, since
// the engine error's text embeds them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::error {

// What bytes that are not a PDF look like. Written by its name.
enum class FileKind : std::uint8_t { Image, Text, Other };

// Which revocation service said that a certificate is revoked. Written by its name.
enum class RevocationSource : std::uint8_t { Crl, Ocsp };

struct OfficeError {
    enum class Kind : std::uint8_t {
        NoOfficeApplication, // "aucune application bureautique installée (...)"
        PasswordProtected,
        Damaged,           // text
        UnsupportedFormat, // text
        Timeout,           // seconds
        LaunchFailed,      // program, text
        ConversionFailed,  // text
    };
    Kind kind = Kind::NoOfficeApplication;
    std::string text{};
    std::uint64_t seconds = 0;
    std::string program{};

    friend bool operator==(const OfficeError&, const OfficeError&) = default;
};

struct FieldValueProblem {
    enum class Kind : std::uint8_t {
        NumberExpected,
        SingleDecimalSeparator,
        DateFormat,    // format: the expected date format
        SpecialFormat, // special_kind: 0 zip, 1 zip+4, 2 phone, 3 social security
        FormatMask,    // format: the expected mask
        Range,         // minimum, maximum
        Text,          // text, written unchanged
        RejectedByForm,
        QuestionCancelled,
    };
    Kind kind = Kind::NumberExpected;
    std::string format{};
    std::uint8_t special_kind = 0;
    std::optional<double> minimum{};
    std::optional<double> maximum{};
    std::string text{};

    friend bool operator==(const FieldValueProblem&, const FieldValueProblem&) = default;
};

struct FieldDesignProblem {
    enum class Kind : std::uint8_t {
        EmptyName,
        DuplicateName,            // name
        ParentCannotHoldChildren, // name, parent
        CombNeedsMaxLength,
        OptionWithoutValue,
        DuplicateOptionValue, // value
        DefaultNotAnOption,   // value
        SeveralDefaultsForSingleChoice,
        DefaultNotAState,    // value, states
        DefaultNotADate,     // value, format
        DefaultNotANumber,   // value
        MinimumAboveMaximum, // minimum, maximum (as texts)
        NoCalculationFields,
        CalculationCitesItself, // name
    };
    Kind kind = Kind::EmptyName;
    std::string name{};
    std::string parent{};
    std::string value{};
    std::vector<std::string> states{};
    std::string format{};
    std::string minimum{};
    std::string maximum{};

    friend bool operator==(const FieldDesignProblem&, const FieldDesignProblem&) = default;
};

struct FontProblem {
    enum class Kind : std::uint8_t {
        EmbeddingForbidden,
        BitmapOnly,
        UnsupportedFormat,
        NotLoaded,
        Unavailable, // text
    };
    Kind kind = Kind::Unavailable;
    std::string text{};

    friend bool operator==(const FontProblem&, const FontProblem&) = default;
};

struct ImageFileProblem {
    enum class Kind : std::uint8_t {
        NotAnImage,
        Damaged,
        UnsupportedFormat, // text
        Empty,
        TooLarge,        // width, height, megapixel limit
        UnsupportedJpeg, // text
        NoClipboardImage,
    };
    Kind kind = Kind::NotAnImage;
    std::string text{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t megapixel_limit = 0;

    friend bool operator==(const ImageFileProblem&, const ImageFileProblem&) = default;
};

// A failed timestamp request of the signing code. Its text is the message alone.
struct TimestampFailure {
    enum class Reason : std::uint8_t {
        Address,
        Unreachable,
        Reply,
        Refused,
        Clock,
        CertificateDate,
        CertificateUsage,
        Other,
    };
    std::string message{};
    Reason reason = Reason::Other;

    friend bool operator==(const TimestampFailure&, const TimestampFailure&) = default;
};

std::string_view file_kind_name(FileKind kind);
std::string_view revocation_source_name(RevocationSource source);
std::string office_error_text(const OfficeError& error);
std::string field_value_problem_text(const FieldValueProblem& problem);
std::string field_design_problem_text(const FieldDesignProblem& problem);
std::string font_problem_text(const FontProblem& problem);
std::string image_file_problem_text(const ImageFileProblem& problem);
std::string timestamp_failure_text(const TimestampFailure& failure);

// Numbers in error texts: the shortest decimal form that reads back as the
// same value, never with an exponent ("595.28", "14400", "0.1", "NaN",
// "inf", "-inf").
std::string float_text(float value);
std::string double_text(double value);

} // namespace quorvane::core::error
