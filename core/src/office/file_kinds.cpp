#include "core/src/office/file_kinds.hpp"

#include "core/src/imaging/image_kind.hpp"
#include "core/src/support/file_extension.hpp"

#include <array>
#include <utility>

namespace quorvane::core::office {

namespace {

constexpr std::array<std::string_view, 11> format_extensions{
    "docx", "doc", "rtf", "odt", "xlsx", "xls", "ods", "csv", "pptx", "ppt", "odp"};

} // namespace

std::string_view office_format_extension(OfficeFormat format) {
    return format_extensions.at(static_cast<std::size_t>(format));
}

std::optional<OfficeFormat> office_format_from_path(const std::filesystem::path& path) {
    const auto extension = support::lowercase_extension(path);
    if (!extension) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < format_extensions.size(); ++i) {
        if (*extension == format_extensions[i]) {
            return static_cast<OfficeFormat>(i);
        }
    }
    return std::nullopt;
}

ConvertibleFile convertible_file_kind(const std::filesystem::path& path) {
    static constexpr std::array<std::pair<std::string_view, ConvertibleKind>, 10> text_kinds{{
        {"txt", ConvertibleKind::Text},
        {"text", ConvertibleKind::Text},
        {"log", ConvertibleKind::Text},
        {"md", ConvertibleKind::Markdown},
        {"mkd", ConvertibleKind::Markdown},
        {"mdown", ConvertibleKind::Markdown},
        {"markdown", ConvertibleKind::Markdown},
        {"htm", ConvertibleKind::Html},
        {"html", ConvertibleKind::Html},
        {"xhtml", ConvertibleKind::Html},
    }};
    const auto extension = support::lowercase_extension(path);
    if (!extension) {
        return {};
    }
    for (const auto& [name, kind] : text_kinds) {
        if (*extension == name) {
            return {.kind = kind};
        }
    }
    if (const auto image = imaging::image_kind_from_extension(*extension)) {
        return {.kind = ConvertibleKind::Image, .sub_kind = static_cast<std::uint8_t>(*image)};
    }
    if (const auto format = office_format_from_path(path)) {
        return {.kind = ConvertibleKind::Office, .sub_kind = static_cast<std::uint8_t>(*format)};
    }
    return {};
}

} // namespace quorvane::core::office
