// CMap programs: the PostScript-like text of embedded CMaps and /ToUnicode
// streams, read leniently into one record. Whatever the grammar does not
// accept is skipped; reading never fails.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quorvane::core::text_edit::fonts {

struct CodeKey {
    std::uint8_t length = 0; // 1 to 4 bytes
    std::uint32_t value = 0;
    friend bool operator==(const CodeKey&, const CodeKey&) = default;
};
struct CodeKeyHash {
    std::size_t operator()(const CodeKey& k) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{k.length} << 32U) | k.value);
    }
};

struct CodespaceRange {
    std::string low{};
    std::string high{}; // same length as low, 1 to 4
    friend bool operator==(const CodespaceRange&, const CodespaceRange&) = default;
};

struct CidRange {
    std::uint8_t code_len = 1;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::uint32_t first_cid = 0;
};

// One text whose last character advances with the code, or one text per code.
using BfTarget = std::variant<std::string, std::vector<std::string>>;

struct BfRange {
    BfTarget target{};
    std::uint8_t code_len = 1;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
};

struct CMap {
    std::optional<std::size_t> predefined{}; // row of the predefined CMap table
    std::vector<CodespaceRange> codespace{};
    std::vector<CidRange> cid_ranges{};
    std::vector<CidRange> notdef_ranges{};
    std::vector<BfRange> bf_ranges{};
    std::optional<std::string> name{};
    std::optional<std::string> use_cmap{};
    std::unordered_map<CodeKey, std::uint32_t, CodeKeyHash> cid_chars{};
    std::unordered_map<CodeKey, std::uint32_t, CodeKeyHash> notdef_chars{};
    std::unordered_map<CodeKey, std::string, CodeKeyHash> bf_chars{};
    bool vertical = false;
    std::array<bool, 5> bf_char_lengths{};
};

enum class CMapTokenKind : std::uint8_t {
    Name,
    HexString,
    LiteralString,
    Number,
    Keyword,
    ArrayStart,
    ArrayEnd,
    DictStart,
    DictEnd
};

struct CMapToken {
    CMapTokenKind kind = CMapTokenKind::Keyword;
    std::string text{}; // name or keyword text; string bytes
    double number = 0;
};

struct CMapCursor {
    std::string_view data{};
    std::size_t pos = 0;
};

[[nodiscard]] std::optional<CMapToken> next_cmap_token(CMapCursor& cursor);
[[nodiscard]] std::vector<CMapToken> read_cmap_section(CMapCursor& cursor);
[[nodiscard]] CMap parse_cmap_stream(std::string_view bytes);

[[nodiscard]] std::optional<CodespaceRange>
codespace_range_from(std::string_view low, std::string_view high);
[[nodiscard]] std::optional<BfRange>
bf_range_from(std::string_view low, std::string_view high, BfTarget target);
[[nodiscard]] std::vector<CodespaceRange>
codespace_ranges_from_pairs(const std::vector<std::pair<std::string, std::string>>& pairs);

// UTF-16BE to UTF-8; one byte reads as Latin-1; unpaired surrogates give U+FFFD.
[[nodiscard]] std::string utf16be_to_text(std::string_view bytes);

// Big-endian value of 1 to 4 bytes.
[[nodiscard]] std::uint32_t code_value(std::string_view bytes);

// The /ToUnicode text of a code of `length` bytes.
[[nodiscard]] std::optional<std::string>
cmap_text_for_code(const CMap& cmap, std::uint32_t code, std::size_t length);

[[nodiscard]] bool cmap_has_bf_entries(const CMap& cmap);

} // namespace quorvane::core::text_edit::fonts
