// The rendering library as the tests reach it: bound through the engine's own
// binding table from the built file, plus small owners for documents, pages
// and bitmaps and a save helper.
#pragma once

#include "core/src/engine/pdfium_bindings.hpp"
#include "core/src/error/engine_error.hpp"
#include "core/src/support/utf8.hpp"
#include "platform/pdfium/include/pdfium_abi.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::platform::pdfium::testing {

// The program's own binding table: the tests call the library through exactly
// the entry points, loading and initialisation the engine uses.
using Api = core::engine::PdfiumFunctions;

// Bound once per test process and installed like the program does it (which
// initialises the library); a library that cannot be bound ends the process
// with the binding error.
inline const Api& api() {
    static const core::engine::PdfiumBindings& bindings =
        []() -> const core::engine::PdfiumBindings& {
        auto loaded = core::engine::load_pdfium_bindings(QUORVANE_PDFIUM_PATH);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", core::error::engine_error_text(loaded.error()).c_str());
            std::abort();
        }
        core::engine::install_process_bindings(std::move(*loaded));
        return core::engine::process_bindings();
    }();
    return bindings.functions();
}

// A loaded document with the bytes it reads from (kept alive as long as it).
class Document {
public:
    Document() = default;
    explicit Document(std::string bytes, const char* password = nullptr)
        : bytes_(std::make_unique<std::string>(std::move(bytes))) {
        doc_ = api().FPDF_LoadMemDocument64(bytes_->data(), bytes_->size(), password);
        error_ = doc_ == nullptr ? api().FPDF_GetLastError() : 0;
    }
    static Document adopt(FPDF_DOCUMENT doc) {
        Document d;
        d.doc_ = doc;
        return d;
    }
    Document(Document&& other) noexcept
        : bytes_(std::move(other.bytes_))
        , doc_(std::exchange(other.doc_, nullptr))
        , error_(other.error_) {}
    Document& operator=(Document&&) = delete;
    Document(const Document&) = delete;
    ~Document() {
        if (doc_ != nullptr) {
            api().FPDF_CloseDocument(doc_);
        }
    }
    FPDF_DOCUMENT get() const { return doc_; }
    unsigned long error() const { return error_; } // the last error after a refused load

private:
    std::unique_ptr<std::string> bytes_;
    FPDF_DOCUMENT doc_ = nullptr;
    unsigned long error_ = 0;
};

class Page {
public:
    Page(FPDF_DOCUMENT doc, int index)
        : page_(api().FPDF_LoadPage(doc, index)) {}
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page() {
        if (page_ != nullptr) {
            api().FPDF_ClosePage(page_);
        }
    }
    FPDF_PAGE get() const { return page_; }

private:
    FPDF_PAGE page_;
};

class Bitmap {
public:
    explicit Bitmap(FPDF_BITMAP bitmap)
        : bitmap_(bitmap) {}
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap() {
        if (bitmap_ != nullptr) {
            api().FPDFBitmap_Destroy(bitmap_);
        }
    }
    FPDF_BITMAP get() const { return bitmap_; }

private:
    FPDF_BITMAP bitmap_;
};

// A file-write sink appending to a string; `accept` false makes every
// write-block call fail.
struct StringWriter {
    FPDF_FILEWRITE sink{1, &StringWriter::write_block};
    std::string bytes;
    bool accept = true;
    int calls = 0;

    static int write_block(FPDF_FILEWRITE* self, const void* data, unsigned long size) {
        auto* w = reinterpret_cast<StringWriter*>(self);
        ++w->calls;
        if (!w->accept) {
            return 0;
        }
        w->bytes.append(static_cast<const char*>(data), size);
        return 1;
    }
};
static_assert(offsetof(StringWriter, sink) == 0);

// The saved bytes, or nothing when the library refused.
inline std::optional<std::string> save(FPDF_DOCUMENT doc, FPDF_DWORD flags, int version = 0) {
    StringWriter w;
    const FPDF_BOOL ok = version == 0 ? api().FPDF_SaveAsCopy(doc, &w.sink, flags)
                                      : api().FPDF_SaveWithVersion(doc, &w.sink, flags, version);
    if (ok == 0) {
        return std::nullopt;
    }
    return w.bytes;
}

// UTF-16LE bytes up to their zero terminator as UTF-8.
inline std::string utf16le_to_utf8(const std::vector<std::uint8_t>& bytes) {
    std::u16string units = core::support::utf16le_units(bytes.data(), bytes.size());
    units.resize(std::min(units.size(), units.find(u'\0')));
    return core::support::utf16_to_utf8(units);
}

// The width of every page of `doc` in points, in order (-1 for a page
// without a size).
inline std::vector<int> page_widths(FPDF_DOCUMENT doc) {
    std::vector<int> out;
    const int count = api().FPDF_GetPageCount(doc);
    for (int i = 0; i < count; ++i) {
        FS_SIZEF size{};
        out.push_back(
            api().FPDF_GetPageSizeByIndexF(doc, i, &size) ? static_cast<int>(size.width) : -1);
    }
    return out;
}

} // namespace quorvane::platform::pdfium::testing
