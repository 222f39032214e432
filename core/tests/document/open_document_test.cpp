#include "core/src/document/open_document.hpp"

#include "core/src/document/signatures/signature_state.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace quorvane::core::document {
namespace {

using quorvane::testing::handle_over;
using quorvane::testing::many_pages_pdf;
using quorvane::testing::qpdf_encrypt;
using quorvane::testing::QpdfPermissions;
using quorvane::testing::signature_field_pdf;

TEST(OpenDocument, NewHandleStartsEmpty) {
    const OpenDocument doc = handle_over(many_pages_pdf(2));
    ASSERT_NE(doc.engine_document, nullptr);
    EXPECT_EQ(doc.engine_document->structural_changes.load(), 0U);
    EXPECT_EQ(doc.engine.bindings, quorvane::testing::test_engine().bindings);
    EXPECT_FALSE(doc.password.has_value());
    EXPECT_FALSE(doc.file_path || doc.display_name || doc.saved_stamp);
    EXPECT_FALSE(doc.link_free_at || doc.image_free_at);
    EXPECT_EQ(doc.signature_state, signatures::SignatureState{});
    EXPECT_TRUE(doc.layer_view_overrides.empty() && doc.aux_entries.empty());
    EXPECT_TRUE(doc.appearances_created.empty());
    EXPECT_EQ(doc.edit_counter, 0U);
    EXPECT_EQ(doc.change_generation.load(), 0U);
    EXPECT_FALSE(doc.modified);
    EXPECT_FALSE(doc.page_tree_checked);
    EXPECT_FALSE(doc.may_use_user_unit);
    EXPECT_FALSE(doc.page_user_units->is_set());
    EXPECT_FALSE(doc.has_structure_tree->is_set());
    EXPECT_FALSE(doc.shared_list_a->is_set());
    EXPECT_FALSE(doc.redaction_pages->is_set());
    EXPECT_FALSE(doc.shared_flag_c->is_set());
    EXPECT_EQ(doc.form_layer_state->load(), 0);
    EXPECT_FALSE(doc.object_cache->lock()->has_value());
    const auto cache = doc.page_text_cache->state.lock();
    EXPECT_EQ(cache->budget, 134'217'728U);
    EXPECT_EQ(cache->bytes_used, 0U);
    EXPECT_TRUE(cache->records.empty());
    const auto forms = doc.form_state->lock();
    EXPECT_FALSE(forms->page_has_widgets || forms->page_tab_orders || forms->field_list);
}

TEST(OpenDocument, PasswordAndFlagsAreKeptAsGiven) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const OpenDocument doc = new_open_document(
        quorvane::testing::test_engine(),
        quorvane::testing::load_plain(many_pages_pdf(1)),
        std::string(), // an empty password is a password
        true,
        true);
    ASSERT_TRUE(doc.password.has_value());
    EXPECT_EQ(*doc.password, "");
    EXPECT_TRUE(doc.page_tree_checked);
    EXPECT_TRUE(doc.may_use_user_unit);
}

TEST(OpenDocument, SerialsFollowEachOther) {
    const OpenDocument first = handle_over(many_pages_pdf(1));
    const OpenDocument second = handle_over(many_pages_pdf(1));
    EXPECT_GE(first.serial, 1U);
    EXPECT_EQ(second.serial, first.serial + 1);
}

