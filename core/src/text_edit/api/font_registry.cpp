#include "core/src/text_edit/api/font_registry.hpp"

#include "core/src/font_mapping/builtin_faces.hpp"
#include "core/src/font_mapping/font_mapping.hpp"

#include <mutex>
#include <unordered_map>

namespace quorvane::core::text_edit::api {

namespace fm = font_mapping;

namespace {

struct FontRegistry {
    std::mutex mutex{};
    std::unordered_map<FaceKey, std::shared_ptr<const SubstituteFontFace>, FaceKeyHash> faces{};
};

FontRegistry& font_registry() {
    static FontRegistry registry;
    return registry;
}

std::uint8_t family_slot(std::uint8_t family) {
    return family >= 1 && family <= 5 ? family : 0;
}

} // namespace

std::string embedded_face_name(std::uint8_t family, std::uint8_t style) {
    return fm::builtin_face_postscript_name(
        family_slot(family), (style & 1U) != 0, (style & 2U) != 0);
}

std::shared_ptr<const SubstituteFontFace>
find_registered_font(const std::shared_ptr<const fonts::PdfFont>& font) {
    FontRegistry& registry = font_registry();
    std::lock_guard lock(registry.mutex);
    for (const auto& [key, face] : registry.faces) {
        if (static_cast<const fonts::PdfFont*>(face.get()) == font.get()) {
            return face;
        }
    }
    return nullptr;
}

std::shared_ptr<const SubstituteFontFace> embedded_fallback_font(const FaceKey& key) {
    FontRegistry& registry = font_registry();
    std::lock_guard lock(registry.mutex);
    if (const auto it = registry.faces.find(key); it != registry.faces.end()) {
        return it->second;
    }
    const auto* builtin = std::get_if<BuiltinFaceKey>(&key.value);
    if (builtin == nullptr) {
        return nullptr;
    }
    const std::uint8_t slot = family_slot(builtin->family);
    const fm::BuiltinFace entry = fm::builtin_face(slot, builtin->bold, builtin->italic);
    const auto style =
        static_cast<std::uint8_t>((builtin->bold ? 1 : 0) + (builtin->italic ? 2 : 0));
    auto face = build_face(
        key, fonts::font_bytes_built_in(entry.bytes), embedded_face_name(slot, style), nullptr);
    if (!face) {
        return nullptr;
    }
    registry.faces.insert_or_assign(key, face);
    return face;
}

std::shared_ptr<const SubstituteFontFace>
register_face(std::shared_ptr<const SubstituteFontFace> face) {
    FontRegistry& registry = font_registry();
    std::lock_guard lock(registry.mutex);
    registry.faces.insert_or_assign(face->key(), face);
    return face;
}

std::shared_ptr<const SubstituteFontFace> lookup_face(const FaceKey& key) {
    FontRegistry& registry = font_registry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.faces.find(key);
    return it != registry.faces.end() ? it->second : nullptr;
}

std::shared_ptr<const SubstituteFontFace>
installed_substitute_font(const fm::InstalledFace& installed) {
    const FaceKey key{InstalledFaceKey{installed.path, installed.face_index}};
    if (auto face = lookup_face(key)) {
        return face;
    }
    const auto bytes = fm::cached_font_file_bytes(installed.path);
    if (!bytes) {
        return nullptr;
    }
    auto face =
        build_face(key, fonts::font_bytes_of_file(*bytes), installed.postscript_name, &installed);
    if (!face) {
        return nullptr;
    }
    // Two threads may build the same face; the first registered one is kept.
    FontRegistry& registry = font_registry();
    std::lock_guard lock(registry.mutex);
    return registry.faces.try_emplace(key, std::move(face)).first->second;
}

} // namespace quorvane::core::text_edit::api
