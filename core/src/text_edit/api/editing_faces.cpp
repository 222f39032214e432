#include "core/src/text_edit/api/editing_faces.hpp"

#include "core/src/font_mapping/font_mapping.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/api/font_names.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/fonts/font_class.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace quorvane::core::text_edit::api {

namespace fm = font_mapping;

namespace {

error::CoreError
font_unusable(const fm::InstalledFace& face, error::FontProblem::Kind kind, std::string text = {}) {
    return error::CoreError{
        error::FontUnavailable{face.full_name, error::FontProblem{kind, std::move(text)}}};
}

std::optional<error::CoreError> refusal_of(const fm::InstalledFace& face) {
    using Kind = error::FontProblem::Kind;
    if (face.embedding == fm::EmbeddingPermission::Restricted) {
        return font_unusable(face, Kind::EmbeddingForbidden);
    }
    if (face.embedding == fm::EmbeddingPermission::BitmapOnly) {
        return font_unusable(face, Kind::BitmapOnly);
    }
    if (face.outline == fm::OutlineKind::Unknown ||
        (face.outline == fm::OutlineKind::Cff && face.face_index != 0)) {
        return font_unusable(face, Kind::UnsupportedFormat);
    }
    return std::nullopt;
}

// Code points of the text, control characters (below 32, 127 to 159) left
// out, ascending, without repeats.
std::vector<char32_t> printable_code_points(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = support::next_code_point(text, pos);
        if (c >= 32 && (c < 127 || c > 159)) {
            points.push_back(c);
        }
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

std::vector<std::uint8_t> candidate_classes(const fonts::FontInfo& info) {
    const std::uint8_t own = fonts::substitute_font_class(info);
    const std::uint8_t fallback = info.serif ? 1 : 0;
    std::vector<std::uint8_t> classes{own, fallback, 5};
    for (std::uint8_t c = 0; c <= 4; ++c) {
        if (std::find(classes.begin(), classes.end(), c) == classes.end()) {
            classes.push_back(c);
        }
    }
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    return classes;
}

bool face_has_glyph(const fonts::FontFace& face, char32_t c) {
    const auto glyph = fonts::unicode_cmap_glyph(face, c);
    return glyph && *glyph != 0;
}

} // namespace

std::optional<InstalledFamilyCopy> find_installed_family(std::string_view key) {
    const auto index = fm::published_installed_font_index();
    if (!index) {
        return std::nullopt;
    }
    for (const fm::InstalledFamily& family : index->families) {
        if (family.faces.empty()) {
            continue;
        }
        // The index keeps the family name on every face.
        const std::string& name = family.faces.front().family;
        if (split_font_name_family_style(name) == key) {
            return InstalledFamilyCopy{name, family.faces};
        }
    }
    return std::nullopt;
}

error::CoreError font_file_unreadable_error(const fm::InstalledFace& face) {
    return font_unusable(
        face,
        error::FontProblem::Kind::Unavailable,
        fmt::format("fichier illisible : {}", face.path.string()));
}

std::expected<std::shared_ptr<const SubstituteFontFace>, error::CoreError>
load_font_face_for_editing(const fm::InstalledFace& face) {
    if (auto refused = refusal_of(face)) {
        return std::unexpected(std::move(*refused));
    }
    const FaceKey key{InstalledFaceKey{face.path, face.face_index}};
    if (auto registered = lookup_face(key)) {
        return registered;
    }
    auto bytes = fm::cached_font_file_bytes(face.path);
    if (!bytes) {
        return std::unexpected(std::move(bytes.error()));
    }
    auto built =
        build_face(key, fm::font_bytes_of_file(std::move(*bytes)), face.postscript_name, &face);
    if (!built) {
        return std::unexpected(font_file_unreadable_error(face));
    }
    return register_face(std::move(built));
}

EmbeddedClassChoice
choose_embedded_class_for_text(const fonts::FontInfo& info, std::string_view text) {
    const std::vector<char32_t> points = printable_code_points(text);
    std::optional<EmbeddedClassChoice> best;
    for (const std::uint8_t family : candidate_classes(info)) {
        const auto face =
            embedded_fallback_font(FaceKey{BuiltinFaceKey{info.bold, info.italic, family}});
        if (!face) {
            continue;
        }
        EmbeddedClassChoice choice{{}, info.bold, info.italic, family};
        for (const char32_t c : points) {
            if (!face_has_glyph(face->face(), c)) {
                choice.missing.push_back(c);
            }
        }
        if (choice.missing.empty()) {
            return choice;
        }
        if (!best || choice.missing.size() < best->missing.size()) {
            best = std::move(choice);
        }
    }
    if (best) {
        return std::move(*best);
    }
    return EmbeddedClassChoice{points, info.bold, info.italic, fonts::substitute_font_class(info)};
}

const fm::InstalledFace*
closest_installed_face(const std::vector<fm::InstalledFace>& faces, bool bold, bool italic) {
    const int target = bold ? 700 : 400;
    const fm::InstalledFace* best = nullptr;
    std::pair<int, int> best_key{};
    for (const fm::InstalledFace& face : faces) {
        const int weight = face.weight;
        const int mismatch = face.italic != italic ? 1 : 0;
        const int penalty = (weight > target) != bold ? 1 : 0;
        const std::pair<int, int> key{mismatch, 2 * std::abs(weight - target) + penalty};
        if (best == nullptr || key < best_key) {
            best = &face;
            best_key = key;
        }
    }
    return best;
}

bool needs_no_synthesis(const fm::InstalledFace& face, bool bold, bool italic) {
    return !(bold && face.weight < 600) && !(italic && !face.italic);
}

std::shared_ptr<const SubstituteFontFace>
installed_face_for_code_point(const fonts::FontInfo& info, char32_t code_point) {
    if (!fm::published_installed_font_index()) {
        return nullptr;
    }
    for (const std::string& key : fallback_family_candidates(info.name)) {
        const auto family = find_installed_family(key);
        if (!family || family->faces.empty()) {
            continue;
        }
        const fm::InstalledFace* face =
            closest_installed_face(family->faces, info.bold, info.italic);
        if (face == nullptr || !needs_no_synthesis(*face, info.bold, info.italic)) {
            continue;
        }
        // Only a face already loaded for editing: the registry never reads a file here.
        auto loaded =
            embedded_fallback_font(FaceKey{InstalledFaceKey{face->path, face->face_index}});
        if (loaded && face_has_glyph(loaded->face(), code_point)) {
            return loaded;
        }
    }
    return nullptr;
}

} // namespace quorvane::core::text_edit::api
