// Rewriting the modification dates inside an XMP metadata packet without
// touching anything else of it: the properties ModifyDate and MetadataDate
// of the XMP basic schema, written as elements or as attributes.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace quorvane::core::metadata {

// The XMP basic namespace, bound to the prefix "xmp" (older packets: "xap").
inline constexpr std::string_view xmp_basic_namespace = "http://ns.adobe.com/xap/1.0/";

// `packet` with the value of every date property replaced by `date`: the raw
// value of an attribute, or the whole content of an element that holds no
// child element (comments and CDATA inside it are replaced too). A name is a
// date property when its local part is "ModifyDate" or "MetadataDate" and it
// resolves to the XMP basic namespace, or its prefix is "xmp" or "xap" and
// declared nowhere in scope; an attribute without prefix never is. When the
// packet ends with "<?xpacket end" after white space, the padding spaces
// before it absorb the change of length where they can. A malformed packet
// (a tag that does not close, an end tag that does not match) is the
// reader's error text; nothing else fails.
[[nodiscard]] std::expected<std::string, std::string>
update_xmp_dates(std::string_view packet, std::string_view date);

// Whether `bytes` is well-formed UTF-8.
[[nodiscard]] bool is_valid_utf8(std::string_view bytes);

} // namespace quorvane::core::metadata
