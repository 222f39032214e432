#include "app/src/ui/platform/x11_clipboard.hpp"

#include "core/src/support/thread.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace quorvane::app::ui::platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto answer_time_limit = std::chrono::seconds(3);

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct Atoms {
    Atom clipboard;
    Atom targets;
    Atom png;
    Atom utf8;
    Atom incr;
    Atom property;
};

Atoms intern_atoms(Display* display) {
    return Atoms{
        XInternAtom(display, "CLIPBOARD", False),
        XInternAtom(display, "TARGETS", False),
        XInternAtom(display, "image/png", False),
        XInternAtom(display, "UTF8_STRING", False),
        XInternAtom(display, "INCR", False),
        XInternAtom(display, "QUORVANE_PRESSE_PAPIERS", False),
    };
}

// Waits for an event of `type` on `window` until the deadline.
bool wait_for_event(Display* display, Window window, int type, XEvent& event, Clock::time_point deadline) {
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (event.type == type && event.xany.window == window) {
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

// One property read whole, deleted afterwards; its type too.
std::optional<std::vector<std::uint8_t>> take_property(Display* display, Window window, Atom property, Atom& type) {
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 0x7fffffff, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (data != nullptr) {
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        bytes.assign(data, data + count * unit);
        XFree(data);
    }
    return bytes;
}

// Asks the owner of the clipboard for `target` and collects the answer,
// following the incremental protocol for large data.
std::expected<std::vector<std::uint8_t>, std::string> convert_selection(Atom Atoms::*target) {
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        return std::unexpected(std::string("connexion au serveur X impossible"));
    }
    Display* d = display.get();
    const Atoms atoms = intern_atoms(d);
    if (XGetSelectionOwner(d, atoms.clipboard) == None) {
        return std::unexpected(std::string("le presse-papiers est vide"));
    }
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, window, PropertyChangeMask);
    XConvertSelection(d, atoms.clipboard, atoms.*target, atoms.property, window, CurrentTime);
    XFlush(d);
    XEvent event;
    const auto deadline = Clock::now() + answer_time_limit;
    if (!wait_for_event(d, window, SelectionNotify, event, deadline)) {
        return std::unexpected(std::string("le propriétaire du presse-papiers ne répond pas"));
    }
    if (event.xselection.property == None) {
        return std::unexpected(std::string("le presse-papiers ne contient pas ce type de données"));
    }
    Atom type = None;
    auto first = take_property(d, window, atoms.property, type);
    if (!first) {
        return std::unexpected(std::string("données du presse-papiers illisibles"));
    }
    if (type != atoms.incr) {
        return std::move(*first);
    }
    // Incremental transfer: each new chunk arrives as a new property value;
    // an empty chunk ends it.
    std::vector<std::uint8_t> all;
    for (;;) {
        do {
            if (!wait_for_event(d, window, PropertyNotify, event, Clock::now() + answer_time_limit)) {
                return std::unexpected(std::string("transfert du presse-papiers interrompu"));
            }
        } while (event.xproperty.atom != atoms.property || event.xproperty.state != PropertyNewValue);
        auto chunk = take_property(d, window, atoms.property, type);
        if (!chunk) {
            return std::unexpected(std::string("données du presse-papiers illisibles"));
        }
        if (chunk->empty()) {
            return all;
        }
        if (all.size() + chunk->size() > max_clipboard_image_bytes) {
            return std::unexpected(std::string("image du presse-papiers trop grande"));
        }
        all.insert(all.end(), chunk->begin(), chunk->end());
    }
}

// The image the program offers, served by the owner thread.
struct OwnedClipboard {
    std::mutex mutex;
    std::condition_variable stopped;
    std::shared_ptr<const std::vector<std::uint8_t>> png;
    bool serving = false;   // the program holds the clipboard
    int owner_threads = 0;  // owner threads whose connection is still open
};

OwnedClipboard& owned_clipboard() {
    static OwnedClipboard owned;
    return owned;
}

