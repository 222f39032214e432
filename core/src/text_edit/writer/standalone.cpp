#include "core/src/text_edit/writer/standalone.hpp"

#include "core/src/pdf/filters.hpp"
#include "core/src/text_edit/content/content.hpp"
#include "core/src/text_edit/content/lexer.hpp"
#include "core/src/text_edit/writer/block_writer.hpp"
#include "core/src/text_edit/writer/emit/bidi_lines.hpp"
#include "core/src/text_edit/writer/opacity.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace quorvane::core::text_edit::writer {

namespace {

std::vector<pdf::ObjectId> references_among(std::span<const pdf::Object> entries) {
    std::vector<pdf::ObjectId> out;
    for (const pdf::Object& entry : entries) {
        if (const auto id = entry.as_reference()) {
            out.push_back(*id);
        }
    }
    return out;
}

// Replaces the stream under `id` by a plain stream of `bytes`, recording it.
void rewrite_stream(
    pdf::Document& document, ObjectEditJournal& journal, pdf::ObjectId id, std::string bytes) {
    record_original_object(journal, document, id);
    document.set_object(id, pdf::Stream::with_content(pdf::Dictionary{}, std::move(bytes)));
}

// Where the operands that no operator took begin, when the bytes end inside
// such a run.
std::optional<std::size_t> dangling_operands_start(std::string_view bytes) {
    content::ContentLexer lexer(bytes);
    std::optional<std::size_t> run;
    for (;;) {
        const content::LexedToken token = content::content_lexer_next_token(lexer);
        if (token.kind == content::LexKind::End) {
            return run;
        }
        if (token.kind != content::LexKind::Token) {
            continue;
        }
        if (const content::ContentOperator* op = token.token.op()) {
            if (op->bytes == "BI") {
                (void)content::read_inline_image(lexer, run.value_or(token.start));
            }
            run.reset();
        } else if (!run) {
            run = token.start;
        }
    }
}

} // namespace

std::expected<std::vector<pdf::Object>, error::CoreError>
page_content_entries(const pdf::Document& document, pdf::ObjectId page) {
    const auto dict = document.get_dictionary(page);
    if (!dict) {
        return std::vector<pdf::Object>{};
    }
    const pdf::Object* contents = (*dict)->get("Contents");
    if (contents == nullptr) {
        return std::vector<pdf::Object>{};
    }
    if (const auto array = contents->as_array()) {
        return (*array)->items;
    }
    if (const auto id = contents->as_reference()) {
        const auto target = document.get_object(*id);
        if (target) {
            if (const auto array = (*target)->as_array()) {
                return (*array)->items;
            }
        }
        return std::vector<pdf::Object>{*contents};
    }
    return std::unexpected(error::core_error_damaged_structure("/Contents inattendu"));
}

std::optional<std::string> read_editable_content_stream(
    const pdf::Document& document,
    pdf::ObjectId stream,
    const ReferenceCounts& counts,
    std::uint32_t base) {
    if (shared_content_stream(stream, counts, base)) {
        return std::nullopt;
    }
    const auto object = document.get_object(stream);
    const auto found = object ? (*object)->as_stream() : std::unexpected(pdf::ObjectError{});
    if (!found) {
        return std::nullopt;
    }
    auto decoded = pdf::decode_stream(document, **found, content::max_content_stream_bytes);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(*decoded);
}

std::expected<void, error::CoreError> set_page_contents(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    std::vector<pdf::Object> entries) {
    record_original_object(journal, document, page);
    auto dict = document.get_dictionary_mut(page);
    if (!dict) {
        return std::unexpected(
            error::core_error_damaged_structure("page illisible : " + dict.error().message()));
    }
    (*dict)->set("Contents", pdf::Array{std::move(entries)});
    return {};
}

void trim_trailing_operands(
    pdf::Document& document,
    ObjectEditJournal& journal,
    std::span<const pdf::ObjectId> references,
    const ReferenceCounts& counts) {
    if (references.empty()) {
        return;
    }
    const pdf::ObjectId last = references.back();
    const auto bytes =
        read_editable_content_stream(document, last, ReferenceCounts{}, journal.base);
    if (!bytes) {
        return;
    }
    const auto cut = dangling_operands_start(*bytes);
    if (!cut) {
        return;
    }
    auto editable = read_editable_content_stream(document, last, counts, journal.base);
    if (!editable) {
        return;
    }
    editable->resize(*cut);
    rewrite_stream(document, journal, last, std::move(*editable));
}

