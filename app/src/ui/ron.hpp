// Reads and writes the text of the storage file: one RON map from text keys to
// text values (https://github.com/ron-rs/ron, docs/grammar.md).
//
// The writer has one fixed form: "{}" for no entry; otherwise "{", a line feed,
// one line per entry (four spaces, key, ": ", value, ",", line feed) and "}".
// Strings escape backslash, quotes, NUL, tab, line feed and carriage return
// with two characters, and every character that is not printable or that
// extends a grapheme cluster as \u{hex}. Entries are written in key order, so
// the same map always gives the same bytes.
//
// The reader accepts any RON text whose value is one map of strings: white
// space and (nested) comments where RON allows them, extension attributes,
// raw strings and every string escape RON knows. Text that is not UTF-8 or
// holds anything else is refused whole. Every loop is bounded by the input;
// the input size and the number of entries are bounded by RonLimits.
#pragma once

#include "core/src/support/utf8.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace quorvane::app::ui {

// The stored values: text keys to text values. The order of entries carries
// no meaning; a sorted map keeps the written file stable from one save to the
// next. std::less<> lets callers look keys up with a std::string_view.
using StorageMap = std::map<std::string, std::string, std::less<>>;

struct RonLimits {
    // Longer text is refused by the reader; the salvage reads only this many
    // bytes from the start. The program's own file holds a few dozen values,
    // the largest being the signature libraries with their images.
    std::size_t max_input_bytes = std::size_t{64} << 20;
    // Entries read, duplicate keys included. Each costs a map node, so this
    // bounds memory where tiny entries ("{"":"",...}") would multiply it.
    std::size_t max_entries = std::size_t{1} << 16;
};

struct RonError {
    std::size_t offset = 0; // byte offset of the fault in the text
    std::size_t line = 1;   // 1-based
    std::size_t column = 1; // 1-based, in characters
    std::string message{};  // what was wrong, in English
    friend bool operator==(const RonError&, const RonError&) = default;
};

// "line:column: message", the form the log lines quote.
[[nodiscard]] std::string ron_error_text(const RonError& error);

// The map held by `text`, or where and why it is not one map of strings.
// Bytes that are not UTF-8 are an error at the first bad byte. A key given
// twice keeps the value that comes last.
[[nodiscard]] std::expected<StorageMap, RonError>
parse_ron_map(std::string_view text, const RonLimits& limits = {});

// The fixed text form of `map` (see above). Keys and values are taken as
// UTF-8; a byte sequence that is not UTF-8 is written as U+FFFD, so the file
// written is always readable.
[[nodiscard]] std::string write_ron_map(const StorageMap& map);

// Appends `text` to `out` as a RON string in the writer's form (quotes
// included).
void append_ron_string(std::string& out, std::string_view text);

// Every complete entry of a damaged text. Only the longest UTF-8 prefix is
// considered (at most limits.max_input_bytes long). A cut point is the position
// just after each `",` that a line feed, or a carriage return and line feed,
// follows; the result is the map of the text up to the last cut point that,
// with a line feed and "}" appended, parses; an empty map when none does.
// Runs in one pass over the text. Never fails.
[[nodiscard]] StorageMap salvage_ron_map(std::string_view bytes, const RonLimits& limits = {});

// The length of the longest prefix of `bytes` that is well-formed UTF-8
// (no overlong forms, no surrogates, nothing above U+10FFFF).
using core::support::valid_utf8_prefix_length;

} // namespace quorvane::app::ui