void answer_request(Display* d, const Atoms& atoms, const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    const Atom property = request.property == None ? request.target : request.property;
    if (request.target == atoms.targets) {
        const Atom offered[2] = {atoms.targets, atoms.png};
        XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
        reply.property = property;
    } else if (request.target == atoms.png) {
        std::shared_ptr<const std::vector<std::uint8_t>> png;
        {
            std::lock_guard lock(owned_clipboard().mutex);
            png = owned_clipboard().png;
        }
        if (png) {
            XChangeProperty(d, request.requestor, property, atoms.png, 8, PropModeReplace, png->data(),
                            static_cast<int>(png->size()));
            reply.property = property;
        }
    }
    XSendEvent(d, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(d);
}

// The owner thread: holds the CLIPBOARD until another program takes it.
void serve_clipboard(Display* d, Window window, Atoms atoms) {
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == SelectionRequest) {
            answer_request(d, atoms, event.xselectionrequest);
        } else if (event.type == SelectionClear && event.xselectionclear.selection == atoms.clipboard) {
            break;
        }
    }
    {
        // A write from now on starts a new owner.
        std::lock_guard lock(owned_clipboard().mutex);
        owned_clipboard().serving = false;
        owned_clipboard().png.reset();
    }
    XDestroyWindow(d, window);
    XCloseDisplay(d);
    // Only once the connection is closed: whoever waits may then end the
    // X server.
    {
        std::lock_guard lock(owned_clipboard().mutex);
        --owned_clipboard().owner_threads;
    }
    owned_clipboard().stopped.notify_all();
}

bool start_owner_thread() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        return false;
    }
    const Atoms atoms = intern_atoms(d);
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, atoms.clipboard, window, CurrentTime);
    XSync(d, False);
    if (XGetSelectionOwner(d, atoms.clipboard) != window) {
        XDestroyWindow(d, window);
        XCloseDisplay(d);
        return false;
    }
    auto thread = core::support::spawn_named("presse-papiers", [d, window, atoms] { serve_clipboard(d, window, atoms); });
    if (!thread) {
        XDestroyWindow(d, window);
        XCloseDisplay(d);
        return false;
    }
    thread->detach();
    ++owned_clipboard().owner_threads; // the caller holds the mutex
    return true;
}

void append_png_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::expected<RgbaPixels, std::string> x11_read_clipboard_image() {
    auto png = convert_selection(&Atoms::png);
    if (!png) {
        return std::unexpected(png.error());
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    const auto size = static_cast<int>(std::min<std::size_t>(png->size(), INT32_MAX));
    if (stbi_info_from_memory(png->data(), size, &width, &height, &channels) == 0) {
        return std::unexpected(std::string("image du presse-papiers illisible"));
    }
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 > max_clipboard_image_bytes) {
        return std::unexpected(std::string("image du presse-papiers trop grande"));
    }
    unsigned char* pixels = stbi_load_from_memory(png->data(), size, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return std::unexpected(std::string("image du presse-papiers illisible"));
    }
    RgbaPixels image;
    image.width = static_cast<std::size_t>(width);
    image.height = static_cast<std::size_t>(height);
    image.bytes.assign(pixels, pixels + image.width * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

bool x11_write_clipboard_image(RgbaPixels image) {
    if (image.width == 0 || image.height == 0 || image.width > INT32_MAX / 4 || image.height > INT32_MAX ||
        image.bytes.size() != image.width * image.height * 4) {
        return false;
    }
    auto png = std::make_shared<std::vector<std::uint8_t>>();
    if (stbi_write_png_to_func(&append_png_bytes, png.get(), static_cast<int>(image.width),
                               static_cast<int>(image.height), 4, image.bytes.data(),
                               static_cast<int>(image.width * 4)) == 0) {
        return false;
    }
    auto& owned = owned_clipboard();
    std::lock_guard lock(owned.mutex);
    owned.png = std::move(png);
    if (!owned.serving) {
        owned.serving = start_owner_thread();
        if (!owned.serving) {
            owned.png.reset();
        }
    }
    return owned.serving;
}

void x11_stop_serving_clipboard() {
    auto& owned = owned_clipboard();
    {
        std::lock_guard lock(owned.mutex);
        if (owned.owner_threads == 0) {
            return;
        }
    }
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        return;
    }
    // Any client may clear the owner; the owner thread then gets SelectionClear.
    XSetSelectionOwner(display.get(), XInternAtom(display.get(), "CLIPBOARD", False), None, CurrentTime);
    XSync(display.get(), False);
    std::unique_lock lock(owned.mutex);
    owned.stopped.wait_for(lock, std::chrono::seconds(2), [&] { return owned.owner_threads == 0; });
}

std::optional<std::string> x11_read_clipboard_text() {
    auto text = convert_selection(&Atoms::utf8);
    if (!text) {
        return std::nullopt;
    }
    return std::string(text->begin(), text->end());
}

} // namespace quorvane::app::ui::platform