bool shared_content_stream(pdf::ObjectId stream, const ReferenceCounts& counts, std::uint32_t base) {
    const auto found = counts.find(stream);
    return found != counts.end() && found->second >= 2 && stream.number <= base;
}

pdf::ObjectId add_content_stream(pdf::Document& document, std::string bytes) {
    return document.add_object(pdf::Stream::with_content(pdf::Dictionary{}, std::move(bytes)));
}

std::expected<void, error::CoreError> write_page_background_mark(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    std::string_view content,
    const ReferenceCounts& counts) {
    std::string block = "q\n";
    block += content;
    block += "\nQ\n";
    auto entries = page_content_entries(document, page);
    if (!entries) {
        return std::unexpected(std::move(entries.error()));
    }
    if (!entries->empty()) {
        if (const auto first = entries->front().as_reference()) {
            auto bytes = read_editable_content_stream(document, *first, counts, journal.base);
            if (bytes && bytes->starts_with(background_marker)) {
                std::string rewritten(background_marker);
                rewritten += block;
                rewritten.append(*bytes, background_marker.size());
                rewrite_stream(document, journal, *first, std::move(rewritten));
                return {};
            }
        }
    }
    const pdf::ObjectId marked =
        add_content_stream(document, std::string(background_marker) + block);
    std::vector<pdf::Object> list{pdf::Object{marked}};
    list.insert(list.end(), entries->begin(), entries->end());
    return set_page_contents(document, journal, page, std::move(list));
}

std::expected<void, error::CoreError> append_page_foreground_content(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    std::string_view content,
    const ReferenceCounts& counts) {
    auto entries = page_content_entries(document, page);
    if (!entries) {
        return std::unexpected(std::move(entries.error()));
    }
    const std::vector<pdf::ObjectId> references = references_among(*entries);
    if (references.size() >= 2) {
        const auto opening =
            read_editable_content_stream(document, references.front(), counts, journal.base);
        auto closing =
            read_editable_content_stream(document, references.back(), counts, journal.base);
        if (opening && *opening == "q\n" && closing && closing->starts_with("\nQ")) {
            closing->append(content);
            rewrite_stream(document, journal, references.back(), std::move(*closing));
            return {};
        }
    }
    trim_trailing_operands(document, journal, references, counts);
    const pdf::ObjectId opening = add_content_stream(document, "q\n");
    const pdf::ObjectId closing = add_content_stream(document, "\nQ" + std::string(content));
    std::vector<pdf::Object> list{pdf::Object{opening}};
    list.insert(list.end(), entries->begin(), entries->end());
    list.emplace_back(closing);
    return set_page_contents(document, journal, page, std::move(list));
}

std::expected<std::optional<std::string>, error::CoreError> write_block_as_content(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    const StandaloneBlock& block) {
    const layout::ComposedBlock& composed = *block.lines;
    if (std::ranges::none_of(composed.lines, line_shows_text)) {
        return std::optional<std::string>{};
    }
    std::vector<std::size_t> lines(composed.lines.size());
    std::iota(lines.begin(), lines.end(), std::size_t{0});
    const ContentSource target = content::PageOrigin{0};
    auto slots = ensure_font_resources(
        document,
        journal,
        InsertionPoint{page, std::nullopt},
        block.content->styles,
        block.fonts,
        line_text_uses(composed, lines));
    if (!slots) {
        return std::unexpected(std::move(slots.error()));
    }
    const auto opacities =
        collect_block_opacities(block.content->styles, composed.lines, lines, 1.0F);
    auto table = ensure_opacity_gstates(document, journal, page, target, opacities);
    if (!table) {
        return std::unexpected(std::move(table.error()));
    }
    emit::BlockEmitContext context;
    context.model = block.content;
    context.slots = std::move(*slots);
    context.opacities = std::move(*table);
    context.lines = &composed;
    if (block.paragraph_marks) {
        context.properties = format_block_properties(*block.paragraph_marks);
    }
    auto text = emit::write_bidi_lines(context, lines, true);
    if (!text) {
        return std::unexpected(error::core_error_damaged_structure(std::move(text.error())));
    }
    if (text->empty()) {
        return std::optional<std::string>{};
    }
    return std::optional<std::string>{std::move(*text)};
}

} // namespace quorvane::core::text_edit::writer
