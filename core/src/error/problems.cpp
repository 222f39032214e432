#include "core/src/error/problems.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <charconv>
#include <cmath>

namespace quorvane::core::error {

namespace {

// The shortest digits that read back as the same value (scientific
// to_chars gives exactly those), laid out without an exponent: 1e20 is
// "100000000000000000000", not the float's exact value.
template <class T>
std::string shortest_fixed(T value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    const std::string_view sci(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e_pos = sci.find('e');
    std::string_view mantissa = sci.substr(0, e_pos);
    int exponent = 0;
    std::string_view exponent_text = sci.substr(e_pos + 1);
    if (!exponent_text.empty() && exponent_text.front() == '+') {
        exponent_text.remove_prefix(1);
    }
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    std::string text;
    if (!mantissa.empty() && mantissa.front() == '-') {
        text += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    // digits = d0 d1 d2 ..., value = d0.d1d2... x 10^exponent
    const long point = 1L + exponent; // digits before the decimal point
    if (point <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-point), '0');
        text += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        text += digits;
        text.append(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        text += digits.substr(0, static_cast<std::size_t>(point));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(point));
    }
    return text;
}

std::string special_format_text(std::uint8_t kind) {
    switch (kind) {
    case 0:
        return "code postal de 5 chiffres attendu";
    case 1:
        return "code postal de 9 chiffres attendu";
    case 2:
        return "numéro de téléphone attendu";
    case 3:
        return "numéro de sécurité sociale attendu";
    default:
        return "valeur au format attendu";
    }
}

std::string range_text(const FieldValueProblem& problem) {
    if (problem.minimum && problem.maximum) {
        return fmt::format(
            "valeur attendue entre {} et {}",
            double_text(*problem.minimum),
            double_text(*problem.maximum));
    }
    if (problem.minimum) {
        return fmt::format(
            "valeur attendue supérieure ou égale à {}", double_text(*problem.minimum));
    }
    if (problem.maximum) {
        return fmt::format(
            "valeur attendue inférieure ou égale à {}", double_text(*problem.maximum));
    }
    return "valeur hors limites";
}

} // namespace

std::string float_text(float value) {
    return shortest_fixed(value);
}

std::string double_text(double value) {
    return shortest_fixed(value);
}

std::string_view file_kind_name(FileKind kind) {
    switch (kind) {
    case FileKind::Image:
        return "Image";
    case FileKind::Text:
        return "Text";
    case FileKind::Other:
        return "Other";
    }
    return "Other";
}

std::string_view revocation_source_name(RevocationSource source) {
    return source == RevocationSource::Ocsp ? "Ocsp" : "Crl";
}

std::string office_error_text(const OfficeError& error) {
    using Kind = OfficeError::Kind;
    switch (error.kind) {
    case Kind::NoOfficeApplication:
        return "aucune application bureautique installée (Microsoft Office ou LibreOffice)";
    case Kind::PasswordProtected:
        return "le document est protégé par un mot de passe";
    case Kind::Damaged:
        return fmt::format("le fichier est abîmé : {}", error.text);
    case Kind::UnsupportedFormat:
        return fmt::format("format non pris en charge : {}", error.text);
    case Kind::Timeout:
        return fmt::format(
            "l'application bureautique ne répond plus (délai de {} s dépassé)", error.seconds);
    case Kind::LaunchFailed:
        return fmt::format("impossible de lancer « {} » : {}", error.program, error.text);
    case Kind::ConversionFailed:
        return fmt::format("l'application n'a pas pu convertir le document : {}", error.text);
    }
    return {};
}

std::string field_value_problem_text(const FieldValueProblem& problem) {
    using Kind = FieldValueProblem::Kind;
    switch (problem.kind) {
    case Kind::NumberExpected:
        return "un nombre est attendu";
    case Kind::SingleDecimalSeparator:
        return "un seul séparateur décimal est attendu";
    case Kind::DateFormat:
        return fmt::format("date attendue au format « {} »", problem.format);
    case Kind::SpecialFormat:
        return special_format_text(problem.special_kind);
    case Kind::FormatMask:
        return fmt::format("valeur attendue au format « {} »", problem.format);
    case Kind::Range:
        return range_text(problem);
    case Kind::Text:
        return problem.text;
    case Kind::RejectedByForm:
        return "valeur refusée par le formulaire";
    case Kind::QuestionCancelled:
        return "question du formulaire annulée";
    }
    return {};
}

std::string field_design_problem_text(const FieldDesignProblem& problem) {
    using Kind = FieldDesignProblem::Kind;
    switch (problem.kind) {
    case Kind::EmptyName:
        return "nom de champ vide (ni vide, ni composante vide entre deux points)";
    case Kind::DuplicateName:
        return fmt::format("un champ « {} » existe déjà", problem.name);
    case Kind::ParentCannotHoldChildren:
        return fmt::format(
            "« {} » placerait le champ sous le champ « {} », qui ne peut pas en contenir",
            problem.name,
            problem.parent);
    case Kind::CombNeedsMaxLength:
        return "un champ en peigne exige une longueur maximale";
    case Kind::OptionWithoutValue:
        return "option de liste sans valeur";
    case Kind::DuplicateOptionValue:
        return fmt::format("deux options ont la valeur « {} »", problem.value);
    case Kind::DefaultNotAnOption:
        return fmt::format("la valeur par défaut « {} » n'est pas une des options", problem.value);
    case Kind::SeveralDefaultsForSingleChoice:
        return "plusieurs valeurs par défaut pour une liste à choix unique";
    case Kind::DefaultNotAState:
        return fmt::format(
            "la valeur par défaut « {} » n'est aucun des états ({})",
            problem.value,
            fmt::join(problem.states, ", "));
    case Kind::DefaultNotADate:
        return fmt::format(
            "la valeur par défaut « {} » n'est pas une date au format « {} »",
            problem.value,
            problem.format);
    case Kind::DefaultNotANumber:
        return fmt::format("la valeur par défaut « {} » n'est pas un nombre", problem.value);
    case Kind::MinimumAboveMaximum:
        return fmt::format("le minimum {} dépasse le maximum {}", problem.minimum, problem.maximum);
    case Kind::NoCalculationFields:
        return "aucun champ choisi pour le calcul";
    case Kind::CalculationCitesItself:
        return fmt::format("le calcul du champ « {} » cite ce champ lui-même", problem.name);
    }
    return {};
}

std::string font_problem_text(const FontProblem& problem) {
    using Kind = FontProblem::Kind;
    switch (problem.kind) {
    case Kind::EmbeddingForbidden:
        return "incorporation interdite par l'auteur de la police";
    case Kind::BitmapOnly:
        return "seules les images bitmap de la police sont incorporables";
    case Kind::UnsupportedFormat:
        return "format de police non pris en charge";
    case Kind::NotLoaded:
        return "police pas encore chargée";
    case Kind::Unavailable:
        return fmt::format("police indisponible : {}", problem.text);
    }
    return {};
}

std::string image_file_problem_text(const ImageFileProblem& problem) {
    using Kind = ImageFileProblem::Kind;
    switch (problem.kind) {
    case Kind::NotAnImage:
        return "ce fichier n'est pas une image (PNG, JPEG, WebP, GIF, TIFF ou BMP)";
    case Kind::Damaged:
        return "fichier d'image abîmé ou incomplet";
    case Kind::UnsupportedFormat:
        return fmt::format("format d'image non pris en charge : {}", problem.text);
    case Kind::Empty:
        return "image vide";
    case Kind::TooLarge:
        return fmt::format(
            "image trop grande : {} × {} pixels (au plus {} mégapixels)",
            problem.width,
            problem.height,
            problem.megapixel_limit);
    case Kind::UnsupportedJpeg:
        return fmt::format("JPEG non pris en charge ({})", problem.text);
    case Kind::NoClipboardImage:
        return "le presse-papiers ne contient pas d'image";
    }
    return {};
}

std::string timestamp_failure_text(const TimestampFailure& failure) {
    return failure.message;
}

} // namespace quorvane::core::error
