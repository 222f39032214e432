#include "core/src/text_edit/writer/contents.hpp"

#include "core/src/text_edit/content/content.hpp"
#include "core/src/text_edit/writer/emit/show_items.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <tuple>
#include <utility>

namespace quorvane::core::text_edit::writer {

namespace {

error::CoreError contents_refusal(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

const std::string* string_operand(const content::ContentToken& token) {
    const content::ContentString* s = token.string();
    return s != nullptr ? &s->bytes : nullptr;
}

std::vector<TextShowElement> tj_array_elements(const content::ContentArray& array) {
    std::vector<TextShowElement> elements;
    for (const content::ContentToken& item : array.items) {
        if (const std::string* s = string_operand(item)) {
            elements.emplace_back(*s);
        } else if (const float* n = item.number()) {
            elements.emplace_back(*n);
        }
    }
    return elements;
}

std::optional<ParsedTextShow> parse_one_show(
    std::string_view op, std::span<const content::ContentToken> operands) {
    if (operands.empty()) {
        return std::nullopt;
    }
    const content::ContentToken& last = operands.back();
    ParsedTextShow parsed;
    if (op == "Tj" || op == "'") {
        const std::string* s = string_operand(last);
        if (s == nullptr) {
            return std::nullopt;
        }
        parsed.prefix = op == "'" ? "T* " : "";
        parsed.elements.emplace_back(*s);
        return parsed;
    }
    if (op == "TJ") {
        const content::ContentArray* array = last.array();
        if (array == nullptr) {
            return std::nullopt;
        }
        parsed.elements = tj_array_elements(*array);
        return parsed;
    }
    if (op == "\"") {
        if (operands.size() != 3 || operands[0].number() == nullptr ||
            operands[1].number() == nullptr || string_operand(operands[2]) == nullptr) {
            return std::nullopt;
        }
        parsed.prefix = fmt::format(
            "{} Tw {} Tc T* ",
            emit::pdf_number_string(*operands[0].number()),
            emit::pdf_number_string(*operands[1].number()));
        parsed.elements.emplace_back(*string_operand(operands[2]));
        return parsed;
    }
    return std::nullopt;
}

// Every run that loses glyphs gets its operation rewritten.
std::expected<void, error::CoreError> rewrite_runs_losing_glyphs(
    PageContentEdits& edits,
    const pdf::Document& document,
    pdf::ObjectId page,
    std::span<const content::ShownText> runs) {
    for (const auto& [index, flags] : edits.glyph_removals) {
        if (index >= runs.size()) {
            return std::unexpected(contents_refusal("run du bloc introuvable"));
        }
        const content::ShownText& run = runs[index];
        if (run.note) {
            return std::unexpected(contents_refusal(*run.note));
        }
        const ContentSource& source = run.location.origin;
        if (auto cached = ensure_source_bytes_cached(edits, document, page, source); !cached) {
            return std::unexpected(cached.error());
        }
        const std::string& bytes = *edits.bytes_of(source);
        const std::size_t start = run.location.range_start;
        const std::size_t end = run.location.range_end;
        if (start > end || end > bytes.size()) {
            return std::unexpected(contents_refusal("opérateur hors du flux"));
        }
        auto rewritten = rewrite_text_show_operation(
            std::string_view(bytes).substr(start, end - start), run, flags);
        if (!rewritten) {
            return std::unexpected(contents_refusal(std::move(rewritten.error())));
        }
        source_edit_list(edits, source).push_back(ContentEdit{start, end, std::move(*rewritten)});
    }
    return {};
}

ContentSource source_of_location(const layout::ReplacementTextLocation& location) {
    if (location.form) {
        return content::FormOrigin{location.form_path, *location.form};
    }
    return content::PageOrigin{location.piece};
}

// /ActualText of spans whose every glyph goes is emptied.
std::expected<void, error::CoreError> blank_removed_spans(
    PageContentEdits& edits,
    const pdf::Document& document,
    pdf::ObjectId page,
    std::span<const content::ShownText> runs) {
    struct SpanState {
        const layout::ReplacementText* span = nullptr;
        bool all_removed = true;
    };
    std::map<std::uint64_t, SpanState> spans;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto found = edits.glyph_removals.find(r);
        const std::vector<std::uint8_t>* flags =
            found == edits.glyph_removals.end() ? nullptr : &found->second;
        const auto& glyphs = runs[r].glyphs;
        for (std::size_t g = 0; g < glyphs.size(); ++g) {
            const auto& span = glyphs[g].replacement;
            if (!span) {
                continue;
            }
            const bool removed = flags != nullptr && g < flags->size() && (*flags)[g] != 0;
            auto [it, inserted] = spans.try_emplace(span->sequence, SpanState{span.get(), removed});
            if (!inserted) {
                it->second.all_removed = it->second.all_removed && removed;
            }
        }
    }
    std::vector<layout::ReplacementTextLocation> collected;
    for (const auto& [sequence, state] : spans) {
        if (state.all_removed && state.span->location &&
            std::ranges::find(collected, *state.span->location) == collected.end()) {
            collected.push_back(*state.span->location);
        }
    }
    for (const layout::ReplacementTextLocation& location : collected) {
        const ContentSource source = source_of_location(location);
        if (auto cached = ensure_source_bytes_cached(edits, document, page, source); !cached) {
            return std::unexpected(cached.error());
        }
        source_edit_list(edits, source).push_back(ContentEdit{location.start, location.end, "()"});
    }
    return {};
}

// Copy on write: the page gets its own copy of a stream other pages share.
std::expected<void, error::CoreError> store_page_copy(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    std::size_t index,
    pdf::Stream replacement) {
    const pdf::ObjectId fresh = document.new_object_id();
    document.set_object(fresh, pdf::Object{std::move(replacement)});
    auto page_dict = document.get_dictionary(page);
    if (!page_dict || (*page_dict)->get("Contents") == nullptr) {
        return std::unexpected(contents_refusal("page sans /Contents"));
    }
    const pdf::Object old = *(*page_dict)->get("Contents");
    auto replace_in = [&](pdf::Array array) -> std::expected<pdf::Object, error::CoreError> {
        if (index >= array.items.size()) {
            return std::unexpected(contents_refusal("flux de /Contents introuvable"));
        }
        array.items[index] = pdf::Object{fresh};
        return pdf::Object{std::move(array)};
    };
    std::expected<pdf::Object, error::CoreError> contents = pdf::Object{fresh};
    if (auto array = old.as_array()) {
        contents = replace_in(**array);
    } else if (auto reference = old.as_reference()) {
        auto target = document.get_object(*reference);
        if (target) {
            if (auto shared = (*target)->as_array()) {
                contents = replace_in(**shared);
            }
        }
    } else {
        return std::unexpected(contents_refusal("/Contents inattendu"));
    }
    if (!contents) {
        return std::unexpected(contents.error());
    }
    record_original_object(journal, document, page);
    auto writable = document.get_dictionary_mut(page);
    if (!writable) {
        return std::unexpected(
            contents_refusal(fmt::format("page illisible : {}", writable.error().message())));
    }
    (*writable)->set("Contents", std::move(*contents));
    return {};
}

// For one stream.
std::expected<void, error::CoreError> write_source(
    const ContentSource& source,
    const std::vector<ContentEdit>& list,
    const PageContentEdits& edits,
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    const ReferenceCounts& counts) {
    const std::string* bytes = edits.bytes_of(source);
    if (bytes == nullptr) {
        return std::unexpected(contents_refusal("flux de contenu illisible"));
    }
    auto spliced = splice_content_edits(*bytes, list);
    if (!spliced) {
        return std::unexpected(spliced.error());
    }
    auto stream_id = resolve_content_source_stream(document, page, source);
    if (!stream_id) {
        return std::unexpected(stream_id.error());
    }
    auto object = document.get_object(*stream_id);
    if (!object || !(*object)->as_stream()) {
        return std::unexpected(contents_refusal("flux de contenu illisible"));
    }
    pdf::Stream replacement = build_replacement_stream(**(*object)->as_stream(), std::move(*spliced));
    const auto count_it = counts.find(*stream_id);
    const std::uint32_t count = count_it == counts.end() ? 0 : count_it->second;
    if (count <= 1) {
        record_original_object(journal, document, *stream_id);
        document.set_object(*stream_id, pdf::Object{std::move(replacement)});
        return {};
    }
    if (std::holds_alternative<content::FormOrigin>(source)) {
        return std::unexpected(contents_refusal("XObject de formulaire partagé avec d'autres pages"));
    }
    return store_page_copy(
        document, journal, page, std::get<content::PageOrigin>(source).piece, std::move(replacement));
}

bool source_write_order(const ContentSource& a, const ContentSource& b) {
    const auto* pa = std::get_if<content::PageOrigin>(&a);
    const auto* pb = std::get_if<content::PageOrigin>(&b);
    if (pa != nullptr && pb != nullptr) {
        return pa->piece < pb->piece;
    }
    if (pa != nullptr || pb != nullptr) {
        return pa != nullptr;
    }
    return std::get<content::FormOrigin>(a).id < std::get<content::FormOrigin>(b).id;
}

} // namespace

std::optional<ParsedTextShow> parse_text_show_operation(std::string_view bytes) {
    std::optional<ParsedTextShow> parsed;
    std::size_t count = 0;
    content::for_each_content_operation(bytes, [&](const content::ContentOperationView& op) {
        ++count;
        if (count == 1 && op.inline_image == nullptr) {
            parsed = parse_one_show(op.operator_bytes, op.operands);
        }
    });
    if (count != 1) {
        return std::nullopt;
    }
    return parsed;
}

std::expected<std::string, std::string> rewrite_text_show_operation(
    std::string_view operation, const content::ShownText& run, std::span<const std::uint8_t> flags) {
    std::optional<ParsedTextShow> parsed = parse_text_show_operation(operation);
    if (!parsed) {
        return std::unexpected(std::string("opérateur d'affichage illisible"));
    }
    const float size = run.font_size;
    const bool size_invalid = size == 0 || !std::isfinite(size);
    std::vector<emit::ShowItem> items;
    std::size_t g = 0;
    for (const TextShowElement& element : parsed->elements) {
        if (const float* number = std::get_if<float>(&element)) {
            items.push_back(emit::ShowItem::adjustment(*number));
            continue;
        }
        const std::string& string = std::get<std::string>(element);
        std::size_t offset = 0;
        for (const fonts::DecodedGlyph& glyph : run.font->decode(string)) {
            if (glyph.code_len > string.size() || offset > string.size() - glyph.code_len) {
                return std::unexpected(std::string("codes de la chaîne incohérents"));
            }
            if (g < flags.size() && flags[g] != 0) {
                if (size_invalid) {
                    return std::unexpected(std::string("corps nul : avance impossible à reproduire"));
                }
                // The full advance of the removed glyph; horizontal scaling
                // applies to both sides and cancels out.
                const double spacing = glyph.is_word_space ? run.word_spacing : 0;
                const double advance =
                    static_cast<double>(glyph.width) / 1000 * size + run.char_spacing + spacing;
                items.push_back(
                    emit::ShowItem::adjustment(static_cast<float>(-advance * 1000 / size)));
            } else {
                items.push_back(emit::ShowItem::glyphs(string.substr(offset, glyph.code_len)));
            }
            ++g;
            offset += glyph.code_len;
        }
    }
    if (g != run.glyphs.size()) {
        return std::unexpected(
            fmt::format("l'opérateur relu donne {} glyphes au lieu de {}", g, run.glyphs.size()));
    }
    std::string out = std::move(parsed->prefix);
    emit::write_show_items(out, items);
    return out;
}

std::expected<void, error::CoreError> rewrite_page_contents(
    PageContentEdits edits,
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    std::span<const content::ShownText> runs,
    const ReferenceCounts& counts) {
    if (auto step = rewrite_runs_losing_glyphs(edits, document, page, runs); !step) {
        return step;
    }
    if (auto step = blank_removed_spans(edits, document, page, runs); !step) {
        return step;
    }
    std::ranges::stable_sort(edits.edits, [](const auto& a, const auto& b) {
        return source_write_order(a.first, b.first);
    });
    for (const auto& [source, list] : edits.edits) {
        if (auto written = write_source(source, list, edits, document, journal, page, counts);
            !written) {
            return written;
        }
    }
    return {};
}

void sort_object_edits_ascending(std::vector<ObjectEditRecord>& records) {
    std::ranges::stable_sort(records, [](const ObjectEditRecord& a, const ObjectEditRecord& b) {
        return std::tuple(a.kind, a.first, a.second) < std::tuple(b.kind, b.first, b.second);
    });
}

void sort_object_edits_descending(std::vector<ObjectEditRecord>& records) {
    std::ranges::stable_sort(records, [](const ObjectEditRecord& a, const ObjectEditRecord& b) {
        return std::tuple(a.kind, a.first, a.second) > std::tuple(b.kind, b.first, b.second);
    });
}

} // namespace quorvane::core::text_edit::writer
