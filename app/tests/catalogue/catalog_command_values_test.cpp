// The 16-bit identifiers of catalogue commands and the text form the
// journal prints for them.
#include "app/src/catalogue/catalog_command.hpp"

#include <gtest/gtest.h>

#include <set>

namespace quorvane::app::catalogue {
namespace {

TEST(CatalogCommandValues, IdentifiersCarryTheTagLowAndTheValueHigh) {
    const std::pair<std::uint16_t, std::string_view> cases[] = {
        {0x0106, "Objects(Align(Center))"},
        {0x042D, "File(Print)"},
        {4 * 256 + 45, "File(Print)"},
        {256 + 36, "RotateView(true)"},
        {36, "RotateView(false)"},
        {256 + 13, "Pointer(Hand)"},
        {13, "Pointer(Select)"},
        {0x0000, "Objects(Cut)"},
        {0x000C, "Objects(Merge)"},
        {0x0107, "Objects(Distribute(Vertical))"},
        {0x0208, "Objects(SameSize(Both))"},
        {14, "Copy"},
        {48, "Combine"},
        {50, "RedactSearch"},
        {60, "Bates"},
        {2 * 256 + 35, "View(TwoPages)"},
        {13 * 256 + 44, "Annotate(Redact)"},
        {8 * 256 + 57, "ShowPanel(Accessibility)"},
        {8 * 256 + 46, "Form(Recognize)"},
    };
    for (const auto& [id, text] : cases) {
        const CatalogCommand c = catalog_command_from_id(id);
        EXPECT_TRUE(is_valid_command(c)) << id;
        EXPECT_EQ(fmt_catalog_command(c), text) << id;
        EXPECT_EQ(catalog_command_id(c), id);
    }
    EXPECT_EQ(catalog_command_id(command(CatalogKind::File, FileToolKind::Print)), 4 * 256 + 45);
    EXPECT_EQ(catalog_command_id(objects_command(ObjectCommand::Align, ObjectAlignment::Center)), 0x0106);
    EXPECT_EQ(catalog_command_id(command(CatalogKind::RotateView, 1)), 256 + 36);
}

// Tags run 0 to 12 for the object commands, 13 to 48 and 50 to 60 for the
// others; 49 and everything above 60 is never a command.
TEST(CatalogCommandValues, TagFortyNineIsNeverACommand) {
    std::set<std::uint8_t> tags;
    for (unsigned id = 0; id < 65536; ++id) {
        const CatalogCommand c = catalog_command_from_id(static_cast<std::uint16_t>(id));
        if (is_valid_command(c)) {
            tags.insert(c.kind);
        }
    }
    EXPECT_FALSE(tags.contains(49));
    EXPECT_EQ(tags.size(), 60u);
    EXPECT_EQ(*tags.begin(), 0);
    EXPECT_EQ(*tags.rbegin(), 60);
    EXPECT_EQ(fmt_catalog_command(catalog_command_from_id(49)), "Invalid(49, 0)");
    EXPECT_EQ(fmt_catalog_command(catalog_command_from_id(0x0514)), "Invalid(20, 5)") << "InsertPdf takes no value";
}

} // namespace
} // namespace quorvane::app::catalogue
