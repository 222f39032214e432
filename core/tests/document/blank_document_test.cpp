#include "core/src/document/blank_document.hpp"

#include "core/src/engine/page_queries.hpp"
#include "core/tests/document/document_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace quorvane::core::document {
namespace {

struct SizeCase {
    float width;
    float height;
    bool accepted;
};

class BlankDocumentSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BlankDocumentSize, AcceptsThreeTo14400PointsASide) {
    const SizeCase c = GetParam();
    auto created = create_blank_document(quorvane::testing::test_engine(), c.width, c.height);
    ASSERT_EQ(created.has_value(), c.accepted);
    if (!c.accepted) {
        EXPECT_TRUE(created.error().is<error::InvalidPageSize>());
        return;
    }
    EXPECT_EQ(engine::document_page_count(*created), 1U);
    EXPECT_FALSE(created->file_path);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes,
    BlankDocumentSize,
    ::testing::Values(
        SizeCase{595, 842, true},
        SizeCase{3, 3, true},
        SizeCase{14400, 14400, true},
        SizeCase{2.99F, 842, false},
        SizeCase{595, 14400.5F, false},
        SizeCase{0, 0, false},
        SizeCase{-595, 842, false},
        SizeCase{std::numeric_limits<float>::quiet_NaN(), 842, false}));

TEST(BlankDocumentBytes, AreAPdf17FileWithOnePageOfTheSize) {
    auto bytes = blank_document_bytes(new_document_width, new_document_height);
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_TRUE(text.starts_with("%PDF-1.7\n"));
    EXPECT_NE(text.find("/MediaBox [0 0 595 842]"), std::string::npos);
    EXPECT_NE(text.find("/Count 1"), std::string::npos);
}

} // namespace
} // namespace quorvane::core::document
