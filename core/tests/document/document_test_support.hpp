// Shared pieces of the open-document tests: the real engine, loading bytes
// into it, encrypted copies made by qpdf, and small generated documents.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/load_with_repairs.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/object_io/flat_page_tree.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "core/tests/support/test_engine.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {

// The bytes loaded into the engine as they are (no repair), under the lock.
inline core::engine::LoadedDocumentPtr
load_plain(const std::string& bytes, std::optional<std::string> password = std::nullopt) {
    core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
    auto loaded =
        core::engine::load_document_from_bytes(test_engine().bindings, to_bytes(bytes), password);
    if (!loaded) {
        ADD_FAILURE() << core::error::engine_error_text(loaded.error());
        return nullptr;
    }
    return std::move(*loaded);
}

// A handle over the bytes as they are, made the way opening makes it.
inline core::document::OpenDocument
handle_over(const std::string& bytes, std::optional<std::string> password = std::nullopt) {
    core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
    return core::document::new_open_document(
        test_engine(), load_plain(bytes, password), password, false, false);
}

// A handle over the bytes loaded with the engine's repairs (and the form-fill
// environment of a document with a form).
inline core::document::OpenDocument
handle_loaded(const std::string& bytes, std::optional<std::string> password = std::nullopt) {
    core::engine::EngineLockGuard lock = core::engine::acquire_engine_lock();
    auto loaded = core::engine::load_document_into_engine(
        test_engine(), to_bytes(bytes), password, core::object_io::engine_load_steps());
    if (!loaded) {
        ADD_FAILURE() << core::error::to_string(loaded.error());
    }
    return core::document::new_open_document(
        test_engine(), loaded ? std::move(*loaded) : nullptr, password, false, false);
}

// A one-page document whose form holds one signature field with the given
// signature value (a dictionary body, or empty for an unsigned field).
inline std::string signature_field_pdf(const std::string& value) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>");
    if (value.empty()) {
        b.add(
            4,
            "<< /FT /Sig /T (Signature1) /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /P 3 0 R "
            ">>");
    } else {
        b.add(
            4,
            "<< /FT /Sig /T (Signature1) /V 5 0 R /Type /Annot /Subtype /Widget /Rect [0 0 0 0] "
            "/P 3 0 R >>");
        b.add(5, value);
    }
    return b.build("<< /Root 1 0 R >>");
}

} // namespace quorvane::testing
