// Generated files with the kinds of damage real PDFs carry, one maker per
// kind, for the tests of the object layer and of the document core: an
// RC4-encrypted file whose cross-reference data must be rebuilt, a /Prev
// chain that loops, a catalog with a token too many, page trees the
// readers disagree on, object streams nested in one another and a file
// whose last token is cut.
//
// Header-only; encryption by qpdf (an independent writer).
#pragma once

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif

#include "core/tests/support/pdf_builder.hpp"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFJob.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFWriter.hh>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing::damaged {

// Page i (from 0) of the base document is 200 + 100 i points wide, so that
// page order shows in the widths.
inline std::string page_body(int width, int contents) {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) +
           " 100] /Contents " + std::to_string(contents) + " 0 R >>";
}

inline constexpr std::string_view content = "0 0 1 rg 10 10 50 50 re f";

// Three pages (objects 3, 4, 5; contents 6), /Info 7 and an /ID.
inline PdfBuilder base_builder() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    b.add(3, page_body(200, 6));
    b.add(4, page_body(300, 6));
    b.add(5, page_body(400, 6));
    b.add_stream(6, "<< >>", content);
    b.add(7, "<< /Producer (Quorvane tests) >>");
    return b;
}

inline constexpr std::string_view base_trailer =
    "<< /Root 1 0 R /Info 7 0 R /ID [<00112233445566778899aabbccddeeff> "
    "<00112233445566778899aabbccddeeff>] >>";

inline std::string base_pdf() {
    return base_builder().build(base_trailer);
}

enum class Rc4Revision { R2, R3 };
enum class XrefDamage { JunkBeforeHeader, WrongStartxref };

inline constexpr const char* user_password = "lecteur";
inline constexpr const char* owner_password = "proprio";

// qpdf's RC4 encryption of `plain` (classic cross-reference table, no
// object streams).
inline std::string rc4_encrypted(const std::string& plain, Rc4Revision revision) {
    QPDF in;
    in.processMemoryFile("plain", plain.data(), plain.size());
    QPDFWriter w(in);
    w.setOutputMemory();
    w.setObjectStreamMode(qpdf_o_disable);
    w.setStaticID(true); // the same bytes on every run
    if (revision == Rc4Revision::R2) {
        w.setR2EncryptionParametersInsecure(user_password, owner_password, true, true, true, true);
    } else {
        w.setR3EncryptionParametersInsecure(
            user_password, owner_password, true, true, true, true, true, true, qpdf_r3p_full);
    }
    w.write();
    const std::shared_ptr<Buffer> out = w.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(out->getBuffer()), out->getSize()};
}

// The file with its cross-reference data made unusable as it stands: bytes
// before "%PDF-" shift every offset, or the last startxref names a place
// that holds no table.
inline std::string with_xref_damage(std::string pdf, XrefDamage damage) {
    if (damage == XrefDamage::JunkBeforeHeader) {
        return "junk written by a mail gateway\n" + pdf;
    }
    const auto at = pdf.rfind("startxref");
    const auto number = pdf.find_first_of("0123456789", at);
    const auto end = pdf.find_first_not_of("0123456789", number);
    pdf.replace(number, end - number, std::to_string(pdf.size() / 3));
    return pdf;
}

inline std::string rc4_repaired_pdf(Rc4Revision revision, XrefDamage damage) {
    return with_xref_damage(rc4_encrypted(base_pdf(), revision), damage);
}

