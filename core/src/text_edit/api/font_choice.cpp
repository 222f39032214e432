#include "core/src/text_edit/api/font_choice.hpp"

#include "core/src/text_edit/api/editing_faces.hpp"
#include "core/src/text_edit/api/font_names.hpp"
#include "core/src/text_edit/api/font_registry.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <tuple>
#include <utility>

namespace quorvane::core::text_edit::api {

namespace fm = font_mapping;

namespace {

using Kind = error::FontProblem::Kind;

error::CoreError unusable(std::string name, Kind kind, std::string text = {}) {
    return error::CoreError{
        error::FontUnavailable{std::move(name), error::FontProblem{kind, std::move(text)}}};
}

bool usable_installed_face(const fm::InstalledFace& face) {
    return (face.embedding == fm::EmbeddingPermission::Editable ||
            face.embedding == fm::EmbeddingPermission::PreviewPrint) &&
           face.outline != fm::OutlineKind::Unknown &&
           !(face.outline == fm::OutlineKind::Cff && face.face_index != 0);
}

Kind refusal_kind(const fm::InstalledFace& face) {
    switch (face.embedding) {
    case fm::EmbeddingPermission::Restricted:
        return Kind::EmbeddingForbidden;
    case fm::EmbeddingPermission::BitmapOnly:
        return Kind::BitmapOnly;
    default:
        return Kind::UnsupportedFormat;
    }
}

bool has_problem(const fonts::PdfFont* font) {
    return font == nullptr || font->problem().has_value();
}

std::string family_key_of(const fonts::PdfFont& font) {
    return split_font_name_family_style(normalize_pdf_font_name(font.name()));
}

std::vector<FontCandidate> document_candidates(
    std::span<const PageFontSource> page_sources,
    std::span<const CatalogueFont> catalogue,
    const std::string& key) {
    std::vector<FontCandidate> candidates;
    auto seen = [&](const fonts::PdfFont* font, const std::optional<pdf::ObjectId>& reference) {
        return std::any_of(candidates.begin(), candidates.end(), [&](const FontCandidate& c) {
            return c.font.get() == font || (reference && c.reference == reference);
        });
    };
    auto consider = [&](std::string resource_name,
                        const std::shared_ptr<const fonts::PdfFont>& font,
                        std::optional<pdf::ObjectId> reference) {
        if (has_problem(font.get()) || family_key_of(*font) != key || seen(font.get(), reference)) {
            return;
        }
        candidates.push_back(FontCandidate{
            std::move(resource_name), font, reference, font->info().bold, font->info().italic});
    };
    for (const PageFontSource& source : page_sources) {
        if (source.reference) {
            consider(source.resource_name, source.font, source.reference);
        }
    }
    for (const CatalogueFont& entry : catalogue) {
        consider({}, entry.font, entry.reference);
    }
    return candidates;
}

std::vector<FontCandidate> embedded_candidates(std::uint8_t family) {
    std::vector<FontCandidate> candidates;
    for (const auto& [bold, italic] :
         {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        if (auto face = embedded_fallback_font(FaceKey{BuiltinFaceKey{bold, italic, family}})) {
            const bool face_bold = face->info().bold;
            const bool face_italic = face->info().italic;
            candidates.push_back(
                FontCandidate{{}, std::move(face), std::nullopt, face_bold, face_italic});
        }
    }
    return candidates;
}

std::expected<std::vector<FontCandidate>, error::CoreError>
installed_candidates(const std::string& name) {
    const auto index = fm::published_installed_font_index();
    if (!index) {
        return std::unexpected(unusable(name, Kind::NotLoaded));
    }
    const fm::InstalledFamily* family = fm::find_installed_font(*index, name);
    if (family == nullptr) {
        return std::unexpected(unusable(name, Kind::Unavailable, "famille inconnue"));
    }
    std::vector<fm::InstalledFace> usable;
    std::copy_if(
        family->faces.begin(),
        family->faces.end(),
        std::back_inserter(usable),
        usable_installed_face);
    if (usable.empty()) {
        if (family->faces.empty()) {
            return std::unexpected(unusable(name, Kind::NotLoaded));
        }
        return std::unexpected(unusable(name, refusal_kind(family->faces.front())));
    }
    std::vector<FontCandidate> candidates;
    InstalledFaceCursor cursor{usable};
    while (auto candidate = next_usable_installed_face(cursor)) {
        candidates.push_back(std::move(*candidate));
    }
    if (candidates.empty()) {
        return std::unexpected(unusable(name, Kind::NotLoaded));
    }
    return candidates;
}

std::string lower_case(const std::string& name) {
    std::string out;
    icu::UnicodeString::fromUTF8(name).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

} // namespace

std::vector<PageFontSource> page_font_sources(std::span<const layout::TextStyle> styles) {
    std::vector<PageFontSource> sources;
    for (const layout::TextStyle& style : styles) {
        const bool known =
            std::any_of(sources.begin(), sources.end(), [&](const PageFontSource& s) {
                return s.resource_name == style.font_name && s.reference == style.font_ref &&
                       s.font == style.font;
            });
        if (!known && style.font) {
            sources.push_back(PageFontSource{style.font_name, style.font, style.font_ref});
        }
    }
    return sources;
}

std::expected<std::vector<FontCandidate>, error::CoreError> resolve_font_for_family_request(
    std::span<const PageFontSource> page_sources,
    std::span<const CatalogueFont> catalogue,
    const FontChoice& choice) {
    switch (choice.kind) {
    case FontChoice::Kind::DocumentFamily: {
        auto candidates = document_candidates(
            page_sources, catalogue, split_font_name_family_style(choice.family));
        if (candidates.empty()) {
            return std::unexpected(
                unusable(choice.family, Kind::Unavailable, "police absente du document"));
        }
        return candidates;
    }
    case FontChoice::Kind::EmbeddedFamily:
        return embedded_candidates(choice.embedded_class);
    case FontChoice::Kind::InstalledFamily:
        return installed_candidates(choice.family);
    case FontChoice::Kind::NoChange:
        break;
    }
    return std::vector<FontCandidate>{};
}

std::optional<FontCandidate> next_usable_installed_face(InstalledFaceCursor& cursor) {
    while (!cursor.faces.empty()) {
        const fm::InstalledFace& face = cursor.faces.front();
        cursor.faces = cursor.faces.subspan(1);
        if (!usable_installed_face(face)) {
            continue;
        }
        // Only faces already loaded for editing: nothing is read here.
        if (auto loaded =
                embedded_fallback_font(FaceKey{InstalledFaceKey{face.path, face.face_index}})) {
            const bool bold = loaded->info().bold;
            const bool italic = loaded->info().italic;
            return FontCandidate{{}, std::move(loaded), std::nullopt, bold, italic};
        }
    }
    return std::nullopt;
}

layout::TextStyle apply_font_candidate_to_style(
    std::span<const FontCandidate> candidates,
    const layout::TextStyle& style,
    bool want_bold,
    bool want_italic) {
    if (candidates.empty()) {
        return style;
    }
    const FontCandidate* best = &candidates.front();
    if (candidates.size() > 1) {
        auto key = [&](const FontCandidate& c) {
            return std::tuple{c.italic != want_italic, c.bold != want_bold, c.bold};
        };
        for (const FontCandidate& candidate : candidates) {
            if (key(candidate) < key(*best)) {
                best = &candidate;
            }
        }
    }
    layout::TextStyle changed = style;
    changed.font = best->font;
    changed.font_name = best->resource_name;
    changed.font_ref = best->reference;
    changed.synthetic_bold = want_bold && !best->bold;
    changed.synthetic_italic = want_italic && !best->italic;
    changed.substitute_font = false;
    return changed;
}

std::vector<std::string> offerable_font_family_names(
    std::span<const PageFontSource> page_sources, std::span<const std::string> catalogue_names) {
    std::vector<std::string> names;
    auto offer = [&](std::string name) {
        if (name.find_first_not_of(" \t\n\v\f\r") != std::string::npos) {
            names.push_back(std::move(name));
        }
    };
    for (const PageFontSource& source : page_sources) {
        if (source.reference && !has_problem(source.font.get())) {
            offer(normalize_pdf_font_name(source.font->name()));
        }
    }
    for (const std::string& name : catalogue_names) {
        offer(name);
    }
    return names;
}

void sort_family_names(std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        keyed.emplace_back(lower_case(name), std::move(name));
    }
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::move(keyed[i].second);
    }
}

} // namespace quorvane::core::text_edit::api
