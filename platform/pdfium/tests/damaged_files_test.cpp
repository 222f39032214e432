// Damaged files in the library itself: the full save of an RC4 file whose
// cross-reference data was rebuilt keeps its encryption, and page trees
// MuPDF's own lookup reads differently are read as the document core reads
// them.
#include "core/tests/support/damaged_pdfs.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::platform::pdfium::testing {
namespace {

namespace damaged = quorvane::testing::damaged;

TEST(RepairedRc4File, FullSaveKeepsTheEncryptionAndBothPasswords) {
    for (const auto revision : {damaged::Rc4Revision::R2, damaged::Rc4Revision::R3}) {
        for (const auto damage :
             {damaged::XrefDamage::JunkBeforeHeader, damaged::XrefDamage::WrongStartxref}) {
            SCOPED_TRACE(static_cast<int>(revision) * 10 + static_cast<int>(damage));
            Document doc(damaged::rc4_repaired_pdf(revision, damage), damaged::user_password);
            ASSERT_NE(doc.get(), nullptr);
            // MuPDF cannot append to a file it rebuilt: the full save is the way.
            EXPECT_FALSE(save(doc.get(), FPDF_INCREMENTAL));
            const auto full = save(doc.get(), 0);
            ASSERT_TRUE(full);
            EXPECT_EQ(
                api().FPDF_GetSecurityHandlerRevision(doc.get()),
                revision == damaged::Rc4Revision::R2 ? 2 : 3);
            for (const char* password : {damaged::user_password, damaged::owner_password}) {
                Document reopened(*full, password);
                ASSERT_NE(reopened.get(), nullptr) << password;
                EXPECT_EQ(page_widths(reopened.get()), (std::vector<int>{200, 300, 400}));
                EXPECT_EQ(
                    api().FPDF_GetSecurityHandlerRevision(reopened.get()),
                    api().FPDF_GetSecurityHandlerRevision(doc.get()));
            }
            EXPECT_EQ(Document(*full, "wrong").get(), nullptr);
        }
    }
}

TEST(PageTreeReading, AgreesWithTheDocumentCore) {
    const std::vector<std::vector<int>> expected = {
        {250, 300, 350}, // direct kids
        {200, 300, 200, 400}, // a page named twice
        {300}, // /Pages is a page
        {200, 400}, // nulls and a missing object among the kids
    };
    const auto cases = damaged::page_tree_cases();
    ASSERT_EQ(cases.size(), expected.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Document doc(cases[i].pdf);
        ASSERT_NE(doc.get(), nullptr);
        EXPECT_EQ(page_widths(doc.get()), expected[i]);
        // The saved file reads the same, whether appended to or rewritten.
        for (const FPDF_DWORD flags : {FPDF_DWORD{FPDF_INCREMENTAL}, FPDF_DWORD{0}}) {
            const auto saved = save(doc.get(), flags);
            ASSERT_TRUE(saved) << flags;
            Document reopened(*saved);
            ASSERT_NE(reopened.get(), nullptr);
            EXPECT_EQ(page_widths(reopened.get()), expected[i]) << flags;
        }
    }
}

TEST(PageTreeReading, ARegularTreeIsLeftAsItIs) {
    const std::string pdf = damaged::base_pdf();
    Document doc(pdf);
    ASSERT_NE(doc.get(), nullptr);
    // Nothing changed: the incremental save appends nothing.
    const auto saved = save(doc.get(), FPDF_INCREMENTAL);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, pdf);
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