// One update section holding `objects` (number, body) with its own table
// and a /Prev written as ten digits, so that it can point forward.
inline std::string update_section(
    std::size_t at, const std::vector<std::pair<int, std::string>>& objects, std::size_t prev,
    std::size_t* xref_offset) {
    std::string out;
    std::vector<std::pair<int, std::size_t>> offsets;
    for (const auto& [number, body] : objects) {
        offsets.emplace_back(number, at + out.size());
        out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    *xref_offset = at + out.size();
    out += "xref\n";
    for (const auto& [number, offset] : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += std::to_string(number) + " 1\n" + line;
    }
    char prev_text[16];
    std::snprintf(prev_text, sizeof prev_text, "%010zu", prev);
    out += "trailer\n<< /Size 8 /Root 1 0 R /Info 7 0 R /Prev " + std::string(prev_text) +
           " >>\nstartxref\n" + std::to_string(*xref_offset) + "\n%%EOF\n";
    return out;
}

// The base file and two updates whose /Prev entries name each other: the
// newest section holds a new catalog, the middle one new /Info, and the
// chain never reaches the first section, which holds the pages.
inline std::string prev_loop_pdf() {
    std::string pdf = base_pdf();
    // The middle section's length does not depend on the /Prev value (ten
    // digits), so it is written twice: once to learn where the newest goes.
    std::size_t middle_xref = 0;
    const std::vector<std::pair<int, std::string>> middle = {
        {7, "<< /Producer (Quorvane tests, second edition) >>"}};
    const std::string probe = update_section(pdf.size(), middle, 0, &middle_xref);
    const std::size_t newest_at = pdf.size() + probe.size();
    std::size_t newest_xref = 0;
    const std::string newest = update_section(
        newest_at, {{1, "<< /Type /Catalog /Pages 2 0 R /PageMode /UseNone >>"}}, middle_xref,
        &newest_xref);
    pdf += update_section(pdf.size(), middle, newest_xref, &middle_xref);
    pdf += newest;
    return pdf;
}

// A catalog with a stray "0 R" after a reference.
inline std::string stray_token_catalog_pdf() {
    PdfBuilder b = base_builder();
    b.add(1, "<< /Type /Catalog /Extra 7 0 R 0 R /Pages 2 0 R >>");
    return b.build(base_trailer);
}

// Page trees the readers used to count differently. Each comes with the
// number of pages every reader must now find and the width of page 1.
struct PageTreeCase {
    const char* name;
    std::string pdf;
    std::uint64_t pages;
    float first_width;
};

inline std::vector<PageTreeCase> page_tree_cases() {
    std::vector<PageTreeCase> cases;
    {
        PdfBuilder b = base_builder();
        b.add(
            2,
            "<< /Type /Pages /Kids [<< /Type /Page /MediaBox [0 0 250 100] /Contents 6 0 R >> "
            "4 0 R << /Type /Page /MediaBox [0 0 350 100] >>] /Count 3 >>");
        cases.push_back({"direct_kids", b.build(base_trailer), 3, 250.0F});
    }
    {
        PdfBuilder b = base_builder();
        b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R 5 0 R] /Count 4 >>");
        cases.push_back({"page_named_twice", b.build(base_trailer), 4, 200.0F});
    }
    {
        PdfBuilder b = base_builder();
        b.add(1, "<< /Type /Catalog /Pages 4 0 R >>");
        cases.push_back({"pages_is_a_page", b.build(base_trailer), 1, 300.0F});
    }
    {
        PdfBuilder b = base_builder();
        b.add(2, "<< /Type /Pages /Kids [null 3 0 R null 99 0 R 5 0 R null] /Count 6 >>");
        cases.push_back({"kids_full_of_nulls", b.build(base_trailer), 2, 200.0F});
    }
    return cases;
}

// The data of an object stream holding `objects` (number, body), and the
// length of its header of number/offset pairs (/First).
inline std::pair<std::string, std::size_t>
object_stream_data(const std::vector<std::pair<int, std::string>>& objects) {
    std::string header;
    std::string body;
    for (const auto& [number, text] : objects) {
        header += std::to_string(number) + " " + std::to_string(body.size()) + " ";
        body += text + "\n";
    }
    return {header + body, header.size()};
}

inline std::string object_stream_object(const std::vector<std::pair<int, std::string>>& objects) {
    const auto [data, first] = object_stream_data(objects);
    return "<< /Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
           std::to_string(first) + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
           data + "\nendstream";
}

