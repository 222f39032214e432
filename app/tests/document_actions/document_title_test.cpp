#include "app/src/document_actions/document_title.hpp"

#include "app/src/i18n/translate.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::document_actions {
namespace {

TEST(DocumentTitles, APdfIsNamedByItsStemAnythingElseByItsFileName) {
    const std::pair<std::string_view, std::string> cases[] = {
        {"/tmp/Rapport.PDF", "Rapport"},
        {"/tmp/rapport.pdf", "rapport"},
        {"/tmp/a.b.Pdf", "a.b"},
        {"/tmp/notes.txt", "notes.txt"},
        {"/tmp/.pdf", ".pdf"},
        {"/tmp/scan.pdfa", "scan.pdfa"},
        {"/tmp/scan.pd", "scan.pd"},
        {"relatif.pdf", "relatif"},
        {"/tmp/r\xE9sum\xE9.pdf", "r\uFFFDsum\uFFFD"},
    };
    for (const auto& [path, title] : cases) {
        EXPECT_EQ(document_title_from_path(path), title) << path;
    }
    EXPECT_EQ(document_title_from_path(""), i18n::tr("untitled"));
}

} // namespace
} // namespace quorvane::app::document_actions
