// What a document is, as seen from outside, for tests that must show two
// states of a document equal: the bytes a save writes of it, read back by
// qpdf page by page with every reference followed, and every page rendered
// through the engine.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/document/save.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/image_edit/purge/saved_bytes.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing {

// The bytes the save of `document` writes (empty, with a test failure, when
// they cannot be made).
inline std::vector<std::uint8_t> bytes_a_save_writes(const core::document::OpenDocument& document) {
    auto built = core::image_edit::purge::build_document_save_bytes(core::document::document_save_request(document));
    if (!built) {
        ADD_FAILURE() << core::error::to_string(built.error());
        return {};
    }
    return std::move(built->bytes);
}

struct DocumentState {
    std::vector<std::string> pages{};                // qpdf_page_descriptions of the saved bytes
    std::vector<std::vector<std::uint8_t>> images{}; // each page rendered
};

// Pages rendered this many pixels wide: enough for every mark of the test
// documents to reach a pixel.
inline constexpr std::uint32_t state_image_width = 96;

inline DocumentState document_state(const core::document::OpenDocument& document) {
    DocumentState state;
    const std::vector<std::uint8_t> bytes = bytes_a_save_writes(document);
    state.pages = qpdf_page_descriptions(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::uint64_t count = core::engine::document_page_count(document);
    if (state.pages.size() != count) {
        ADD_FAILURE() << "qpdf reads " << state.pages.size() << " pages of the saved bytes, the document has " << count;
    }
    for (std::uint64_t page = 0; page < count; ++page) {
        auto image = core::engine::render_page_bitmap(document, page, state_image_width);
        if (!image) {
            ADD_FAILURE() << "page " << page << ": " << core::error::to_string(image.error());
            state.images.emplace_back();
            continue;
        }
        state.images.push_back(std::move(image->pixels));
    }
    return state;
}

// Empty when the two states are equal; otherwise where they first differ.
inline std::string state_difference(const DocumentState& got, const DocumentState& want) {
    if (got.pages.size() != want.pages.size()) {
        return "saved pages: " + std::to_string(got.pages.size()) + " instead of " + std::to_string(want.pages.size());
    }
    if (got.images.size() != want.images.size()) {
        return "rendered pages: " + std::to_string(got.images.size()) + " instead of " +
               std::to_string(want.images.size());
    }
    for (std::size_t i = 0; i < got.pages.size(); ++i) {
        if (got.pages[i] != want.pages[i]) {
            return "objects of page " + std::to_string(i) + " differ";
        }
        if (got.images[i] != want.images[i]) {
            return "pixels of page " + std::to_string(i) + " differ";
        }
    }
    return {};
}

} // namespace quorvane::testing
