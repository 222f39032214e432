// Reading image XObjects and inline images out of page content: the filter
// names of inline images.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::core::image_edit {

// The full filter name for the abbreviations inline images may use
// (ISO 32000-2, Table 92): A85, AHx, CCF, DCT, LZW, RL and Fl give
// ASCII85Decode, ASCIIHexDecode, CCITTFaxDecode, DCTDecode, LZWDecode,
// RunLengthDecode and FlateDecode. The comparison is exact and
// case-sensitive; any other name comes back unchanged.
[[nodiscard]] std::string expand_filter_abbreviation(std::string_view name);

} // namespace quorvane::core::image_edit
