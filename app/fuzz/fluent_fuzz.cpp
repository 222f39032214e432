// Fuzzes the reader of the message files and the formatting of what it
// reads: arbitrary bytes are parsed (never crashing, never unbounded), each
// message that came out is formatted with a number and a text argument, and
// the typographic clean-up of every language runs over the same bytes.
#include "app/src/i18n/fluent/bundle.hpp"
#include "app/src/i18n/fluent/syntax.hpp"
#include "app/src/i18n/typography.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::app::i18n;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const UiLanguage language : all_ui_languages) {
        (void)fix_typography(language, text);
    }
    auto resource = fluent::parse_resource(text);
    std::vector<std::string> ids;
    for (const auto& entry : resource.entries) {
        if (entry.id.empty()) {
            std::abort();
        }
        ids.push_back(entry.id);
    }
    fluent::Bundle bundle("fr", nullptr);
    bundle.add_resource(std::move(resource));
    const std::vector<fluent::Arg> args = {{"count", 2.0}, {"name", std::string("x")}};
    for (const std::string& id : ids) {
        std::vector<std::string> errors;
        (void)bundle.format(id, args, errors);
    }
    return 0;
}
