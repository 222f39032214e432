#include "core/src/text_edit/writer/content_edits.hpp"

#include "core/src/pdf/filters.hpp"
#include "core/src/text_edit/content/content.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <variant>

namespace quorvane::core::text_edit::writer {

namespace {

error::CoreError source_refusal(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

std::string source_id_text(pdf::ObjectId id) {
    return fmt::format("{} {}", id.number, id.generation);
}


} // namespace

const std::string* PageContentEdits::bytes_of(const ContentSource& source) const {
    for (const auto& [key, bytes] : decoded) {
        if (key == source) {
            return &bytes;
        }
    }
    return nullptr;
}

std::vector<ContentEdit>& source_edit_list(PageContentEdits& edits, const ContentSource& source) {
    for (auto& [key, list] : edits.edits) {
        if (key == source) {
            return list;
        }
    }
    edits.edits.emplace_back(source, std::vector<ContentEdit>{});
    return edits.edits.back().second;
}

void mark_glyphs_removed(
    PageContentEdits& edits, std::uint64_t run, std::size_t glyph_count, std::size_t first, std::size_t end) {
    auto [it, inserted] = edits.glyph_removals.try_emplace(run);
    if (inserted) {
        it->second.assign(glyph_count, 0);
    }
    for (std::size_t i = first; i < end && i < it->second.size(); ++i) {
        it->second[i] = 1;
    }
}

std::expected<pdf::ObjectId, error::CoreError> resolve_content_source_stream(
    const pdf::Document& document, pdf::ObjectId page, const ContentSource& source) {
    if (const auto* form = std::get_if<content::FormOrigin>(&source)) {
        return form->id;
    }
    const std::size_t index = std::get<content::PageOrigin>(source).piece;
    auto dict = document.get_dictionary(page);
    if (!dict) {
        return std::unexpected(source_refusal(fmt::format("page illisible : {}", dict.error().message())));
    }
    const pdf::Object* contents = (*dict)->get("Contents");
    if (contents == nullptr) {
        return std::unexpected(source_refusal("page sans /Contents"));
    }
    auto element_at = [&](const pdf::Array& array) -> std::expected<pdf::ObjectId, error::CoreError> {
        if (index >= array.items.size()) {
            return std::unexpected(source_refusal("flux de /Contents introuvable"));
        }
        auto id = array.items[index].as_reference();
        if (!id) {
            return std::unexpected(source_refusal("flux de /Contents introuvable"));
        }
        return *id;
    };
    if (auto array = contents->as_array()) {
        return element_at(**array);
    }
    auto reference = contents->as_reference();
    if (!reference) {
        return std::unexpected(source_refusal("/Contents inattendu"));
    }
    auto target = document.get_object(*reference);
    if (target) {
        if (auto array = (*target)->as_array()) {
            return element_at(**array);
        }
    }
    if (index != 0) {
        return std::unexpected(source_refusal("flux de /Contents introuvable"));
    }
    return *reference;
}

std::expected<std::string, error::CoreError> read_content_source_bytes(
    const pdf::Document& document, pdf::ObjectId page, const ContentSource& source) {
    const pdf::Object* target = nullptr;
    if (const auto* form = std::get_if<content::FormOrigin>(&source)) {
        auto object = document.get_object(form->id);
        if (!object) {
            return std::unexpected(source_refusal(
                fmt::format("XObject {} illisible : {}", source_id_text(form->id), object.error().message())));
        }
        target = *object;
    } else {
        const std::size_t index = std::get<content::PageOrigin>(source).piece;
        auto dict = document.get_dictionary(page);
        if (!dict) {
            return std::unexpected(source_refusal(
                fmt::format("page {} illisible : {}", source_id_text(page), dict.error().message())));
        }
        const pdf::Object* contents = (*dict)->get("Contents");
        if (contents == nullptr) {
            return std::unexpected(source_refusal("page sans /Contents"));
        }
        auto resolved = document.dereference(*contents);
        if (!resolved) {
            return std::unexpected(
                source_refusal(fmt::format("/Contents illisible : {}", resolved.error().message())));
        }
        target = resolved->object;
        if (auto array = target->as_array()) {
            if (index >= (*array)->items.size()) {
                return std::unexpected(source_refusal(fmt::format("flux {} absent de /Contents", index)));
            }
            auto element = document.dereference((*array)->items[index]);
            if (!element) {
                return std::unexpected(
                    source_refusal(fmt::format("/Contents illisible : {}", element.error().message())));
            }
            target = element->object;
        } else if (index != 0) {
            return std::unexpected(source_refusal(fmt::format("flux {} absent de /Contents", index)));
        }
    }
    auto stream = target->as_stream();
    if (!stream) {
        return std::unexpected(source_refusal("l'objet désigné n'est pas un flux"));
    }
    auto decoded = pdf::decode_stream(document, **stream, content::max_content_stream_bytes);
    if (!decoded) {
        return std::unexpected(source_refusal("flux de contenu impossible à décoder"));
    }
    return std::move(*decoded);
}

std::expected<void, error::CoreError> ensure_source_bytes_cached(
    PageContentEdits& edits, const pdf::Document& document, pdf::ObjectId page, const ContentSource& source) {
    if (edits.bytes_of(source) != nullptr) {
        return {};
    }
    auto bytes = read_content_source_bytes(document, page, source);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    edits.decoded.emplace_back(source, std::move(*bytes));
    return {};
}

std::expected<std::string, error::CoreError>
splice_content_edits(std::string_view bytes, std::span<const ContentEdit> edits) {
    std::vector<const ContentEdit*> order;
    order.reserve(edits.size());
    std::size_t total = bytes.size();
    for (const ContentEdit& edit : edits) {
        order.push_back(&edit);
        total += edit.replacement.size();
    }
    std::ranges::stable_sort(order, [](const ContentEdit* a, const ContentEdit* b) {
        return std::pair(a->start, a->end) < std::pair(b->start, b->end);
    });
    std::string out;
    out.reserve(total);
    std::uint64_t copied = 0;
    for (const ContentEdit* edit : order) {
        if (edit->start < copied || edit->end < edit->start || edit->end > bytes.size()) {
            return std::unexpected(source_refusal("modifications du flux qui se chevauchent"));
        }
        out.append(bytes.substr(copied, edit->start - copied));
        out += edit->replacement;
        copied = edit->end;
    }
    out.append(bytes.substr(copied));
    return out;
}

pdf::Stream build_replacement_stream(const pdf::Stream& stream, std::string decoded) {
    pdf::Stream replacement = stream;
    const bool was_filtered = replacement.dict.has("Filter");
    replacement.dict.remove("Filter");
    replacement.dict.remove("DecodeParms");
    replacement.set_content(std::move(decoded));
    if (was_filtered) {
        auto compressed = pdf::flate_encode(replacement.content, 9);
        if (compressed && compressed->size() + 19 < replacement.content.size()) {
            replacement.set_content(std::move(*compressed));
            replacement.dict.set("Filter", pdf::Object{pdf::Name{"FlateDecode"}});
        }
    }
    return replacement;
}

} // namespace quorvane::core::text_edit::writer
