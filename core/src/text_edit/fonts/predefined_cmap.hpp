// Predefined CMaps (Identity, the Unicode forms and the CJK encodings whose
// code-to-CID data is compiled in) and the loading of a Type0 font's
// /Encoding, with its usecmap chain.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/text_edit/fonts/cmap.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::text_edit::fonts {

enum class UnicodeForm : std::uint8_t { Ucs2 = 0, Utf16 = 1, Utf8 = 2, Utf32 = 3 };
[[nodiscard]] std::string_view unicode_form_name(UnicodeForm form);

struct PredefinedCMap {
    CMap cmap{};
    bool has_cid_mapping = false;
    std::optional<UnicodeForm> unicode_form{};
};

struct EncodingCMap {
    CMap cmap{};
    bool has_cid_mapping = false;
    std::optional<UnicodeForm> unicode_form{};
    std::string label{};
};

// One row of the predefined CMap table: sorted code ranges with their first
// CID, split at 0xFFFF, and the row it uses.
struct PredefinedRange {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::uint32_t first_cid = 0;
};
struct PredefinedCMapRow {
    std::string_view name{};
    std::optional<std::size_t> parent{};
    std::vector<PredefinedRange> narrow{};
    std::vector<PredefinedRange> wide{};
};

inline constexpr std::size_t predefined_cmap_count = 59;
[[nodiscard]] std::optional<std::size_t> predefined_cmap_index(std::string_view name);
// The row, built from the compiled-in CMap data on its first use.
[[nodiscard]] const PredefinedCMapRow& predefined_cmap_row(std::size_t index);

[[nodiscard]] std::optional<PredefinedCMap> predefined_cmap(std::string_view name);
[[nodiscard]] std::optional<std::uint32_t>
predefined_code_to_cid(std::size_t row, std::uint32_t code);

// `value` already dereferenced (null when the entry is missing).
[[nodiscard]] std::optional<EncodingCMap>
load_encoding_cmap(const pdf::Document& document, const pdf::Object* value, unsigned depth);

} // namespace quorvane::core::text_edit::fonts
