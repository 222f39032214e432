// A face of an installed font file or one of the faces built into the program,
// seen as a PDF font: edited text that the document's font cannot show is
// encoded as two-byte glyph identifiers of such a face.
#pragma once

#include "core/src/font_mapping/installed_fonts.hpp"
#include "core/src/text_edit/fonts/font_face.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace quorvane::core::text_edit::api {

// A face of an installed font file: its path and its index in a collection.
struct InstalledFaceKey {
    std::filesystem::path path{};
    std::uint32_t face_index = 0;
};

// A built-in face: family class 0 to 5 (others read as 0) and style.
struct BuiltinFaceKey {
    bool bold = false;
    bool italic = false;
    std::uint8_t family = 0;
};

// Installed keys are equal when their face indexes are equal and their paths
// are equal component by component; an installed key never equals a built-in one.
struct FaceKey {
    std::variant<InstalledFaceKey, BuiltinFaceKey> value{};
    friend bool operator==(const FaceKey& a, const FaceKey& b);
};

struct FaceKeyHash {
    std::size_t operator()(const FaceKey& key) const noexcept;
};

class SubstituteFontFace final : public fonts::PdfFont {
public:
    SubstituteFontFace(
        std::shared_ptr<const fonts::FontFace> face,
        std::string name,
        fonts::FontInfo info,
        std::optional<font_mapping::InstalledFace> record,
        FaceKey key,
        std::optional<fonts::DecorationMetrics> decorations,
        float units_per_em)
        : face_(std::move(face))
        , name_(std::move(name))
        , info_(std::move(info))
        , record_(std::move(record))
        , key_(std::move(key))
        , decorations_(decorations)
        , units_per_em_(units_per_em) {}

    [[nodiscard]] std::string_view name() const override { return name_; }
    [[nodiscard]] const fonts::FontInfo& info() const override { return info_; }
    // Two bytes per glyph identifier, high byte first; a single last byte is
    // the high byte of an identifier whose low byte is 0. Text is empty.
    [[nodiscard]] std::vector<fonts::DecodedGlyph> decode(std::string_view bytes) const override;
    // Every character's glyph identifier as two bytes; a character without a
    // glyph (or with glyph 0) fails with has_codes false.
    [[nodiscard]] std::expected<std::string, fonts::EncodeError>
    encode(std::string_view text) const override;
    [[nodiscard]] std::optional<std::string> problem() const override { return std::nullopt; }
    [[nodiscard]] std::optional<fonts::DecorationMetrics> decoration_metrics() const override {
        return decorations_;
    }

    [[nodiscard]] const fonts::FontFace& face() const { return *face_; }
    [[nodiscard]] const std::optional<font_mapping::InstalledFace>& record() const {
        return record_;
    }
    [[nodiscard]] const FaceKey& key() const { return key_; }
    [[nodiscard]] float units_per_em() const { return units_per_em_; }

private:
    std::shared_ptr<const fonts::FontFace> face_;
    std::string name_;
    fonts::FontInfo info_;
    std::optional<font_mapping::InstalledFace> record_;
    FaceKey key_;
    std::optional<fonts::DecorationMetrics> decorations_;
    float units_per_em_ = 1000;
};

// The face record for font `bytes` (face index of an installed key, 0 for a
// built-in one), or null when the bytes do not parse as a font. The record's
// face shares the bytes. Metrics are in
// thousandths of the em, rounded; style flags come from the built-in key, the
// installed record, or else the font's OS/2 and 'post' tables.
[[nodiscard]] std::shared_ptr<const SubstituteFontFace> build_face(
    const FaceKey& key,
    fonts::FontBytes bytes,
    std::string name,
    const font_mapping::InstalledFace* record);

} // namespace quorvane::core::text_edit::api
