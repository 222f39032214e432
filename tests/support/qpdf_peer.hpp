// qpdf as an independent peer in tests and benchmarks: it rewrites a file,
// optionally encrypting it with the standard security handler, so that the
// program's readers meet encryption and object streams they did not write
// themselves, and it reads back what the program wrote. The qpdf headers stay
// in the .cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing {

enum class QpdfCipher : std::uint8_t {
    None,
    Rc4Revision2, // 40-bit RC4
    Rc4Revision3, // 128-bit RC4
    Rc4Revision4, // 128-bit RC4 through a crypt filter
    Aes128,       // revision 4
    Aes256Revision5,
    Aes256, // revision 6
};

struct QpdfPermissions {
    bool print = true;
    bool extract = true;
    bool assemble = true;
    bool annotate = true;
    bool fill_forms = true;
    bool modify = true;
};

enum class QpdfObjectStreams : std::uint8_t { Preserve, Disable, Generate };

struct QpdfWrite {
    QpdfCipher cipher = QpdfCipher::None;
    // Password bytes exactly as qpdf is given them.
    std::string user = "user";
    std::string owner = "owner";
    QpdfPermissions permissions{};
    bool encrypt_metadata = true;
    QpdfObjectStreams object_streams = QpdfObjectStreams::Preserve;
    bool compress_streams = true;
    bool static_id = false;
    bool linearize = false;
};

// `source` read by qpdf (warnings suppressed) and written again as `how`
// says. Throws what qpdf throws when it cannot read the source.
[[nodiscard]] std::string qpdf_rewrite(std::string_view source, const QpdfWrite& how);

[[nodiscard]] std::vector<std::uint8_t>
qpdf_rewrite_bytes(std::string_view source, const QpdfWrite& how);

// An encrypted copy of `plain` made by qpdf.
[[nodiscard]] std::string qpdf_encrypt(
    std::string_view plain,
    std::string_view user,
    std::string_view owner,
    QpdfPermissions permissions = {},
    QpdfCipher cipher = QpdfCipher::Aes256);

// Empty when qpdf reads the whole file, every object and stream included,
// without a warning; otherwise what went wrong.
[[nodiscard]] std::string qpdf_problems(std::string_view bytes, const char* password = nullptr);

// The number of pages qpdf sees, -1 when it cannot read the file.
[[nodiscard]] int qpdf_page_count(std::string_view bytes, const char* password = nullptr);

} // namespace quorvane::testing

namespace quorvane::testing {

// For each page qpdf sees, in order, a text that stands for everything the
// page holds: its dictionary with every reference followed (the /Parent
// link left out, a reference back into the object being described written
// as "cycle"), keys in sorted order and streams with their decoded data.
// Two files whose pages give the same texts hold the same pages, however
// their objects are numbered or laid out. Empty when qpdf cannot read the file.
[[nodiscard]] std::vector<std::string> qpdf_page_descriptions(std::string_view bytes);

} // namespace quorvane::testing
