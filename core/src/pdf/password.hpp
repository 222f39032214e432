// Password text to password bytes for the standard security handler:
// SASLprep (RFC 4013, stored-string rules) for revisions 5 and 6, and
// PDFDocEncoding for revisions 2 to 4.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {

struct SaslprepError {
    enum class Kind : std::uint8_t {
        InvalidUtf8, // the text is not UTF-8
        Prohibited,  // a prohibited code point (control, private use, …)
        Unassigned,  // a code point unassigned in Unicode 3.2
        Bidi,        // the bidirectional rules of RFC 3454 section 6 are broken
        Other,       // any other failure of the preparation library
    };
    Kind kind = Kind::Other;
    std::string message{}; // English, e.g. "SASLprep: prohibited code point"
};

// RFC 4013 with the stored-string rules (unassigned code points refused):
// non-ASCII spaces become U+0020, "mapped to nothing" characters are removed,
// then NFKC. UTF-8 in, UTF-8 out. Safe to call from several threads.
[[nodiscard]] std::expected<std::string, SaslprepError> saslprep(std::string_view utf8);

// The password bytes of revisions 5 and 6: saslprep(), cut to 127 bytes.
[[nodiscard]] std::expected<std::string, SaslprepError> password_bytes_r5_r6(std::string_view utf8);

} // namespace quorvane::core::pdf
