// The files other than PDF that the program can turn into a PDF, told by
// the extension of their name alone (the content is never read here).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvane::core::office {

enum class OfficeFormat : std::uint8_t {
    Docx = 0,
    Doc = 1,
    Rtf = 2,
    Odt = 3,
    Xlsx = 4,
    Xls = 5,
    Ods = 6,
    Csv = 7,
    Pptx = 8,
    Ppt = 9,
    Odp = 10,
};

// The format's canonical extension, its name in lower case ("docx").
std::string_view office_format_extension(OfficeFormat format);

// The office format of the path's lower-cased extension, none otherwise.
std::optional<OfficeFormat> office_format_from_path(const std::filesystem::path& path);

enum class ConvertibleKind : std::uint8_t {
    Text = 0,
    Markdown = 1,
    Html = 2,
    Image = 3,
    Office = 4,
    None = 255,
};

// A kind and, for images and office documents, a second byte: the image
// kind or the office format.
struct ConvertibleFile {
    ConvertibleKind kind = ConvertibleKind::None;
    std::uint8_t sub_kind = 0;
    friend bool operator==(const ConvertibleFile&, const ConvertibleFile&) = default;
};

// txt, text, log: text; md, mkd, mdown, markdown: Markdown; htm, html,
// xhtml: HTML; then the raster image extensions, then the office formats;
// anything else (a PDF too) is none.
ConvertibleFile convertible_file_kind(const std::filesystem::path& path);

} // namespace quorvane::core::office
