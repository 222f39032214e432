// Shared pieces of the page-operation and save tests: generated documents
// with page labels, irregular page trees or shared annotation arrays, and
// qpdf as the independent reader of what the engine writes.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/object_io/view.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {

// `pages` pages whose widths are 100, 110, 120 … (so every page is told
// apart by its size), with an optional /PageLabels body in the catalog.
inline std::string sized_pages_pdf(int pages, const std::string& page_labels = "") {
    PdfBuilder b;
    std::string catalog = "<< /Type /Catalog /Pages 2 0 R";
    if (!page_labels.empty()) {
        catalog += " /PageLabels " + page_labels;
    }
    b.add(1, catalog + " >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + i;
        kids += std::to_string(page) + " 0 R ";
        b.add(
            page,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + 10 * i) +
                " 200] >>");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    return b.build("<< /Root 1 0 R >>");
}

// The engine document's current bytes (a full save), under the engine lock.
inline std::vector<std::uint8_t> engine_bytes(const core::document::OpenDocument& doc) {
    core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
    auto bytes = core::object_io::save_pdfium_document_to_bytes(doc.engine_document->document());
    if (!bytes) {
        ADD_FAILURE() << "the engine did not save";
        return {};
    }
    return std::move(*bytes);
}

// Page widths as the engine reports them now.
inline std::vector<float> engine_page_widths(const core::document::OpenDocument& doc) {
    core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
    const core::engine::LoadedPdfiumDocument& loaded = doc.engine_document->document();
    std::vector<float> widths;
    for (int i = 0; i < loaded.page_count(); ++i) {
        FS_SIZEF size{};
        loaded.bindings().call<&core::engine::PdfiumFunctions::FPDF_GetPageSizeByIndexF>(
            loaded.handle(), i, &size);
        widths.push_back(size.width);
    }
    return widths;
}

// The label the engine gives page `index`, as UTF-8 (ASCII labels only).
inline std::string engine_page_label(const core::document::OpenDocument& doc, int index) {
    core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
    const core::engine::LoadedPdfiumDocument& loaded = doc.engine_document->document();
    const auto& b = loaded.bindings();
    const unsigned long length = b.call<&core::engine::PdfiumFunctions::FPDF_GetPageLabel>(
        loaded.handle(), index, nullptr, 0UL);
    std::vector<unsigned char> buffer(length);
    b.call<&core::engine::PdfiumFunctions::FPDF_GetPageLabel>(
        loaded.handle(), index, buffer.data(), length);
    std::string label;
    for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
        if (buffer[i] == 0 && buffer[i + 1] == 0) {
            break;
        }
        label += static_cast<char>(buffer[i]);
    }
    return label;
}

// What qpdf finds wrong when it reads every object of the file ("" when
// nothing), and the pages it sees.
struct QpdfView {
    std::string problems{};
    std::vector<int> rotations{}; // /Rotate of each page, 0 when absent
    std::vector<double> widths{}; // media box width of each page
};

inline QpdfView qpdf_view(const std::vector<std::uint8_t>& bytes, const char* password = nullptr) {
    QpdfView view;
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile(
            "saved", reinterpret_cast<const char*>(bytes.data()), bytes.size(), password);
        for (QPDFObjectHandle& object : q.getAllObjects()) {
            if (object.isStream()) {
                (void)object.getRawStreamData();
            }
        }
        for (QPDFObjectHandle page : q.getAllPages()) {
            QPDFObjectHandle rotate = page.getKey("/Rotate");
            view.rotations.push_back(rotate.isInteger() ? rotate.getIntValueAsInt() : 0);
            const QPDFObjectHandle::Rectangle box =
                QPDFPageObjectHelper(page).getMediaBox().getArrayAsRectangle();
            view.widths.push_back(box.urx - box.llx);
        }
        for (const QPDFExc& warning : q.getWarnings()) {
            view.problems += warning.what();
            view.problems += '\n';
        }
    } catch (const std::exception& e) {
        view.problems = e.what();
    }
    return view;
}

} // namespace quorvane::testing
