#include "core/src/support/thread.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

namespace quorvane::core::support {
namespace {

TEST(OsThreadName, CutsToFifteenBytesOnACharacterBoundary) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"journal", "journal"},
        {"chargement de PDFium", "chargement de P"},
        {"reconnaissance du texte", "reconnaissance "},
        // "é" takes two bytes; byte 15 would cut it in half.
        {"telechargement-é", "telechargement-"},
        {"abcdefghijklmné", "abcdefghijklmn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(os_thread_name(c.name), c.expected);
        EXPECT_LE(os_thread_name(c.name).size(), 15u);
    }
}

TEST(SpawnNamed, KeepsTheFullNameAndSetsTheKernelName) {
    std::string seen_full;
    std::string seen_os;
    {
        auto thread = spawn_named("reconnaissance du texte", [&] {
            seen_full = current_thread_name();
            char buffer[32] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof buffer);
            seen_os = buffer;
        });
        ASSERT_TRUE(thread.has_value());
    }
    EXPECT_EQ(seen_full, "reconnaissance du texte");
    EXPECT_EQ(seen_os, "reconnaissance ");
    EXPECT_EQ(current_thread_name(), "main");
}

} // namespace
} // namespace quorvane::core::support
