// The portal's file chooser over a private session bus, answered by a
// stand-in chooser that this test serves on the bus: what the program asks
// (method, parent, title, options) and what it makes of the answers.
#include "app/src/app/file_dialogs/portal_dialog.hpp"
#include "tests/support/temp_folder.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace quorvane::app::app::file_dialogs {
namespace {

namespace fs = std::filesystem;

const char* const chooser_xml = R"(<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
    <method name="SaveFile">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
  </interface>
</node>)";

// What the stand-in chooser saw of one call.
struct SeenCall {
    std::string method;
    std::string parent;
    std::string title;
    std::string options; // the options as GVariant text
};

// A private bus (dbus-daemon) and a chooser on it, answering every call
// with `response` and `uris`, on a thread of its own.
class StandInPortal {
public:
    StandInPortal(std::uint32_t response, std::vector<std::string> uris)
        : response_(response)
        , uris_(std::move(uris)) {}

    bool start() {
        FILE* daemon = popen("dbus-daemon --session --nofork --print-address=1 --print-pid=1", "r");
        if (!daemon) {
            return false;
        }
        char line[512];
        if (!fgets(line, sizeof line, daemon)) {
            return false;
        }
        address_ = line;
        address_.erase(address_.find_last_not_of("\n") + 1);
        if (fgets(line, sizeof line, daemon)) {
            daemon_pid_ = std::atoi(line);
        }
        daemon_ = daemon;
        thread_ = std::thread([this] { serve(); });
        std::unique_lock lock(mutex_);
        for (int i = 0; i < 200 && !owned_; ++i) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lock.lock();
        }
        return owned_;
    }

    ~StandInPortal() {
        if (loop_) {
            g_main_loop_quit(loop_);
        }
        if (thread_.joinable()) {
            thread_.join();
        }
        if (daemon_pid_ > 0) {
            kill(daemon_pid_, SIGTERM);
        }
        if (daemon_) {
            pclose(daemon_);
        }
    }

    const std::string& address() const { return address_; }
    std::vector<SeenCall> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    static void on_call(
        GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
        GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<StandInPortal*>(data);
        const gchar* parent = nullptr;
        const gchar* title = nullptr;
        GVariant* options = nullptr;
        g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
        gchar* printed = g_variant_print(options, TRUE);
        const gchar* token = "t";
        g_variant_lookup(options, "handle_token", "&s", &token);
        const std::string handle = portal_request_path(sender, token);
        {
            std::lock_guard lock(self->mutex_);
            self->calls_.push_back(SeenCall{method, parent, title, printed});
        }
        g_free(printed);
        g_variant_unref(options);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        GVariantBuilder uris;
        g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
        for (const std::string& uri : self->uris_) {
            g_variant_builder_add(&uris, "s", uri.c_str());
        }
        g_variant_builder_add(&results, "{sv}", "uris", g_variant_builder_end(&uris));
        g_dbus_connection_emit_signal(
            bus, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
            g_variant_new("(ua{sv})", self->response_, &results), nullptr);
    }

    void serve() {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(
                G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (bus) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(chooser_xml, nullptr);
            static const GDBusInterfaceVTable vtable{on_call, nullptr, nullptr, {}};
            g_dbus_connection_register_object(
                bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable, this, nullptr, nullptr);
            GVariant* owned = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                nullptr, nullptr);
            if (owned) {
                g_variant_unref(owned);
                loop_ = g_main_loop_new(context, FALSE);
                {
                    std::lock_guard lock(mutex_);
                    owned_ = true;
                }
                g_main_loop_run(loop_);
                g_main_loop_unref(loop_);
            }
            g_dbus_node_info_unref(node);
            g_object_unref(bus);
        }
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::uint32_t response_;
    std::vector<std::string> uris_;
    std::string address_;
    int daemon_pid_ = 0;
    FILE* daemon_ = nullptr;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    bool owned_ = false;
    std::vector<SeenCall> calls_;
};

class PortalDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "dbus-daemon missing";
        }
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PortalDialog, ASaveIsAskedWithItsOptionsAndTheChosenUriComesBackAsAPath) {
    StandInPortal portal(0, {"file:///tmp/out/r%C3%A9sum%C3%A9.pdf"});
    ASSERT_TRUE(portal.start());
    setenv("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str(), 1);
    const DialogRequest request{
        .kind = DialogKind::Save,
        .parent = std::string("x11:3c00007"),
        .title = "Enregistrer sous",
        .folder = fs::path("/tmp/out"),
        .name = std::string("devis.pdf"),
        .filters = {{"PDF", {"pdf"}}}};
    const auto chosen = run_portal_dialog(request);
    ASSERT_TRUE(chosen.has_value()) << "the portal answered";
    EXPECT_EQ(*chosen, std::vector<fs::path>{"/tmp/out/résumé.pdf"});
    const auto calls = portal.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "SaveFile");
    EXPECT_EQ(calls[0].parent, "x11:3c00007");
    EXPECT_EQ(calls[0].title, "Enregistrer sous");
    const std::string& options = calls[0].options;
    EXPECT_NE(options.find("'filters': <[('PDF', [(uint32 0, '*.pdf')])]>"), std::string::npos) << options;
    EXPECT_NE(options.find("'current_filter': <('PDF', [(uint32 0, '*.pdf')])>"), std::string::npos) << options;
    EXPECT_NE(options.find("'current_folder': <b'/tmp/out'>"), std::string::npos) << options;
    EXPECT_NE(options.find("'current_name': <'devis.pdf'>"), std::string::npos) << options;
    EXPECT_EQ(options.find("'multiple'"), std::string::npos) << options;
}

TEST_F(PortalDialog, SeveralFilesAndACancelledChooser) {
    {
        StandInPortal portal(0, {"file:///a.pdf", "file:///b%20c.pdf"});
        ASSERT_TRUE(portal.start());
        setenv("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str(), 1);
        const auto chosen = run_portal_dialog(DialogRequest{.kind = DialogKind::Several, .title = "t"});
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, (std::vector<fs::path>{"/a.pdf", "/b c.pdf"}));
        ASSERT_EQ(portal.calls().size(), 1u);
        EXPECT_EQ(portal.calls()[0].method, "OpenFile");
        EXPECT_NE(portal.calls()[0].options.find("'multiple': <true>"), std::string::npos);
    }
    StandInPortal cancelling(1, {"file:///ignored.pdf"});
    ASSERT_TRUE(cancelling.start());
    setenv("DBUS_SESSION_BUS_ADDRESS", cancelling.address().c_str(), 1);
    const auto chosen = run_portal_dialog(DialogRequest{.kind = DialogKind::Folder, .title = "t"});
    ASSERT_TRUE(chosen.has_value()) << "a cancel is an answer";
    EXPECT_TRUE(chosen->empty());
    EXPECT_NE(cancelling.calls().at(0).options.find("'directory': <true>"), std::string::npos);
}

TEST_F(PortalDialog, NoChooserOnTheBusLetsAnotherOneBeTried) {
    quorvane::testing::TempFolder temp("portal-none");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", temp.path().c_str(), 1);
    EXPECT_EQ(session_bus_address(), std::nullopt) << "no bus, and none started";
    EXPECT_EQ(run_portal_dialog(DialogRequest{.title = "t"}), std::nullopt);

    // A bus without a chooser on it.
    FILE* daemon = popen("dbus-daemon --session --nofork --print-address=1 --print-pid=1", "r");
    ASSERT_NE(daemon, nullptr);
    char address[512];
    char pid[64];
    ASSERT_NE(fgets(address, sizeof address, daemon), nullptr);
    ASSERT_NE(fgets(pid, sizeof pid, daemon), nullptr);
    std::string bus(address);
    bus.erase(bus.find_last_not_of('\n') + 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    EXPECT_EQ(run_portal_dialog(DialogRequest{.title = "t"}), std::nullopt);
    kill(std::atoi(pid), SIGTERM);
    pclose(daemon);
}

} // namespace
} // namespace quorvane::app::app::file_dialogs
