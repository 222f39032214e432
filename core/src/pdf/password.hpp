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

// The password bytes of revisions 2 to 4: the text in PDFDocEncoding, one byte per
// character, characters PDFDocEncoding lacks left out (invalid UTF-8 sequences too).
[[nodiscard]] std::string password_bytes_r2_to_r4(std::string_view utf8);

// True when `c` cannot stand in a revision 4 (AES-128) password as typed: its code
// point is 256 or more, or the byte of that value does not decode in PDFDocEncoding
// to `c` itself (the euro sign, the ligature oe, and the C1 range, for example).
[[nodiscard]] bool is_unrepresentable_in_aes128_password(char32_t c);

} // namespace quorvane::core::pdf