TEST(OpenDocumentDeathTest, FirstHandleOfTheProcessHasSerialOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process
    EXPECT_EXIT(
        {
            const OpenDocument doc = handle_over(many_pages_pdf(1));
            std::exit(doc.serial == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "");
}

TEST(OpenDocument, MovingKeepsTheCounters) {
    OpenDocument doc = handle_over(many_pages_pdf(1));
    install_change(doc);
    const OpenDocument moved = std::move(doc);
    EXPECT_EQ(moved.change_generation.load(), 1U);
    EXPECT_EQ(moved.edit_counter, 1U);
}

// The steps of a change are seen in their order by other threads: the change
// generation moves only after the page-text cache has been emptied. The
// cache's mutex is held here so that install_change stops inside the
// emptying; the change generation must not have moved yet at that moment.
TEST(OpenDocument, InstallChangeBumpsInOrder) {
    OpenDocument doc = handle_over(many_pages_pdf(1));
    {
        auto cache = doc.page_text_cache->state.lock();
        cache->insertion_order.push_back(0);
        cache->records.emplace(0, nullptr);
        cache->bytes_used = 500;
    }
    const std::uint64_t cache_generation = doc.page_text_cache->generation.load();
    std::optional<support::Guarded<PageTextCacheState>::Guard> held(
        doc.page_text_cache->state.lock());
    std::thread installer([&] { install_change(doc); });
    // The cache's generation is raised before the emptying takes the mutex
    // (and after the flag and the edit counter are set).
    while (doc.page_text_cache->generation.load() == cache_generation) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.edit_counter, 1U);
    EXPECT_EQ(doc.change_generation.load(), 0U) << "moved before the cache was emptied";
    EXPECT_EQ((*held)->bytes_used, 500U);
    held.reset();
    installer.join();

    EXPECT_EQ(doc.change_generation.load(), 1U);
    EXPECT_EQ(doc.page_text_cache->generation.load(), cache_generation + 1);
    const auto cache = doc.page_text_cache->state.lock();
    EXPECT_TRUE(cache->records.empty());
    EXPECT_TRUE(cache->insertion_order.empty());
    EXPECT_EQ(cache->bytes_used, 0U);
}

TEST(OpenDocument, ReleasingTheLastShareClosesTheEngineDocument) {
    OpenDocument doc = handle_over(many_pages_pdf(1));
    std::weak_ptr<engine::EngineDocument> watch = doc.engine_document;
    auto worker_share = doc.engine_document;
    {
        const OpenDocument gone = std::move(doc);
    }
    EXPECT_FALSE(watch.expired()); // the worker's share keeps it
    worker_share.reset();
    EXPECT_TRUE(watch.expired());
}

struct PermissionCase {
    std::string_view name;
    const char* password;
    QpdfPermissions granted;
    DocumentPermissions expected;
};

TEST(OpenDocument, PermissionsOfRealDocuments) {
    const std::string plain = many_pages_pdf(1);
    const QpdfPermissions nothing{false, false, false, false, false, false};
    const PermissionCase cases[] = {
        {"unencrypted", nullptr, {}, DocumentPermissions{}},
        {"owner_password", "owner", nothing, DocumentPermissions{}},
        {"user_password_nothing_granted",
         "user",
         nothing,
         {false, false, false, false, false, false, false}},
        {"user_password_print_only",
         "user",
         {true, false, false, false, false, false},
         {true, true, false, false, false, false, false}},
    };
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes =
            c.password == nullptr ? plain : qpdf_encrypt(plain, "user", "owner", c.granted);
        std::optional<std::string> password;
        if (c.password != nullptr) {
            password = c.password;
        }
        const OpenDocument doc = handle_over(bytes, password);
        EXPECT_EQ(doc.permissions, c.expected);
    }
}

TEST(OpenDocument, SignatureStateFromTheEngine) {
    const struct {
        std::string_view name;
        std::string value;
        signatures::SignatureTag tag;
    } cases[] = {
        {"unsigned_field", "", signatures::SignatureTag::Unsigned},
        {"empty_contents", "<< /Type /Sig /Contents <> >>", signatures::SignatureTag::Unsigned},
        {"signed",
         "<< /Type /Sig /Contents <0102030405> /ByteRange [0 10 20 30] >>",
         signatures::SignatureTag::Signed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenDocument doc = handle_over(signature_field_pdf(c.value));
        EXPECT_EQ(doc.signature_state.tag, c.tag);
        EXPECT_EQ(doc.signature_state.signed_length, 0U); // filled by opening
    }
}

TEST(OpenDocument, SignaturesLostIsLoggedOnce) {
    OpenDocument doc = handle_over(signature_field_pdf("<< /Type /Sig /Contents <01> >>"));
    ASSERT_EQ(doc.signature_state.tag, signatures::SignatureTag::Signed);
    doc.signature_state.signed_length = 1234;
    const quorvane::testing::LogCapture log("quorvane_core::document::signatures");
    signatures::warn_signatures_lost_on_rewrite(doc);
    signatures::warn_signatures_lost_on_rewrite(doc);
    const std::string line =
        "info document signé réécrit : les signatures ne survivront pas à l'enregistrement";
    EXPECT_TRUE(log.contains(line));
    EXPECT_EQ(log.lines().size(), 1U);
    EXPECT_EQ(doc.signature_state.tag, signatures::SignatureTag::Lost);
    EXPECT_EQ(doc.signature_state.signed_length, 1234U);
}

TEST(OpenDocument, UnsignedDocumentStaysUnsignedOnRewrite) {
    OpenDocument doc = handle_over(many_pages_pdf(1));
    const quorvane::testing::LogCapture log("quorvane_core::document::signatures");
    signatures::warn_signatures_lost_on_rewrite(doc);
    EXPECT_EQ(doc.signature_state.tag, signatures::SignatureTag::Unsigned);
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
} // namespace quorvane::core::document

namespace quorvane::core::document {
namespace {

TEST(DocumentHasStructureTree, ReadOnceAndKept) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    b.add(4, "<< /Type /StructTreeRoot >>");
    const OpenDocument tagged = handle_over(b.build("<< /Root 1 0 R >>"));
    EXPECT_TRUE(document_has_structure_tree(tagged));
    EXPECT_EQ(tagged.has_structure_tree->get(), true);

    const OpenDocument plain = handle_over(many_pages_pdf(1));
    EXPECT_FALSE(document_has_structure_tree(plain));
    // A stored answer is not computed again.
    const OpenDocument preset = handle_over(many_pages_pdf(1));
    preset.has_structure_tree->set(true);
    EXPECT_TRUE(document_has_structure_tree(preset));
}

} // namespace
} // namespace quorvane::core::document
