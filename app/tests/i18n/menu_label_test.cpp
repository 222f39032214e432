#include "app/src/i18n/menu_label.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::i18n {
namespace {

TEST(MenuLabels, TheEllipsisThatAnnouncesADialogIsDropped) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Ouvrir…", "Ouvrir"},
        {"Save as...", "Save as"},
        {"Exporter……", "Exporter"},
        {"Attendre…...", "Attendre…"},
        {"Suite......", "Suite"},
        {"Deux..", "Deux.."},
        {"Fin…. ", "Fin…. "},
        {"……", ""},
        {"", ""},
        {"Imprimer", "Imprimer"},
    };
    for (const auto& [label, shown] : cases) {
        EXPECT_EQ(label_without_ellipsis(label), shown) << label;
    }
}

} // namespace
} // namespace quorvane::app::i18n
