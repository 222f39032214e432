// Encrypted copies of generated files, made by qpdf (an independent
// implementation of the standard security handler), for the load tests.
#pragma once

#include "core/tests/pdf/writer_qpdf.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::object_io::testing {

inline constexpr std::string_view content_bytes = "BT /F1 12 Tf 10 10 Td (Hello) Tj ET";
inline constexpr std::string_view title_text = "Secret title";

// A one-page document with a content stream, a text string in /Info and an /ID.
inline std::string plain_source_pdf() {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", content_bytes);
    b.add(5, "<< /Title (Secret title) >>");
    return b.build("<< /Root 1 0 R /Info 5 0 R /ID [<00112233445566778899aabbccddeeff> "
                   "<00112233445566778899aabbccddeeff>] >>");
}

// How qpdf protects a file: the cipher, the rest of qpdf's output kept
// comparable (no object streams, no compression).
using Protect = quorvane::testing::QpdfWrite;

inline Protect protection(quorvane::testing::QpdfCipher cipher, bool metadata = true) {
    return Protect{
        .cipher = cipher,
        .encrypt_metadata = metadata,
        .object_streams = quorvane::testing::QpdfObjectStreams::Disable,
        .compress_streams = false};
}

inline Protect protect_r2() {
    return protection(quorvane::testing::QpdfCipher::Rc4Revision2);
}
inline Protect protect_r3() {
    return protection(quorvane::testing::QpdfCipher::Rc4Revision3);
}
inline Protect protect_r4(bool aes, bool metadata = true) {
    return protection(
        aes ? quorvane::testing::QpdfCipher::Aes128 : quorvane::testing::QpdfCipher::Rc4Revision4,
        metadata);
}
inline Protect protect_r5() {
    return protection(quorvane::testing::QpdfCipher::Aes256Revision5);
}
inline Protect protect_r6() {
    return protection(quorvane::testing::QpdfCipher::Aes256);
}

// qpdf's copy of `pdf` protected with the given password bytes.
inline std::vector<std::uint8_t> encrypt_with_qpdf(
    const std::string& pdf, Protect protect, const std::string& user, const std::string& owner) {
    protect.user = user;
    protect.owner = owner;
    return quorvane::testing::qpdf_rewrite_bytes(pdf, protect);
}

} // namespace quorvane::core::object_io::testing
