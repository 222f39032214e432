// The translation service: every text the user sees is a message of the
// Fluent files in locales/ (French the source, English, German, Spanish,
// Italian), compiled into the program and looked up by id in the calling
// thread's language, falling back German/Spanish/Italian → English → French.
// A missing message never fails: its id is shown and an error is logged.
//
// Everything is per thread: each thread builds its own bundles and caches on
// first use, so nothing is locked on the way to a text. Log target:
// quorvane_app::i18n.
#pragma once

#include "app/src/i18n/ui_language.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::app::i18n {

// One named argument of tr_args: a number or a text.
struct FluentArg {
    std::string_view name{}; // without "$"
    std::variant<double, std::string> value{};
};

// The calling thread's language; French until set.
UiLanguage thread_language();
void set_thread_language(UiLanguage language);

// The text of message `id` without arguments. The same (language, id) on the
// same thread always gives the very same text, valid until the program ends.
std::string_view tr(std::string_view id);

// The text of message `id` with `args`; with no argument, a copy of tr(id).
std::string tr_args(std::string_view id, std::span<const FluentArg> args);
inline std::string tr_args(std::string_view id, std::initializer_list<FluentArg> args) {
    return tr_args(id, std::span<const FluentArg>(args.begin(), args.size()));
}

// Walks the fallback chain of the thread's language; the id itself when no
// language has the message.
std::string translate_with_fallback(std::string_view id, std::span<const FluentArg> args);

// The message in one language, no fallback and no cache; none when that
// language has no such message.
std::optional<std::string> format_message_in_language(
    UiLanguage language, std::string_view id, std::span<const FluentArg> args);

// The languages tried for `language`, in order.
std::span<const UiLanguage> fallback_chain(UiLanguage language);

// The embedded message file of `language` as written (before clean-up).
std::string_view embedded_messages(UiLanguage language);

// Every message id the bundle of `language` holds on this thread.
std::vector<std::string> message_ids(UiLanguage language);

// Automation: while the thread's recording is on, each text given out is
// remembered with the id that made it (an empty id when two ids made the
// same text).
void set_text_recording(bool on);
void record_text_message_id(std::string_view id, std::string_view text, bool is_static);
std::optional<std::string> recorded_message_id(std::string_view text);
void clear_recorded_texts();
// The id of the text tr gave out at `address` with `length` bytes.
std::optional<std::string> lookup_text_address(const char* address, std::size_t length);

} // namespace quorvane::app::i18n
