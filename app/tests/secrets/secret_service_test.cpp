// The Secret Service client against a real GNOME keyring on a private bus.
#include "app/src/secrets/keyring_store.hpp"
#include "app/tests/secrets/keyring_session.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvane::app::secrets {
namespace {

TEST(SecretServiceKeyring, StoresReadsReplacesAndDeletesTheOneItem) {
    testing::KeyringSession session;
    ASSERT_TRUE(session.ready());
    SecretServiceKeyring keyring;

    auto empty = keyring.keyring_get();
    ASSERT_TRUE(empty.has_value()) << empty.error().text;
    EXPECT_FALSE(empty->has_value()) << "a fresh keyring holds no item";

    ASSERT_TRUE(keyring.keyring_set("clé-é-1234").has_value());
    auto first = keyring.keyring_get();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->value_or("?"), "clé-é-1234");

    // A second set replaces the secret of the same item.
    ASSERT_TRUE(keyring.keyring_set("autre-clé").has_value());
    EXPECT_EQ(keyring.keyring_get()->value_or("?"), "autre-clé");

    // A new connection (another store) finds the same item by its names.
    SecretServiceKeyring other;
    EXPECT_EQ(other.keyring_get()->value_or("?"), "autre-clé");

    ASSERT_TRUE(keyring.keyring_delete().has_value());
    auto gone = keyring.keyring_get();
    ASSERT_TRUE(gone.has_value());
    EXPECT_FALSE(gone->has_value());
    // Deleting what is not there is no failure.
    EXPECT_TRUE(keyring.keyring_delete().has_value());
}

TEST(SecretServiceKeyring, NoBusIsAFailureWithTheBusErrorText) {
    testing::TempFolder folder("keyring-none");
    const std::string address = "unix:path=" + (folder / "pas-de-bus").string();
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    SecretServiceKeyring keyring;
    auto read = keyring.keyring_get();
    ASSERT_FALSE(read.has_value());
    EXPECT_FALSE(read.error().text.empty());
    EXPECT_FALSE(keyring.keyring_set("k").has_value());
    EXPECT_FALSE(keyring.keyring_delete().has_value());
}

TEST(SecretServiceKeyring, ItemLabelNamesUserAndService) {
    EXPECT_EQ(keyring_item_label(), "keyring:signature-en-ligne@Quorvane");
}

} // namespace
} // namespace quorvane::app::secrets
