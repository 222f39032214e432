#include "tests/support/qpdf_peer.hpp"

// qpdf's own smart pointers are not used; this silences its transition notice.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace quorvane::testing {

namespace {

void set_encryption(QPDFWriter& w, const QpdfWrite& how) {
    const QpdfPermissions& p = how.permissions;
    const qpdf_r3_print_e print = p.print ? qpdf_r3p_full : qpdf_r3p_none;
    // Revisions 3 to 6 share their first parameters; the later ones add to them.
    const auto set = [&](auto setter, auto... more) {
        (w.*setter)(
            how.user.c_str(),
            how.owner.c_str(),
            true,
            p.extract,
            p.assemble,
            p.annotate,
            p.fill_forms,
            p.modify,
            print,
            more...);
    };
    const bool aes = how.cipher == QpdfCipher::Aes128;
    switch (how.cipher) {
    case QpdfCipher::None:
        break;
    case QpdfCipher::Rc4Revision2:
        w.setR2EncryptionParametersInsecure(
            how.user.c_str(), how.owner.c_str(), p.print, p.modify, p.extract, p.annotate);
        break;
    case QpdfCipher::Rc4Revision3:
        set(&QPDFWriter::setR3EncryptionParametersInsecure);
        break;
    case QpdfCipher::Rc4Revision4:
    case QpdfCipher::Aes128:
        set(&QPDFWriter::setR4EncryptionParametersInsecure, how.encrypt_metadata, aes);
        break;
    case QpdfCipher::Aes256Revision5:
        set(&QPDFWriter::setR5EncryptionParameters, how.encrypt_metadata);
        break;
    case QpdfCipher::Aes256:
        set(&QPDFWriter::setR6EncryptionParameters, how.encrypt_metadata);
        break;
    }
}

} // namespace

std::string qpdf_rewrite(std::string_view source, const QpdfWrite& how) {
    QPDF in;
    in.setSuppressWarnings(true);
    in.processMemoryFile("source", source.data(), source.size());
    QPDFWriter w(in);
    w.setOutputMemory();
    w.setStaticID(how.static_id);
    switch (how.object_streams) {
    case QpdfObjectStreams::Preserve:
        break;
    case QpdfObjectStreams::Disable:
        w.setObjectStreamMode(qpdf_o_disable);
        break;
    case QpdfObjectStreams::Generate:
        w.setObjectStreamMode(qpdf_o_generate);
        break;
    }
    if (!how.compress_streams) {
        w.setCompressStreams(false);
    }
    if (how.linearize) {
        w.setLinearization(true);
    }
    set_encryption(w, how);
    w.write();
    const std::shared_ptr<Buffer> out = w.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(out->getBuffer()), out->getSize()};
}

std::vector<std::uint8_t> qpdf_rewrite_bytes(std::string_view source, const QpdfWrite& how) {
    const std::string bytes = qpdf_rewrite(source, how);
    return {bytes.begin(), bytes.end()};
}

std::string qpdf_encrypt(
    std::string_view plain,
    std::string_view user,
    std::string_view owner,
    QpdfPermissions permissions,
    QpdfCipher cipher) {
    return qpdf_rewrite(
        plain,
        QpdfWrite{
            .cipher = cipher,
            .user = std::string(user),
            .owner = std::string(owner),
            .permissions = permissions});
}

std::string qpdf_problems(std::string_view bytes, const char* password) {
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile("saved", bytes.data(), bytes.size(), password);
        q.getAllPages();
        QPDFWriter w(q); // rewriting touches every object and stream
        w.setOutputMemory();
        w.write();
        std::string problems;
        for (const QPDFExc& e : q.getWarnings()) {
            problems += e.what();
            problems += '\n';
        }
        return problems;
    } catch (const std::exception& e) {
        return e.what();
    }
}

int qpdf_page_count(std::string_view bytes, const char* password) {
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile("saved", bytes.data(), bytes.size(), password);
        return static_cast<int>(q.getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace quorvane::testing
