// Facts about images that the object clipboard and the edit installation
// read: whether an inline image can be kept as it is, and a fingerprint of an
// image XObject.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace quorvane::core::image_edit {

// For the bytes of one inline image (BI … EI): true unless its colour space
// (/ColorSpace or /CS) is G, RGB, CMYK, I, Indexed, DeviceGray, DeviceRGB or
// DeviceCMYK, or an Indexed (or I) array over one of the device spaces. An
// image without a colour space, and bytes that hold no inline image, need
// conversion too.
[[nodiscard]] bool inline_image_needs_conversion(std::string_view content_bytes);

// The 64-bit FNV-1a hash of the fingerprints: start from the offset basis
// and feed bytes in order.
inline constexpr std::uint64_t fnv1a_offset_basis = 0xCBF29CE484222325ULL;
void fnv1a(std::uint64_t& hash, std::string_view bytes) noexcept;

// A 64-bit fingerprint of an image XObject: FNV-1a over its dictionary as the
// edit writer writes it and its stored data. None when the object is missing
// or not a stream of /Subtype /Image.
[[nodiscard]] std::optional<std::uint64_t>
image_object_fingerprint(const std::map<pdf::ObjectId, pdf::Object>& objects, pdf::ObjectId id);

} // namespace quorvane::core::image_edit
