#include "tests/support/qpdf_peer.hpp"

// qpdf's own smart pointers are not used; this silences its transition notice.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <memory>
#include <set>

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

namespace {

void describe(QPDFObjectHandle object, std::set<QPDFObjGen>& open, std::string& out) {
    const bool indirect = object.isIndirect();
    if (indirect) {
        if (open.contains(object.getObjGen())) {
            out += "cycle";
            return;
        }
        open.insert(object.getObjGen());
    }
    const auto describe_dictionary = [&](QPDFObjectHandle dictionary) {
        out += "<<";
        for (const std::string& key : dictionary.getKeys()) { // sorted
            if (key == "/Parent" || key == "/Length") {
                continue;
            }
            out += key + " ";
            describe(dictionary.getKey(key), open, out);
            out += " ";
        }
        out += ">>";
    };
    if (object.isStream()) {
        describe_dictionary(object.getDict());
        const std::shared_ptr<Buffer> data = object.getStreamData(qpdf_dl_generalized);
        out += "stream[";
        out.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        out += "]";
    } else if (object.isDictionary()) {
        describe_dictionary(object);
    } else if (object.isArray()) {
        out += "[";
        for (int i = 0; i < object.getArrayNItems(); ++i) {
            describe(object.getArrayItem(i), open, out);
            out += " ";
        }
        out += "]";
    } else if (object.isReal()) {
        // ".8" and "0.80" are the same number.
        char number[32];
        std::snprintf(number, sizeof number, "%.6g", object.getNumericValue());
        out += number;
    } else {
        out += object.unparseResolved();
    }
    if (indirect) {
        open.erase(object.getObjGen());
    }
}

} // namespace

std::vector<std::string> qpdf_page_descriptions(std::string_view bytes) {
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile("pages", bytes.data(), bytes.size());
        std::vector<std::string> pages;
        for (QPDFObjectHandle page : q.getAllPages()) {
            std::set<QPDFObjGen> open;
            std::string text;
            describe(page, open, text);
            // Attributes a page takes from the page tree belong to it too.
            for (const char* inherited : {"/Rotate", "/MediaBox", "/CropBox", "/Resources"}) {
                QPDFObjectHandle holder = page;
                while (!holder.hasKey(inherited) && holder.hasKey("/Parent")) {
                    holder = holder.getKey("/Parent");
                }
                if (holder.hasKey(inherited) && !page.hasKey(inherited)) {
                    text += std::string(" inherited ") + inherited + " ";
                    describe(holder.getKey(inherited), open, text);
                }
            }
            pages.push_back(std::move(text));
        }
        return pages;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace quorvane::testing
