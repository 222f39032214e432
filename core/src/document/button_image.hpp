// A picture shown by a push button: an image file decoded for it, and the
// button's appearance made of that picture.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/imaging/imported_image.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

namespace quorvane::core::document {

// The bytes of an image file (PNG, JPEG, GIF, BMP …) decoded for a button;
// the image decoder's error for anything else.
[[nodiscard]] std::expected<imaging::ImportedImage, error::CoreError>
decode_field_image(std::span<const std::uint8_t> bytes);

// Makes `image` the normal appearance of every widget of the push button
// `name`, scaled to fit the widget without distortion and centred, and its
// icon (/MK /I, shown alone). FieldNotFound for an unknown field,
// InvalidParameter "le champ « {} » n'est pas un bouton poussoir" for
// another kind.
[[nodiscard]] std::expected<void, error::CoreError>
set_button_image(OpenDocument& document, std::string_view name, const imaging::ImportedImage& image);

} // namespace quorvane::core::document
