#include "app/src/lib/arguments.hpp"

#include "app/src/lib/data_folder.hpp"
#include "app/src/lib/message_process.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::lib {
namespace {

TEST(ArgumentToPath, FileAddressesAndPlainPaths) {
    struct Case {
        std::string argument;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"notes.pdf", "notes.pdf"},
        {"file:///home/a%20b.pdf", "/home/a b.pdf"},
        {"FILE:///home/x.pdf", "/home/x.pdf"},
        {"file://localhost/home/x.pdf", "/home/x.pdf"},
        {"file://", "file://"},
        {"file://localhost", "file://localhost"},
        {"file://server/home/x.pdf", "file://server/home/x.pdf"},
        {"file:///a%2", "/a%2"},
        {"file:///a%zz", "/a%zz"},
        {"file:///caf%C3%A9.pdf", "/caf\xc3\xa9.pdf"},
        {"file:///caf%E9.pdf", "file:///caf%E9.pdf"}, // Latin-1 escape: not UTF-8
        {std::string("/tmp/\xff.pdf"), std::string("/tmp/\xff.pdf")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(argument_to_path(c.argument), c.expected) << c.argument;
    }
}

TEST(CommandLine, OptionsAndDocuments) {
    struct Case {
        std::vector<const char*> argv;
        CommandLine::Action action;
        std::vector<std::string> documents;
    };
    const Case cases[] = {
        {{"quorvane"}, CommandLine::Action::Run, {}},
        {{"quorvane", "a.pdf", "", "file:///b.pdf"}, CommandLine::Action::Run, {"a.pdf", "/b.pdf"}},
        {{"quorvane", "--help"}, CommandLine::Action::Help, {}},
        {{"quorvane", "--version"}, CommandLine::Action::Version, {}},
        {{"quorvane", "--frobnicate", "a.pdf"}, CommandLine::Action::UnknownOption, {"a.pdf"}},
        {{"quorvane", "--", "--weird-name.pdf"}, CommandLine::Action::Run, {"--weird-name.pdf"}},
        {{"quorvane", "-"}, CommandLine::Action::Run, {"-"}},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse_command_line(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(line.action, c.action) << c.argv.size();
        EXPECT_EQ(line.documents, c.documents);
        EXPECT_EQ(line.raw.size(), c.argv.size() - 1);
    }
    const char* bad[] = {"quorvane", "-x"};
    EXPECT_EQ(parse_command_line(2, bad).unknown_option, "-x");
}

TEST(DataFolder, XdgDataHomeThenHome) {
    EXPECT_EQ(
        app_data_dir("Quorvane", "/data", "/home/a"), std::filesystem::path("/data/quorvane"));
    EXPECT_EQ(
        app_data_dir("Quorvane", "relative", "/home/a"),
        std::filesystem::path("/home/a/.local/share/quorvane"));
    EXPECT_EQ(
        app_data_dir("Quorvane", "", "/home/a"),
        std::filesystem::path("/home/a/.local/share/quorvane"));
    EXPECT_EQ(app_data_dir("My App\t", "/d", std::nullopt), std::filesystem::path("/d/myapp"));
    EXPECT_FALSE(app_data_dir("Quorvane", std::nullopt, std::nullopt).has_value());
}

TEST(MessageProcess, TitleBeforeTheFirstBlankLine) {
    EXPECT_EQ(
        split_message("Titre\n\nCorps\n\nsuite"),
        (std::pair<std::string, std::string>{"Titre", "Corps\n\nsuite"}));
    EXPECT_EQ(split_message("Seul"), (std::pair<std::string, std::string>{"Seul", ""}));
}

} // namespace
} // namespace quorvane::app::lib
