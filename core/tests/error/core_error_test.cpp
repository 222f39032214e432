#include "core/src/error/core_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::error {
namespace {

struct TextCase {
    std::string_view name;
    CoreError error;
    std::string_view text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// Every variant once, in tag order, with the French text the logs and the
// error details show.
const std::vector<TextCase>& variant_cases() {
    static const std::vector<TextCase> cases = {
        {"PdfiumNotFound",
         {PdfiumNotFound{"/opt/pdfium, /usr/bin, /usr/bin/../Frameworks"}},
         "bibliothèque PDFium introuvable (emplacements essayés : /opt/pdfium, /usr/bin, "
         "/usr/bin/../Frameworks)"},
        {"NotPdf", {NotPdf{FileKind::Text}}, "ce fichier n'est pas un PDF (Text)"},
        {"TruncatedPdf", {TruncatedPdf{3}}, "fichier PDF incomplet : 3 page(s) récupérable(s)"},
        {"FileAccess",
         {FileAccess{"/tmp/a.pdf", os_error_from_errno(ENOENT)}},
         "impossible d'accéder à « /tmp/a.pdf » : No such file or directory"},
        {"PasswordRequired",
         {PasswordRequired{}},
         "le document est protégé : mot de passe manquant ou incorrect"},
        {"OfficeConversion",
         {OfficeConversion{{.kind = OfficeError::Kind::Timeout, .seconds = 120}}},
         "l'application bureautique ne répond plus (délai de 120 s dépassé)"},
        {"PageOutOfRange",
         {PageOutOfRange{7, 5}},
         "page 7 inexistante (le document compte 5 pages)"},
        {"InvalidPageSize",
         {InvalidPageSize{2.5F, 20000.0F}},
         "taille de page invalide : 2.5 × 20000 pt (chaque côté doit être compris entre 3 et "
         "14 400 pt)"},
        {"InvalidParameter", {InvalidParameter{"zoom"}}, "paramètre invalide : zoom"},
        {"NoSavePath",
         {NoSavePath{}},
         "aucun chemin d'enregistrement : utilisez « Enregistrer sous »"},
        {"EngineFailureCode",
         {EngineFailure{engine_error_from_code(3)}},
         "erreur PDFium : FormatError"},
        {"DamagedStructure",
         {DamagedStructure{"arbre des pages"}},
         "structure du document endommagée ou non prise en charge : arbre des pages"},
        {"FieldNotFound", {FieldNotFound{"nom"}}, "champ de formulaire « nom » introuvable"},
        {"FieldReadOnly", {FieldReadOnly{"nom"}}, "le champ « nom » est en lecture seule"},
        {"FieldTooLong", {FieldTooLong{"cp", 5}}, "le champ « cp » accepte au plus 5 caractères"},
        {"FieldValueInvalid",
         {FieldValueInvalid{"date", "mois 13"}},
         "valeur refusée pour le champ « date » : mois 13"},
        {"FieldValueRejected",
         {FieldValueRejected{"total", {.kind = FieldValueProblem::Kind::Range, .minimum = 0.0}}},
         "valeur refusée pour le champ « total » : valeur attendue supérieure ou égale à 0"},
        {"FieldDesign",
         {FieldDesign{{.kind = FieldDesignProblem::Kind::DuplicateName, .name = "a.b"}}},
         "champ refusé : un champ « a.b » existe déjà"},
        {"DynamicXfaForm",
         {DynamicXfaForm{}},
         "formulaire XFA dynamique non pris en charge : seuls les formulaires AcroForm se "
         "remplissent"},
        {"OwnerPasswordRequired",
         {OwnerPasswordRequired{}},
         "le mot de passe du propriétaire est nécessaire pour changer la protection du document "
         "ou en faire sortir les pages"},
        {"PrintingUnavailable",
         {PrintingUnavailable{}},
         "impression non disponible sur ce système"},
        {"PrintingForbidden",
         {PrintingForbidden{}},
         "impression impossible : le document interdit l'impression sans le mot de passe du "
         "propriétaire"},
        {"PrintingFailed", {PrintingFailed{"lpr"}}, "impression impossible : lpr"},
        {"TextNotEditable",
         {TextNotEditable{"police Type 3"}},
         "ce texte ne peut pas être modifié : police Type 3"},
        {"TextBlockChanged",
         {TextBlockChanged{}},
         "le document a changé depuis l'ouverture du bloc de texte"},
        {"FontUnavailable",
         {FontUnavailable{"Arial", {.kind = FontProblem::Kind::EmbeddingForbidden}}},
         "police « Arial » inutilisable : incorporation interdite par l'auteur de la police"},
        {"ImageNotEditable",
         {ImageNotEditable{"masque"}},
         "cette image ne peut pas être modifiée : masque"},
        {"ImageFile", {ImageFile{{.kind = ImageFileProblem::Kind::Empty}}}, "image vide"},
        {"Interrupted",
         {Interrupted{"convertir"}},
         "opération interrompue par une erreur interne : convertir"},
        {"Cancelled", {Cancelled{}}, "opération annulée"},
        {"OcrFailed",
         {OcrFailed{"langue absente"}},
         "reconnaissance du texte impossible : langue absente"},
        {"UnsupportedFile",
         {UnsupportedFile{"/tmp/x.odt", "format inconnu"}},
         "« /tmp/x.odt » : format inconnu"},
        {"ConversionRefused", {ConversionRefused{"vide"}}, "conversion impossible : vide"},
        {"SigningFailed", {SigningFailed{"clé"}}, "signature impossible : clé"},
        {"TimestampFailed",
         {TimestampFailed{
             {.message = "serveur injoignable", .reason = TimestampFailure::Reason::Unreachable}}},
         "horodatage impossible : serveur injoignable"},
        {"CertificateRevoked",
         {CertificateRevoked{
             {.year = 2025,
              .month = 1,
              .day = 2,
              .hour = 8,
              .minute = 5,
              .utc_offset_minutes = -90},
             RevocationSource::Ocsp}},
         "certificat révoqué depuis le 02/01/2025 08:05:00 (-01:30) (Ocsp) : signature refusée"},
        {"SignatureLocked",
         {SignatureLocked{}},
         "le document est certifié sans modification permise : il ne peut plus être signé"},
        {"VisibleSignatureLocked",
         {VisibleSignatureLocked{}},
         "le document est certifié pour le remplissage seulement : une nouvelle signature visible "
         "l'invaliderait"},
        {"UnsafeWrite",
         {UnsafeWrite{"3 pages relues au lieu de 30"}},
         "le document n'a pas pu être écrit sans risque (le fichier est resté tel quel) : 3 pages "
         "relues au lieu de 30"},
    };
    return cases;
}

class CoreErrorText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CoreErrorText, WritesTheVariantsText) {
    const TextCase& c = GetParam();
    EXPECT_EQ(to_string(c.error), c.text);
    EXPECT_EQ(fmt::format("{}", c.error), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Error, CoreErrorText, ::testing::ValuesIn(variant_cases()), [](const auto& p) {
        return std::string(p.param.name);
    });

TEST(CoreError, TagsFollowTheVariantOrder) {
    const auto& cases = variant_cases();
    ASSERT_EQ(cases.size(), 39U);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].error.tag(), i);
    }
}

