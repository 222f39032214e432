// The rendering library's engine, loaded once for the test program
// (libpdfium.so beside the test executable).
#pragma once

#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"

#include <gtest/gtest.h>

namespace quorvane::testing {

inline const core::engine::PdfEngine& test_engine() {
    static const core::engine::PdfEngine engine = [] {
        auto loaded = core::engine::initialize_pdf_engine();
        if (!loaded) {
            ADD_FAILURE() << core::error::to_string(loaded.error());
            return core::engine::PdfEngine{};
        }
        return *loaded;
    }();
    return engine;
}

} // namespace quorvane::testing
