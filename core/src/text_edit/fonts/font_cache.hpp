// Loading font dictionaries into PdfFont values, and the per-document cache
// that shares them. Loading never fails: a font that cannot be read becomes an
// UnreadableFont that decodes one glyph per byte and says what went wrong.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::fonts {

// The result of loading one font dictionary; never changed once built.
struct LoadedFont {
    std::string kind{};           // /Subtype as UTF-8; "Type0/…" for composite fonts
    std::string encoding_label{}; // short description of the encoding in use
    std::vector<std::string> problems{};
    std::optional<std::string> problem{};
    bool program_unreadable = false;
    bool has_to_unicode = false;
    bool is_standard14 = false;
    std::uint8_t program_format = 255; // 255: no embedded program read
    std::shared_ptr<const PdfFont> font{};
};

// The placeholder of a font whose loading failed.
class UnreadableFont final : public PdfFont {
public:
    UnreadableFont(std::string name, FontInfo info, std::string problem)
        : name_(std::move(name))
        , info_(std::move(info))
        , problem_(std::move(problem)) {}
    [[nodiscard]] std::string_view name() const override { return name_; }
    [[nodiscard]] const FontInfo& info() const override { return info_; }
    [[nodiscard]] std::optional<std::string> problem() const override { return problem_; }

private:
    std::string name_;
    FontInfo info_;
    std::string problem_;
};

// A LoadedFont holding an UnreadableFont: name from /BaseFont and kind from
// /Subtype (names as UTF-8, invalid sequences replaced; empty when not
// names), `message` as the problem and the only entry of the problems.
[[nodiscard]] LoadedFont
unreadable_loaded_font(const pdf::Dictionary& dictionary, std::string message);

// /Subtype exactly /Type0 goes to the composite loader, anything else to the
// simple loader. An internal fault inside a loader gives
// unreadable_loaded_font with "panique pendant la lecture de la police".
[[nodiscard]] LoadedFont
load_pdf_font_guarded(const pdf::Document& document, const pdf::Dictionary& dictionary);

// One per open document. Entries are never removed; the first entry stored
// for an id wins. The lock is held only for lookups and insertion.
struct FontCache {
    std::mutex mutex{};
    std::unordered_map<pdf::ObjectId, std::shared_ptr<const LoadedFont>, pdf::ObjectIdHash> fonts{};
};

// The shared LoadedFont of a font dictionary. Fonts stored under an id are
// loaded once (number and generation must both match); a dictionary written
// directly in the resources (no id) is loaded on every call and not stored.
[[nodiscard]] std::shared_ptr<const LoadedFont> cached_pdf_font(
    FontCache& cache,
    const pdf::Document& document,
    std::optional<pdf::ObjectId> id,
    const pdf::Dictionary& dictionary);

} // namespace quorvane::core::text_edit::fonts
