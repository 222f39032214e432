#include "core/src/object_io/cached_view.hpp"

#include "core/src/document/open_document.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/object_io/qpdf_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::object_io {
namespace {

class CachedView : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = engine::initialize_pdf_engine_from({std::filesystem::path(QUORVANE_BIN_DIR)});
        ASSERT_TRUE(engine.has_value()) << error::to_string(engine.error());
        engine_ = *engine;
    }

    std::optional<document::OpenDocument>
    open(std::vector<std::uint8_t> bytes, const std::optional<std::string>& password) {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        auto loaded =
            engine::load_document_from_bytes(engine_.bindings, std::move(bytes), password);
        EXPECT_TRUE(loaded.has_value());
        if (!loaded) {
            return std::nullopt;
        }
        return document::new_open_document(engine_, std::move(*loaded), password, false, false);
    }

    engine::PdfEngine engine_;
};

TEST_F(CachedView, BuiltOncePerChangeGeneration) {
    auto document =
        open(quorvane::testing::to_bytes(quorvane::testing::many_pages_pdf(3)), std::nullopt);
    ASSERT_TRUE(document.has_value());
    auto source_of = [](ObjectLevelView& view) {
        view.slots.get_or_insert<int>() += 1;
        return view.source.get();
    };
    auto first = with_object_level_view(*document, source_of);
    auto second = with_object_level_view(*document, source_of);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*first, *second);
    auto slot = with_object_level_view(
        *document, [](ObjectLevelView& view) { return *view.slots.find<int>(); });
    EXPECT_EQ(*slot, 2);

    document::install_change(*document);
    auto after_edit = with_object_level_view(*document, [](ObjectLevelView& view) {
        EXPECT_TRUE(view.slots.empty());
        EXPECT_EQ(view.page_ids.size(), 3u);
    });
    ASSERT_TRUE(after_edit.has_value());
    auto third = with_object_level_view(*document, source_of);
    EXPECT_NE(*third, *first);
    EXPECT_EQ(engine::engine_lock_depth(), 0u);
}

TEST_F(CachedView, UsesTheDocumentsPassword) {
    auto bytes = testing::encrypt_with_qpdf(
        quorvane::testing::many_pages_pdf(2), testing::protect_r4(true), "user", "owner");
    auto document = open(bytes, std::string("owner"));
    ASSERT_TRUE(document.has_value());
    auto checked = with_object_level_view(*document, [](ObjectLevelView& view) {
        EXPECT_FALSE(view.problem.has_value());
        EXPECT_TRUE(view.encryption.has_value());
        return require_sound_view(view).has_value();
    });
    ASSERT_TRUE(checked.has_value());
    EXPECT_TRUE(*checked);
}

TEST(RequireSoundView, ProblemBecomesDamagedStructure) {
    ObjectLevelView view;
    EXPECT_TRUE(require_sound_view(view).has_value());
    view.problem = "arbre des pages lu différemment (11 pages au lieu de 12)";
    auto refused = require_sound_view(view);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(
        refused.error().get_if<error::DamagedStructure>()->text,
        "arbre des pages lu différemment (11 pages au lieu de 12)");
}

} // namespace
} // namespace quorvane::core::object_io