// An object stream written inside another one: object 10 is an object
// stream holding pages 4 and 5, and it is itself stored in object stream 11;
// the cross-reference stream (object 12) says so.
inline std::string nested_object_streams_pdf() {
    const std::string inner = object_stream_object({{4, page_body(300, 6)}, {5, page_body(400, 6)}});
    const std::string outer = object_stream_object({{10, inner}});
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> offsets;
    const std::vector<std::pair<int, std::string>> top = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
        {3, page_body(200, 6)},
        {6, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" +
                std::string(content) + "\nendstream"},
        {7, "<< /Producer (Quorvane tests) >>"},
        {11, outer}};
    for (const auto& [number, body] : top) {
        offsets[number] = out.size();
        out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t xref_at = out.size();
    offsets[12] = xref_at;
    auto row = [](int type, std::size_t field2, int field3) {
        std::string r(7, '\0');
        r[0] = static_cast<char>(type);
        for (int k = 0; k < 4; ++k) {
            r[1 + k] = static_cast<char>((field2 >> (8 * (3 - k))) & 0xFF);
        }
        r[5] = static_cast<char>((field3 >> 8) & 0xFF);
        r[6] = static_cast<char>(field3 & 0xFF);
        return r;
    };
    std::string rows;
    for (int number = 0; number <= 12; ++number) {
        if (number == 0) {
            rows += row(0, 0, 65535);
        } else if (number == 4 || number == 5) {
            rows += row(2, 10, number - 4);
        } else if (number == 10) {
            rows += row(2, 11, 0);
        } else if (offsets.contains(number)) {
            rows += row(1, offsets[number], 0);
        } else {
            rows += row(0, 0, 0);
        }
    }
    out += "12 0 obj\n<< /Type /XRef /Size 13 /W [1 4 2] /Root 1 0 R /Info 7 0 R /ID "
           "[<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>] /Length " +
           std::to_string(rows.size()) + " >>\nstream\n" + rows + "\nendstream\nendobj\n";
    out += "startxref\n" + std::to_string(xref_at) + "\n%%EOF\n";
    return out;
}

// The base file whose last object lost the end of its last token: /Info
// ends with ">" instead of ">>", so neither reader can load it.
inline std::string cut_last_token_pdf() {
    PdfBuilder b = base_builder();
    b.add(7, "<< /Producer (Quorvane tests) >");
    return b.build(base_trailer);
}

// A damaged file, its password (none when not encrypted), the pages every
// reader must find in it and the width of its first page.
struct DamagedFile {
    const char* name;
    std::string pdf;
    std::optional<std::string> password;
    std::uint64_t pages;
    float first_width;
};

// One file of every kind, with the page count all readers must agree on.
inline std::vector<DamagedFile> damaged_files() {
    std::vector<DamagedFile> files = {
        {"rc4_r2_junk_before_header",
         rc4_repaired_pdf(Rc4Revision::R2, XrefDamage::JunkBeforeHeader),
         user_password, 3, 200.0F},
        {"rc4_r3_junk_before_header",
         rc4_repaired_pdf(Rc4Revision::R3, XrefDamage::JunkBeforeHeader),
         user_password, 3, 200.0F},
        {"rc4_r2_wrong_startxref",
         rc4_repaired_pdf(Rc4Revision::R2, XrefDamage::WrongStartxref),
         user_password, 3, 200.0F},
        {"rc4_r3_wrong_startxref_owner",
         rc4_repaired_pdf(Rc4Revision::R3, XrefDamage::WrongStartxref),
         owner_password, 3, 200.0F},
        {"prev_chain_loop", prev_loop_pdf(), std::nullopt, 3, 200.0F},
        {"stray_token_in_catalog", stray_token_catalog_pdf(), std::nullopt, 3, 200.0F},
        {"nested_object_streams", nested_object_streams_pdf(), std::nullopt, 3, 200.0F},
        {"cut_last_token", cut_last_token_pdf(), std::nullopt, 3, 200.0F},
    };
    for (PageTreeCase& c : page_tree_cases()) {
        files.push_back({c.name, std::move(c.pdf), std::nullopt, c.pages, c.first_width});
    }
    return files;
}

// qpdf --check on the bytes, through qpdf's own job code: 0 when clean,
// QPDFJob::EXIT_WARNING (3) for warnings, QPDFJob::EXIT_ERROR (2) for errors.
inline int qpdf_check(const std::string& bytes, const std::optional<std::string>& password) {
    static int serial = 0;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("quorvane-qpdf-check-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) +
         ".pdf");
    std::ofstream(path, std::ios::binary) << bytes;
    std::ostringstream sink;
    int code = QPDFJob::EXIT_ERROR;
    try {
        QPDFJob job;
        const std::shared_ptr<QPDFLogger> logger = QPDFLogger::create();
        logger->setOutputStreams(&sink, &sink);
        job.setLogger(logger);
        const std::string password_argument = "--password=" + password.value_or("");
        const std::string file = path.string();
        const char* argv[] = {"qpdf", "--check", password_argument.c_str(), file.c_str(), nullptr};
        job.initializeFromArgv(argv);
        job.run();
        code = job.getExitCode();
    } catch (const std::exception&) {
        code = QPDFJob::EXIT_ERROR;
    }
    std::filesystem::remove(path);
    return code;
}

} // namespace quorvane::testing::damaged
