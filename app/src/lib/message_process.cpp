#include "app/src/lib/message_process.hpp"

#include "app/src/ui/platform/message_box.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace quorvane::app::lib {

std::pair<std::string, std::string> split_message(std::string_view text) {
    const std::size_t blank = text.find("\n\n");
    if (blank == std::string_view::npos) {
        return {std::string(text), {}};
    }
    return {std::string(text.substr(0, blank)), std::string(text.substr(blank + 2))};
}

void show_message_process(std::string_view text) {
    const auto [title, body] = split_message(text);
    std::fprintf(stderr, "%s\n\n%s\n", title.c_str(), body.c_str());
    if (const char* file = std::getenv("QUORVANE_MESSAGE_SORTIE")) {
        std::ofstream out(file, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return; // a write error is of no consequence here
    }
    ui::platform::show_error_message_box(title, body);
}

} // namespace quorvane::app::lib
