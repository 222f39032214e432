// qpdf as an independent party in the tests: it encrypts generated files
// and reads back what the library wrote.
#pragma once

// qpdf's own smart pointers are not used; this silences its transition notice.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <string>

namespace quorvane::platform::pdfium::testing {

enum class Encryption { rc4_128, aes_128, aes_256 };

struct Permissions {
    bool print = true;
    bool extract = true;
    bool assemble = true;
    bool annotate = true;
    bool fill_forms = true;
    bool modify = true;
};

// An encrypted copy of `plain` made by qpdf.
inline std::string encrypt(
    const std::string& plain,
    Encryption method,
    const char* user,
    const char* owner,
    Permissions p = {}) {
    QPDF in;
    in.processMemoryFile("plain", plain.data(), plain.size());
    QPDFWriter w(in);
    w.setOutputMemory();
    const qpdf_r3_print_e print = p.print ? qpdf_r3p_full : qpdf_r3p_none;
    switch (method) {
    case Encryption::rc4_128:
        w.setR3EncryptionParametersInsecure(
            user, owner, true, p.extract, p.assemble, p.annotate, p.fill_forms, p.modify, print);
        break;
    case Encryption::aes_128:
        w.setR4EncryptionParametersInsecure(
            user,
            owner,
            true,
            p.extract,
            p.assemble,
            p.annotate,
            p.fill_forms,
            p.modify,
            print,
            true,
            true);
        break;
    case Encryption::aes_256:
        w.setR6EncryptionParameters(
            user,
            owner,
            true,
            p.extract,
            p.assemble,
            p.annotate,
            p.fill_forms,
            p.modify,
            print,
            true);
        break;
    }
    w.write();
    const std::shared_ptr<Buffer> out = w.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(out->getBuffer()), out->getSize()};
}

// Empty when qpdf reads the whole file, every object and stream included,
// without a warning; otherwise what went wrong.
inline std::string qpdf_problems(const std::string& bytes, const char* password = nullptr) {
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

// The number of pages qpdf sees, -1 when it cannot read the file.
inline int qpdf_page_count(const std::string& bytes, const char* password = nullptr) {
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile("saved", bytes.data(), bytes.size(), password);
        return static_cast<int>(q.getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace quorvane::platform::pdfium::testing
