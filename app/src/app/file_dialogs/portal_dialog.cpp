// The portal call itself, on GIO's GDBus. Kept out of unity batches: GLib's
// headers define macros (TRUE, MIN, MAX) that must not reach other files.
#include "app/src/app/file_dialogs/portal_dialog.hpp"

#include "core/src/support/logging.hpp"

#include <gio/gio.h>

#include <atomic>
#include <memory>

namespace quorvane::app::app::file_dialogs {

namespace fs = std::filesystem;

namespace {

auto portal_log() {
    return core::support::logger("quorvane_app::app");
}

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Connection = std::unique_ptr<GDBusConnection, ObjectUnref>;
using Variant = std::unique_ptr<GVariant, VariantUnref>;
using Error = std::unique_ptr<GError, ErrorFree>;

// A private main context for the wait, the thread's default while it lives,
// so the Response signal is dispatched here and nowhere else.
class ThreadContext {
public:
    ThreadContext()
        : context_(g_main_context_new()) {
        g_main_context_push_thread_default(context_);
    }
    ~ThreadContext() {
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;
    [[nodiscard]] GMainContext* get() const { return context_; }

private:
    GMainContext* context_;
};

struct Answer {
    bool received = false;
    bool bus_closed = false;
    std::uint32_t response = 2;
    std::vector<std::string> uris{};
};

void on_response(
    GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters, gpointer data) {
    auto* answer = static_cast<Answer*>(data);
    guint32 response = 2;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    answer->response = response;
    if (results) {
        const gchar** uris = nullptr;
        if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris) {
            for (const gchar** uri = uris; *uri; ++uri) {
                answer->uris.emplace_back(*uri);
            }
            g_free(static_cast<gpointer>(uris));
        }
        g_variant_unref(results);
    }
    answer->received = true;
}

void on_closed(GDBusConnection*, gboolean, GError*, gpointer data) {
    static_cast<Answer*>(data)->bus_closed = true;
}

GVariant* filter_variant(const FileFilter& filter) {
    GVariantBuilder patterns;
    g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
    for (const auto& [type, glob] : portal_filter_patterns(filter)) {
        g_variant_builder_add(&patterns, "(us)", type, glob.c_str());
    }
    return g_variant_new("(sa(us))", filter.name.c_str(), &patterns);
}

GVariant* request_parameters(const DialogRequest& request, const std::string& token) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    if (request.kind == DialogKind::Several) {
        g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(TRUE));
    }
    if (request.kind == DialogKind::Folder) {
        g_variant_builder_add(&options, "{sv}", "directory", g_variant_new_boolean(TRUE));
    }
    if (!request.filters.empty()) {
        GVariantBuilder filters;
        g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
        for (const FileFilter& filter : request.filters) {
            g_variant_builder_add_value(&filters, filter_variant(filter));
        }
        g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
        g_variant_builder_add(&options, "{sv}", "current_filter", filter_variant(request.filters.front()));
    }
    if (request.folder) {
        // A byte string with its terminating NUL, as the portal wants it.
        g_variant_builder_add(
            &options, "{sv}", "current_folder", g_variant_new_bytestring(request.folder->c_str()));
    }
    if (request.kind == DialogKind::Save && request.name) {
        g_variant_builder_add(&options, "{sv}", "current_name", g_variant_new_string(request.name->c_str()));
    }
    const std::string parent = request.parent.value_or(std::string());
    return g_variant_new("(ssa{sv})", parent.c_str(), request.title.c_str(), &options);
}

std::string next_token() {
    static std::atomic<std::uint64_t> counter{0};
    return "quorvane" + std::to_string(++counter);
}

} // namespace

std::optional<std::vector<fs::path>> run_portal_dialog(const DialogRequest& request) {
    const std::optional<std::string> address = session_bus_address();
    if (!address) {
        return std::nullopt;
    }
    ThreadContext context;
    GError* raw_error = nullptr;
    Connection bus(g_dbus_connection_new_for_address_sync(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(
            G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &raw_error));
    if (!bus) {
        Error error(raw_error);
        portal_log()->info("portail de fichiers injoignable : {}", error ? error->message : "");
        return std::nullopt;
    }
    g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    Answer answer;
    g_signal_connect(bus.get(), "closed", G_CALLBACK(on_closed), &answer);

    const std::string token = next_token();
    const char* unique = g_dbus_connection_get_unique_name(bus.get());
    std::string handle = portal_request_path(unique ? unique : "", token);
    // Subscribed before the call, so that an answer that comes at once is
    // not missed. The sender is left open: the portal answers from its
    // unique name, and the request path is ours alone.
    guint subscription = g_dbus_connection_signal_subscribe(
        bus.get(), nullptr, "org.freedesktop.portal.Request", "Response", handle.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, on_response, &answer, nullptr);

    const char* method = request.kind == DialogKind::Save ? "SaveFile" : "OpenFile";
    raw_error = nullptr;
    Variant reply(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.FileChooser", method, request_parameters(request, token), G_VARIANT_TYPE("(o)"),
        G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, &raw_error));
    if (!reply) {
        Error error(raw_error);
        g_dbus_connection_signal_unsubscribe(bus.get(), subscription);
        portal_log()->info("portail de fichiers absent : {}", error ? error->message : "");
        return std::nullopt;
    }
    const gchar* returned = nullptr;
    g_variant_get(reply.get(), "(&o)", &returned);
    if (returned && handle != returned && !answer.received) {
        // An older portal answers on a path of its own choosing.
        g_dbus_connection_signal_unsubscribe(bus.get(), subscription);
        handle = returned;
        subscription = g_dbus_connection_signal_subscribe(
            bus.get(), nullptr, "org.freedesktop.portal.Request", "Response", handle.c_str(), nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, on_response, &answer, nullptr);
    }
    while (!answer.received && !answer.bus_closed) {
        g_main_context_iteration(context.get(), TRUE);
    }
    g_dbus_connection_signal_unsubscribe(bus.get(), subscription);
    if (!answer.received) {
        portal_log()->warn("portail de fichiers perdu avant sa réponse");
        return std::vector<fs::path>{};
    }
    return portal_reply_paths(answer.response, answer.uris);
}

} // namespace quorvane::app::app::file_dialogs
