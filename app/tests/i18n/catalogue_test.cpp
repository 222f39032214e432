// The message files against the code: every id the code asks for exists in
// all five languages with the same variables, every id of the files is used
// by the code, and every file reads without a syntax error.
#include "app/src/i18n/fluent/syntax.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/i18n/typography.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace quorvane::app::i18n {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// All of the application's sources, concatenated.
std::string application_sources() {
    std::string all;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(QUORVANE_SOURCE_DIR) / "app" / "src")) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".hpp")) {
            all += read_file(entry.path());
            all += '\n';
        }
    }
    return all;
}

// Message id to the set of variables its text names.
std::map<std::string, std::set<std::string>> messages_of(UiLanguage language) {
    const auto resource =
        fluent::parse_resource(fix_typography(language, embedded_messages(language)));
    EXPECT_TRUE(resource.errors.empty())
        << language_code(language) << ": " << resource.errors.front().message;
    std::map<std::string, std::set<std::string>> out;
    const std::regex line_start(R"(^([a-z][a-z0-9-]*) = )");
    const std::regex variable(R"(\$([a-z]+))");
    std::string current;
    const std::string text(embedded_messages(language));
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        std::smatch m;
        if (std::regex_search(line, m, line_start)) {
            current = m[1].str();
            out[current];
        }
        if (current.empty() || line.starts_with("#")) {
            continue;
        }
        for (auto it = std::sregex_iterator(line.begin(), line.end(), variable);
             it != std::sregex_iterator();
             ++it) {
            out[current].insert((*it)[1].str());
        }
    }
    EXPECT_EQ(out.size(), resource.entries.size()) << language_code(language);
    return out;
}

TEST(Catalogue, EveryLanguageHasTheSameIdsAndVariables) {
    const auto french = messages_of(UiLanguage::French);
    ASSERT_FALSE(french.empty());
    for (const UiLanguage language : all_ui_languages) {
        EXPECT_EQ(messages_of(language), french) << language_code(language);
    }
}

TEST(Catalogue, EveryIdTheCodeAsksForExists) {
    const std::string sources = application_sources();
    const auto french = messages_of(UiLanguage::French);
    const std::regex call(R"(\btr(?:_args)?\(\s*"([^"]+)\")");
    std::size_t calls = 0;
    for (auto it = std::sregex_iterator(sources.begin(), sources.end(), call);
         it != std::sregex_iterator();
         ++it) {
        ++calls;
        EXPECT_TRUE(french.contains((*it)[1].str())) << "missing message " << (*it)[1].str();
    }
    EXPECT_GT(calls, 5u);
}

TEST(Catalogue, EveryIdOfTheFilesIsUsed) {
    const std::string sources = application_sources();
    for (const auto& [id, variables] : messages_of(UiLanguage::French)) {
        EXPECT_NE(sources.find("\"" + id + "\""), std::string::npos) << "unused message " << id;
    }
}

} // namespace
} // namespace quorvane::app::i18n
