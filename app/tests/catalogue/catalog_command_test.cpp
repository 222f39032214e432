#include "app/src/catalogue/catalog_command.hpp"

#include "app/src/annotate/slug.hpp"
#include "app/src/catalogue/command_catalogue.hpp"
#include "app/src/i18n/translate.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace quorvane::app::catalogue {
namespace {

TEST(CatalogCommandIds, Table) {
    const std::pair<CatalogCommand, std::string_view> cases[] = {
        {command(CatalogKind::Pointer, PointerKind::Select), "tool.select"},
        {command(CatalogKind::Annotate, AnnotateToolKind::Select), "tool.select"},
        {command(CatalogKind::Pointer, PointerKind::Hand), "tool.hand"},
        {command(CatalogKind::EditText), "tool.edit-text"},
        {command(CatalogKind::EditImage), "tool.edit-text"},
        {command(CatalogKind::Delete), "cmd.pages.delete"},
        {command(CatalogKind::PageTool, PageToolKind::Delete), "tool.pages.delete"},
        {command(CatalogKind::PageTool, PageToolKind::Crop), "tool.pages.crop"},
        {command(CatalogKind::View, 1), "cmd.view.single-page"},
        {command(CatalogKind::View, 2), "cmd.view.two-pages"},
        {command(CatalogKind::RotateView, 1), "cmd.view.rotate-right"},
        {command(CatalogKind::RotateView, 0), "cmd.view.rotate-left"},
        {objects_command(ObjectCommand::SameSize, SameSizeKind::Both),
         "cmd.objects.same-size-both"},
        {objects_command(ObjectCommand::Align, ObjectAlignment::Left), "cmd.objects.align-left"},
        {objects_command(ObjectCommand::Distribute, DistributeAxis::Vertical),
         "cmd.objects.distribute-vertical"},
        {objects_command(ObjectCommand::SelectAll), "cmd.objects.select-all"},
        {command(CatalogKind::ShowPanel, SidePanelKind::SearchResults), "panel.results"},
        {command(CatalogKind::Annotate, AnnotateToolKind::StrikeOut), "tool.strike-out"},
        {command(CatalogKind::Annotate, AnnotateToolKind::FreeText), "tool.free-text"},
        {command(CatalogKind::File, FileToolKind::PageLabels), "cmd.file.page-labels"},
        {command(CatalogKind::File, FileToolKind::Ocr), "cmd.file.ocr"},
        {command(CatalogKind::Form, FormToolKind::BlankCopy), "cmd.form.blank-copy"},
        {command(CatalogKind::ToggleFieldHighlight), "cmd.form.highlight-fields"},
        {command(CatalogKind::DarkPagesSetting), "cmd.view.dark-pages"},
        {command(CatalogKind::AdminSettings), "cmd.app.admin-settings"},
        {command(CatalogKind::Bates), "cmd.file.bates"},
    };
    for (const auto& [cmd, id] : cases) {
        EXPECT_EQ(command_automation_id(cmd), id) << command_text(cmd);
    }
}

// Every command of every kind has an identifier of one of the three shapes.
TEST(CatalogCommandIds, EveryCommandHasAWellFormedIdentifier) {
    const std::regex shape(
        R"((tool\.pages\.[a-z]+|tool\.[a-z-]+|panel\.[a-z]+|cmd\.(edit|pages|form|view|file|tools|objects|redact|app)\.[a-z-]+))");
    std::size_t commands = 0;
    std::set<std::string> texts;
    for (std::uint16_t kind = 0; kind < 256; ++kind) {
        for (std::uint16_t argument = 0; argument < 256; ++argument) {
            const CatalogCommand cmd{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(argument)};
            if (!is_valid_command(cmd)) {
                continue;
            }
            ++commands;
            const std::string id = command_automation_id(cmd);
            EXPECT_TRUE(std::regex_match(id, shape)) << command_text(cmd) << " -> " << id;
            texts.insert(command_text(cmd));
        }
    }
    // 39 kinds without payload, then 2 + 3 + 3 + 2 + 15 + 13 + 9 + 21 + 9.
    EXPECT_EQ(commands, 39u + 2 + 3 + 3 + 2 + 15 + 13 + 9 + 21 + 9);
    EXPECT_EQ(texts.size(), commands); // the textual forms are all different
}

TEST(CatalogCommandText, Forms) {
    EXPECT_EQ(command_text(command(CatalogKind::Copy)), "Copy");
    EXPECT_EQ(command_text(command(CatalogKind::Annotate, AnnotateToolKind::StrikeOut)), "Annotate(StrikeOut)");
    EXPECT_EQ(
        command_text(objects_command(ObjectCommand::Align, ObjectAlignment::Left)),
        "Objects(Align(Left))");
    EXPECT_EQ(command_text(command(CatalogKind::RotateView, 1)), "RotateView(true)");
    // The two bytes: object commands in tags 0 to 12, every other kind 13 on.
    EXPECT_EQ(command(CatalogKind::Pointer, PointerKind::Hand), (CatalogCommand{13, 1}));
    EXPECT_EQ(command(CatalogKind::PageTool, PageToolKind::Crop), (CatalogCommand{21, 1}));
    EXPECT_EQ(command(CatalogKind::Bates), (CatalogCommand{60, 0}));
    EXPECT_EQ(command_text(CatalogCommand{6, 5}), "Objects(Align(Bottom))");
    EXPECT_EQ(command_text(CatalogCommand{61, 0}), "Invalid(61, 0)");
    EXPECT_EQ(command_text(CatalogCommand{49, 0}), "Invalid(49, 0)"); // no Objects tag up there
    EXPECT_EQ(command_text(CatalogCommand{14, 3}), "Invalid(14, 3)");
    EXPECT_EQ(command_text(CatalogCommand{0, 1}), "Invalid(0, 1)");
    EXPECT_EQ(command_automation_id(CatalogCommand{21, 3}), "cmd.invalid");
}

TEST(CatalogCommandText, TheToolCatalogueCarriesRealCommands) {
    for (const auto& entry : command_catalogue()) {
        EXPECT_TRUE(is_valid_command(entry.command)) << entry.key;
    }
    const auto* layers = find_catalogue_entry("layers");
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(command_automation_id(layers->command), "panel.layers");
    const auto* compare = find_catalogue_entry("compare");
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(command_automation_id(compare->command), "cmd.tools.compare");
}

TEST(KebabCaseSlug, Cases) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"StrikeOut", "strike-out"},
        {"Align(Left)", "align-left"},
        {"SameSize(Both)", "same-size-both"},
        {"Page2Up", "page2-up"},
        {"Élan Vital", "elan-vital"},
        {"  --déjà vu!! ", "deja-vu"},
        {"ABC", "abc"},
        {"", ""},
    };
    for (const auto& [text, slug] : cases) {
        EXPECT_EQ(annotate::kebab_case_slug(text), slug) << text;
    }
}

TEST(ObjectAlignLabels, AreTranslated) {
    i18n::set_thread_language(i18n::UiLanguage::French);
    EXPECT_EQ(object_align_label_id(ObjectAlignment::Middle), "Centrer verticalement");
    EXPECT_EQ(object_align_label_id(ObjectAlignment::Left), "Aligner à gauche");
    i18n::set_thread_language(i18n::UiLanguage::English);
    EXPECT_EQ(object_align_label_id(ObjectAlignment::Bottom), "Align bottom");
}

} // namespace
} // namespace quorvane::app::catalogue
