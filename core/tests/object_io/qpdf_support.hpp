// Encrypted copies of generated files, made by qpdf (an independent
// implementation of the standard security handler), for the load tests.
#pragma once

#include "core/tests/pdf/writer_qpdf.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <qpdf/QPDFWriter.hh>

#include <cstdint>
#include <functional>
#include <memory>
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

using Protect = std::function<void(QPDFWriter&, const char* user, const char* owner)>;

inline Protect protect_r2() {
    return [](QPDFWriter& w, const char* u, const char* o) {
        w.setR2EncryptionParametersInsecure(u, o, true, true, true, true);
    };
}
inline Protect protect_r3() {
    return [](QPDFWriter& w, const char* u, const char* o) {
        w.setR3EncryptionParametersInsecure(
            u, o, true, true, true, true, true, true, qpdf_r3p_full);
    };
}
inline Protect protect_r4(bool aes, bool metadata = true) {
    return [aes, metadata](QPDFWriter& w, const char* u, const char* o) {
        w.setR4EncryptionParametersInsecure(
            u, o, true, true, true, true, true, true, qpdf_r3p_full, metadata, aes);
    };
}
inline Protect protect_r5() {
    return [](QPDFWriter& w, const char* u, const char* o) {
        w.setR5EncryptionParameters(u, o, true, true, true, true, true, true, qpdf_r3p_full, true);
    };
}
inline Protect protect_r6() {
    return [](QPDFWriter& w, const char* u, const char* o) {
        w.setR6EncryptionParameters(u, o, true, true, true, true, true, true, qpdf_r3p_full, true);
    };
}

// qpdf's copy of `pdf` protected with the given password bytes.
inline std::vector<std::uint8_t> encrypt_with_qpdf(
    const std::string& pdf,
    const Protect& protect,
    const std::string& user,
    const std::string& owner) {
    QPDF in;
    in.processMemoryFile("source", pdf.data(), pdf.size());
    QPDFWriter w(in);
    w.setOutputMemory();
    w.setObjectStreamMode(qpdf_o_disable);
    w.setCompressStreams(false);
    protect(w, user.c_str(), owner.c_str());
    w.write();
    const std::shared_ptr<Buffer> buffer = w.getBufferSharedPointer();
    return {buffer->getBuffer(), buffer->getBuffer() + buffer->getSize()};
}

} // namespace quorvane::core::object_io::testing
