// The user's saved handwritten signatures and initials, as the stored values
// "signatures" and "initials" hold them: a header line "quorvane-signatures 1"
// then one tab-separated record a line, drawn ("ink") or image ("png").
// The reader is tolerant: an invalid record is skipped, a foreign header
// empties the library; nothing is reported.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::app::app {

struct StrokePoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const StrokePoint&, const StrokePoint&) = default;
};
using Stroke = std::vector<StrokePoint>;

struct InkSignature {
    std::vector<Stroke> strokes{};
    float width = 0;
    std::array<std::uint8_t, 3> rgb{};
};
struct ImageSignature {
    std::vector<std::uint8_t> png{};
};

struct SignatureRecord {
    std::string name{};
    std::variant<InkSignature, ImageSignature> kind{};
};

struct SignatureLibraryEntry {
    SignatureRecord record{};
    std::uint64_t id = 0;
};

struct SignatureLibrary {
    std::vector<SignatureLibraryEntry> entries{};
    std::uint64_t next_id = 0;
};

// Strokes separated by ";", points by spaces, each point "x,y"; none when a
// point does not read or no stroke has a point. Empty pieces between
// separators are skipped.
std::optional<std::vector<Stroke>> parse_strokes(std::string_view text);

// The library of a stored value; no text gives an empty library.
SignatureLibrary parse_signature_store(std::optional<std::string_view> text);

// The next valid record of `lines` (advanced past it), skipping invalid
// lines; none at the end.
std::optional<SignatureRecord> parse_signature_record(std::string_view& lines);

// `wanted` when no entry has it, else "wanted N" with the first free N from 2.
std::string unique_library_name(const std::vector<SignatureLibraryEntry>& entries, std::string_view wanted);

// Renames entry `id` to `new_name` trimmed; false when there is no such
// entry, the trimmed name is empty or it is already the entry's name.
bool rename_library_entry(std::vector<SignatureLibraryEntry>& entries, std::uint64_t id, std::string_view new_name);

} // namespace quorvane::app::app
