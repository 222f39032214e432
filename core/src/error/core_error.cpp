#include "core/src/error/core_error.hpp"

#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <utility>

namespace quorvane::core::error {

namespace {

// day/month/year hour:minute:second, then " (UTC)" or " (+hh:mm)" when the
// date carries an offset.
std::string revocation_date_text(const PdfDateTime& date) {
    std::string text = fmt::format(
        "{:02}/{:02}/{:04} {:02}:{:02}:{:02}",
        date.day,
        date.month,
        date.year,
        date.hour,
        date.minute,
        date.second);
    if (date.utc_offset_minutes) {
        const int offset = *date.utc_offset_minutes;
        if (offset == 0) {
            text += " (UTC)";
        } else {
            const int magnitude = std::abs(offset);
            text += fmt::format(
                " ({}{:02}:{:02})", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
        }
    }
    return text;
}

struct TextWriter {
    fmt::memory_buffer& out;

    template <class... Args>
    void write(fmt::format_string<Args...> format, Args&&... args) {
        fmt::format_to(std::back_inserter(out), format, std::forward<Args>(args)...);
    }

    void operator()(const PdfiumNotFound& e) {
        write("bibliothèque PDFium introuvable (emplacements essayés : {})", e.places);
    }
    void operator()(const NotPdf& e) {
        write("ce fichier n'est pas un PDF ({})", file_kind_name(e.kind));
    }
    void operator()(const TruncatedPdf& e) {
        write("fichier PDF incomplet : {} page(s) récupérable(s)", e.recoverable_pages);
    }
    void operator()(const FileAccess& e) {
        write("impossible d'accéder à « {} » : {}", e.path, os_error_text(e.error));
    }
    void operator()(const PasswordRequired&) {
        write("le document est protégé : mot de passe manquant ou incorrect");
    }
    void operator()(const OfficeConversion& e) { write("{}", office_error_text(e.error)); }
    void operator()(const PageOutOfRange& e) {
        write("page {} inexistante (le document compte {} pages)", e.page, e.page_count);
    }
    void operator()(const InvalidPageSize& e) {
        write(
            "taille de page invalide : {} × {} pt (chaque côté doit être compris entre 3 et 14 400 "
            "pt)",
            float_text(e.width),
            float_text(e.height));
    }
    void operator()(const InvalidParameter& e) { write("paramètre invalide : {}", e.text); }
    void operator()(const NoSavePath&) {
        write("aucun chemin d'enregistrement : utilisez « Enregistrer sous »");
    }
    void operator()(const EngineFailure& e) {
        write("erreur PDFium : {}", engine_error_text(e.error));
    }
    void operator()(const DamagedStructure& e) {
        write("structure du document endommagée ou non prise en charge : {}", e.text);
    }
    void operator()(const FieldNotFound& e) {
        write("champ de formulaire « {} » introuvable", e.field);
    }
    void operator()(const FieldReadOnly& e) {
        write("le champ « {} » est en lecture seule", e.field);
    }
    void operator()(const FieldTooLong& e) {
        write("le champ « {} » accepte au plus {} caractères", e.field, e.max_length);
    }
    void operator()(const FieldValueInvalid& e) {
        write("valeur refusée pour le champ « {} » : {}", e.field, e.text);
    }
    void operator()(const FieldValueRejected& e) {
        write(
            "valeur refusée pour le champ « {} » : {}",
            e.field,
            field_value_problem_text(e.problem));
    }
    void operator()(const FieldDesign& e) {
        write("champ refusé : {}", field_design_problem_text(e.problem));
    }
    void operator()(const DynamicXfaForm&) {
        write("formulaire XFA dynamique non pris en charge : seuls les formulaires AcroForm se "
              "remplissent");
    }
    void operator()(const OwnerPasswordRequired&) {
        write(
            "le mot de passe du propriétaire est nécessaire pour changer la protection du document "
            "ou en faire sortir les pages");
    }
    void operator()(const PrintingUnavailable&) {
        write("impression non disponible sur ce système");
    }
    void operator()(const PrintingForbidden&) {
        write("impression impossible : le document interdit l'impression sans le mot de passe du "
              "propriétaire");
    }
    void operator()(const PrintingFailed& e) { write("impression impossible : {}", e.text); }
    void operator()(const TextNotEditable& e) {
        write("ce texte ne peut pas être modifié : {}", e.text);
    }
    void operator()(const TextBlockChanged&) {
        write("le document a changé depuis l'ouverture du bloc de texte");
    }
    void operator()(const FontUnavailable& e) {
        write("police « {} » inutilisable : {}", e.font, font_problem_text(e.problem));
    }
    void operator()(const ImageNotEditable& e) {
        write("cette image ne peut pas être modifiée : {}", e.text);
    }
    void operator()(const ImageFile& e) { write("{}", image_file_problem_text(e.problem)); }
    void operator()(const Interrupted& e) {
        write("opération interrompue par une erreur interne : {}", e.text);
    }
    void operator()(const Cancelled&) { write("opération annulée"); }
    void operator()(const OcrFailed& e) {
        write("reconnaissance du texte impossible : {}", e.text);
    }
    void operator()(const UnsupportedFile& e) { write("« {} » : {}", e.path, e.text); }
    void operator()(const ConversionRefused& e) { write("conversion impossible : {}", e.text); }
    void operator()(const SigningFailed& e) { write("signature impossible : {}", e.text); }
    void operator()(const TimestampFailed& e) {
        write("horodatage impossible : {}", timestamp_failure_text(e.failure));
    }
    void operator()(const CertificateRevoked& e) {
        write(
            "certificat révoqué depuis le {} ({}) : signature refusée",
            revocation_date_text(e.revoked_since),
            revocation_source_name(e.source));
    }
    void operator()(const SignatureLocked&) {
        write("le document est certifié sans modification permise : il ne peut plus être signé");
    }
    void operator()(const VisibleSignatureLocked&) {
        write("le document est certifié pour le remplissage seulement : une nouvelle signature "
              "visible l'invaliderait");
    }
    void operator()(const UnsafeWrite& e) {
        write("le document n'a pas pu être écrit sans risque (le fichier est resté tel quel) : {}",
              e.text);
    }
};

static_assert(std::variant_size_v<CoreErrorValue> == 39);
static_assert(
    std::is_same_v<std::variant_alternative_t<37, CoreErrorValue>, VisibleSignatureLocked>);
static_assert(std::is_same_v<std::variant_alternative_t<38, CoreErrorValue>, UnsafeWrite>);

} // namespace

CoreError::CoreError(const CoreError& other) = default;
CoreError::CoreError(CoreError&& other) noexcept = default;
CoreError& CoreError::operator=(const CoreError& other) = default;
CoreError& CoreError::operator=(CoreError&& other) noexcept = default;
CoreError::~CoreError() = default;

void fmt_core_error(const CoreError& error, fmt::memory_buffer& out) {
    std::visit(TextWriter{out}, error.value);
}

std::string to_string(const CoreError& error) {
    fmt::memory_buffer out;
    fmt_core_error(error, out);
    return fmt::to_string(out);
}

CoreError core_error_damaged_structure(std::string text) {
    return CoreError{DamagedStructure{std::move(text)}};
}

} // namespace quorvane::core::error
