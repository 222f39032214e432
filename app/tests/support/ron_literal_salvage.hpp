// The salvage rule of the storage file taken literally, for the tests and the
// fuzz target: every `",` followed by a line break is a cut point; from the
// last to the first, the text up to it plus "\n}" is parsed; the first that
// parses wins. Quadratic, so only for tests; the reader's one-pass salvage
// must agree with it on every input.
#pragma once

#include "app/src/ui/ron.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing {

inline app::ui::StorageMap
literal_salvage(std::string_view bytes, const app::ui::RonLimits& limits = {}) {
    std::string_view text = bytes.substr(0, limits.max_input_bytes);
    text = text.substr(0, app::ui::valid_utf8_prefix_length(text));
    std::vector<std::size_t> cuts;
    for (std::size_t at = text.find("\","); at != std::string_view::npos;
         at = text.find("\",", at + 2)) {
        const std::size_t cut = at + 2;
        if (text.substr(cut, 1) == "\n" || text.substr(cut, 2) == "\r\n") {
            cuts.push_back(cut);
        }
    }
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        auto parsed = app::ui::parse_ron_map(std::string(text.substr(0, *it)) + "\n}", limits);
        if (parsed) {
            return *parsed;
        }
    }
    return {};
}

} // namespace quorvane::testing