struct ProblemCase {
    std::string_view name;
    std::string text;
    std::string_view expected;
};

TEST(CoreError, CarriedValueTexts) {
    using FV = FieldValueProblem;
    using FD = FieldDesignProblem;
    using OE = OfficeError;
    using IP = ImageFileProblem;
    const ProblemCase cases[] = {
        {"office_none",
         office_error_text({.kind = OE::Kind::NoOfficeApplication}),
         "aucune application bureautique installée (Microsoft Office ou LibreOffice)"},
        {"office_password",
         office_error_text({.kind = OE::Kind::PasswordProtected}),
         "le document est protégé par un mot de passe"},
        {"office_damaged",
         office_error_text({.kind = OE::Kind::Damaged, .text = "zip"}),
         "le fichier est abîmé : zip"},
        {"office_format",
         office_error_text({.kind = OE::Kind::UnsupportedFormat, .text = "wpd"}),
         "format non pris en charge : wpd"},
        {"office_launch",
         office_error_text(
             {.kind = OE::Kind::LaunchFailed, .text = "absent", .program = "soffice"}),
         "impossible de lancer « soffice » : absent"},
        {"office_failed",
         office_error_text({.kind = OE::Kind::ConversionFailed, .text = "code 1"}),
         "l'application n'a pas pu convertir le document : code 1"},
        {"value_number",
         field_value_problem_text({.kind = FV::Kind::NumberExpected}),
         "un nombre est attendu"},
        {"value_separator",
         field_value_problem_text({.kind = FV::Kind::SingleDecimalSeparator}),
         "un seul séparateur décimal est attendu"},
        {"value_date",
         field_value_problem_text({.kind = FV::Kind::DateFormat, .format = "jj/mm/aaaa"}),
         "date attendue au format « jj/mm/aaaa »"},
        {"value_zip5",
         field_value_problem_text({.kind = FV::Kind::SpecialFormat, .special_kind = 0}),
         "code postal de 5 chiffres attendu"},
        {"value_zip9",
         field_value_problem_text({.kind = FV::Kind::SpecialFormat, .special_kind = 1}),
         "code postal de 9 chiffres attendu"},
        {"value_phone",
         field_value_problem_text({.kind = FV::Kind::SpecialFormat, .special_kind = 2}),
         "numéro de téléphone attendu"},
        {"value_ssn",
         field_value_problem_text({.kind = FV::Kind::SpecialFormat, .special_kind = 3}),
         "numéro de sécurité sociale attendu"},
        {"value_special_other",
         field_value_problem_text({.kind = FV::Kind::SpecialFormat, .special_kind = 7}),
         "valeur au format attendu"},
        {"value_mask",
         field_value_problem_text({.kind = FV::Kind::FormatMask, .format = "99-99"}),
         "valeur attendue au format « 99-99 »"},
        {"value_range_both",
         field_value_problem_text({.kind = FV::Kind::Range, .minimum = 0.5, .maximum = 10.0}),
         "valeur attendue entre 0.5 et 10"},
        {"value_range_max",
         field_value_problem_text({.kind = FV::Kind::Range, .maximum = 1e21}),
         "valeur attendue inférieure ou égale à 1000000000000000000000"},
        {"value_range_none",
         field_value_problem_text({.kind = FV::Kind::Range}),
         "valeur hors limites"},
        {"value_text", field_value_problem_text({.kind = FV::Kind::Text, .text = "non"}), "non"},
        {"value_form",
         field_value_problem_text({.kind = FV::Kind::RejectedByForm}),
         "valeur refusée par le formulaire"},
        {"value_cancelled",
         field_value_problem_text({.kind = FV::Kind::QuestionCancelled}),
         "question du formulaire annulée"},
        {"design_empty",
         field_design_problem_text({.kind = FD::Kind::EmptyName}),
         "nom de champ vide (ni vide, ni composante vide entre deux points)"},
        {"design_parent",
         field_design_problem_text(
             {.kind = FD::Kind::ParentCannotHoldChildren, .name = "a.b", .parent = "a"}),
         "« a.b » placerait le champ sous le champ « a », qui ne peut pas en contenir"},
        {"design_comb",
         field_design_problem_text({.kind = FD::Kind::CombNeedsMaxLength}),
         "un champ en peigne exige une longueur maximale"},
        {"design_option",
         field_design_problem_text({.kind = FD::Kind::OptionWithoutValue}),
         "option de liste sans valeur"},
        {"design_dup_option",
         field_design_problem_text({.kind = FD::Kind::DuplicateOptionValue, .value = "x"}),
         "deux options ont la valeur « x »"},
        {"design_default_option",
         field_design_problem_text({.kind = FD::Kind::DefaultNotAnOption, .value = "x"}),
         "la valeur par défaut « x » n'est pas une des options"},
        {"design_several",
         field_design_problem_text({.kind = FD::Kind::SeveralDefaultsForSingleChoice}),
         "plusieurs valeurs par défaut pour une liste à choix unique"},
        {"design_states",
         field_design_problem_text(
             {.kind = FD::Kind::DefaultNotAState, .value = "Oui", .states = {"Off", "On"}}),
         "la valeur par défaut « Oui » n'est aucun des états (Off, On)"},
        {"design_date",
         field_design_problem_text(
             {.kind = FD::Kind::DefaultNotADate, .value = "x", .format = "dd/mm"}),
         "la valeur par défaut « x » n'est pas une date au format « dd/mm »"},
        {"design_number",
         field_design_problem_text({.kind = FD::Kind::DefaultNotANumber, .value = "x"}),
         "la valeur par défaut « x » n'est pas un nombre"},
        {"design_minmax",
         field_design_problem_text(
             {.kind = FD::Kind::MinimumAboveMaximum, .minimum = "9", .maximum = "1"}),
         "le minimum 9 dépasse le maximum 1"},
        {"design_calc",
         field_design_problem_text({.kind = FD::Kind::NoCalculationFields}),
         "aucun champ choisi pour le calcul"},
        {"design_self",
         field_design_problem_text({.kind = FD::Kind::CalculationCitesItself, .name = "t"}),
         "le calcul du champ « t » cite ce champ lui-même"},
        {"font_bitmap",
         font_problem_text({.kind = FontProblem::Kind::BitmapOnly}),
         "seules les images bitmap de la police sont incorporables"},
        {"font_format",
         font_problem_text({.kind = FontProblem::Kind::UnsupportedFormat}),
         "format de police non pris en charge"},
        {"font_not_loaded",
         font_problem_text({.kind = FontProblem::Kind::NotLoaded}),
         "police pas encore chargée"},
        {"font_unavailable",
         font_problem_text({.kind = FontProblem::Kind::Unavailable, .text = "fichier absent"}),
         "police indisponible : fichier absent"},
        {"image_not_image",
         image_file_problem_text({.kind = IP::Kind::NotAnImage}),
         "ce fichier n'est pas une image (PNG, JPEG, WebP, GIF, TIFF ou BMP)"},
        {"image_damaged",
         image_file_problem_text({.kind = IP::Kind::Damaged}),
         "fichier d'image abîmé ou incomplet"},
        {"image_format",
         image_file_problem_text({.kind = IP::Kind::UnsupportedFormat, .text = "AVIF"}),
         "format d'image non pris en charge : AVIF"},
        {"image_large",
         image_file_problem_text(
             {.kind = IP::Kind::TooLarge, .width = 30000, .height = 20000, .megapixel_limit = 400}),
         "image trop grande : 30000 × 20000 pixels (au plus 400 mégapixels)"},
        {"image_jpeg",
         image_file_problem_text({.kind = IP::Kind::UnsupportedJpeg, .text = "CMJN"}),
         "JPEG non pris en charge (CMJN)"},
        {"image_clipboard",
         image_file_problem_text({.kind = IP::Kind::NoClipboardImage}),
         "le presse-papiers ne contient pas d'image"},
    };
    for (const ProblemCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(CoreError, FloatsAreShortestWithoutExponent) {
    const struct {
        float value;
        std::string_view text;
    } cases[] = {
        {595.28F, "595.28"},
        {14400.0F, "14400"},
        {0.1F, "0.1"},
        {1e20F, "100000000000000000000"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(float_text(c.value), c.text);
    }
    EXPECT_EQ(double_text(0.1), "0.1");
    EXPECT_EQ(double_text(1e-7), "0.0000001");
    EXPECT_EQ(double_text(-1234.5), "-1234.5");
    EXPECT_EQ(double_text(0.0), "0");
}

TEST(CoreError, RevocationDateForms) {
    const struct {
        std::string_view name;
        std::optional<std::int16_t> offset;
        std::string_view text;
    } cases[] = {
        {"utc",
         std::int16_t{0},
         "certificat révoqué depuis le 05/03/2024 14:07:09 (UTC) (Crl) : signature refusée"},
        {"east",
         std::int16_t{330},
         "certificat révoqué depuis le 05/03/2024 14:07:09 (+05:30) (Crl) : signature refusée"},
        {"no_zone",
         std::nullopt,
         "certificat révoqué depuis le 05/03/2024 14:07:09 (Crl) : signature refusée"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CoreError e{CertificateRevoked{
            {.year = 2024,
             .month = 3,
             .day = 5,
             .hour = 14,
             .minute = 7,
             .second = 9,
             .utc_offset_minutes = c.offset},
            RevocationSource::Crl}};
        EXPECT_EQ(to_string(e), c.text);
    }
}

TEST(CoreError, EngineFailureNamesCodeOrBindingFailure) {
    EXPECT_EQ(
        to_string({EngineFailure{engine_error_from_code(4)}}), "erreur PDFium : PasswordError");
    EXPECT_EQ(to_string({EngineFailure{engine_error_from_code(0)}}), "erreur PDFium : Unknown");
    EXPECT_EQ(to_string({EngineFailure{engine_error_from_code(99)}}), "erreur PDFium : Unknown");
    EXPECT_EQ(
        to_string({EngineFailure{binding_error("symbole FPDF_GetPageCount absent")}}),
        "erreur PDFium : symbole FPDF_GetPageCount absent");
}

TEST(CoreError, FileAccessWithProgramTexts) {
    EXPECT_EQ(
        to_string({FileAccess{"/x/a.pdf", read_only_file_error()}}),
        "impossible d'accéder à « /x/a.pdf » : le fichier est en lecture seule");
    EXPECT_EQ(read_only_file_error().code, std::make_error_code(std::errc::permission_denied));
    EXPECT_EQ(
        to_string({FileAccess{
            "l",
            os_error_with_text(
                std::errc::invalid_argument, "trop de liens symboliques imbriqués")}}),
        "impossible d'accéder à « l » : trop de liens symboliques imbriqués");
}

TEST(CoreError, DamagedStructureHelperCopiesText) {
    const CoreError e = core_error_damaged_structure("xref");
    ASSERT_TRUE(e.is<DamagedStructure>());
    EXPECT_EQ(e.get_if<DamagedStructure>()->text, "xref");
}

} // namespace
} // namespace quorvane::core::error
