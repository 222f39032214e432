#include "core/src/text_edit/api/document.hpp"

#include "core/src/engine/page_queries.hpp"
#include "core/src/error/problems.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/reduce/page_attributes.hpp"
#include "core/src/text_edit/api/editing_faces.hpp"
#include "core/src/text_edit/api/editor_fonts.hpp"
#include "core/src/text_edit/api/editor_text.hpp"
#include "core/src/text_edit/api/font_names.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/api/paragraph_marks.hpp"
#include "core/src/text_edit/api/range_style.hpp"
#include "core/src/text_edit/content/font_loading.hpp"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace quorvane::core::text_edit::api {

namespace {

// What the editing interface keeps with one object-level view.
struct EditingSlot {
    std::map<std::uint64_t, std::shared_ptr<const PageTextBlocks>> pages{};
    std::shared_ptr<const DocumentFontCatalogue> catalogue{};
};

std::optional<std::array<float, 4>>
read_box(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return std::nullopt;
    }
    const auto resolved = document.dereference(*object);
    if (!resolved) {
        return std::nullopt;
    }
    const auto array = resolved->object->as_array();
    if (!array || (*array)->items.size() != 4) {
        return std::nullopt;
    }
    std::array<float, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto item = document.dereference((*array)->items[i]);
        const auto number = item ? item->object->as_number() : std::unexpected(pdf::ObjectError{});
        if (!number || !std::isfinite(*number)) {
            return std::nullopt;
        }
        v[i] = *number;
    }
    return std::array<float, 4>{
        std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
}

float read_number(const pdf::Document& document, const pdf::Object* object, float fallback) {
    if (object == nullptr) {
        return fallback;
    }
    const auto resolved = document.dereference(*object);
    const auto number =
        resolved ? resolved->object->as_number() : std::unexpected(pdf::ObjectError{});
    return number && std::isfinite(*number) ? *number : fallback;
}

// The page's box (crop box, else media box), its rotation and user unit.
std::pair<layout::ViewPlacement, float>
page_geometry(const pdf::Document& document, const pdf::Dictionary& page) {
    const auto inherited = [&](std::string_view key) {
        return reduce::get_inherited_page_attribute(document, page, key);
    };
    std::array<float, 4> box =
        read_box(document, inherited("MediaBox")).value_or(std::array<float, 4>{0, 0, 612, 792});
    if (const auto crop = read_box(document, inherited("CropBox"))) {
        box = *crop;
    }
    const auto rotate = static_cast<std::int64_t>(read_number(document, inherited("Rotate"), 0));
    const std::uint8_t quarter = static_cast<std::uint8_t>(((rotate / 90) % 4 + 4) % 4);
    float unit = read_number(document, page.get("UserUnit"), 1);
    if (!(unit > 0)) {
        unit = 1;
    }
    return {layout::ViewPlacement{box, unit, quarter}, unit};
}

std::expected<LoadedPageBlocks, error::CoreError>
page_blocks_in_view(const engine::OpenDocumentCore& document, object_io::ObjectLevelView& view, std::uint64_t page) {
    EditingSlot& slot = view.slots.get_or_insert<EditingSlot>();
    if (const auto found = slot.pages.find(page); found != slot.pages.end()) {
        return LoadedPageBlocks{found->second, view.generation};
    }
    if (view.problem) {
        return std::unexpected(error::CoreError{error::DamagedStructure{*view.problem}});
    }
    if (page >= view.page_ids.size()) {
        return std::unexpected(error::CoreError{error::PageOutOfRange{page, view.page_ids.size()}});
    }
    const pdf::ObjectId page_id = view.page_ids[page];
    const auto page_dict = view.document.get_dictionary(page_id);
    if (!page_dict) {
        return std::unexpected(error::core_error_damaged_structure(fmt::format(
            "page ({}, {}) illisible : {}",
            page_id.number,
            page_id.generation,
            page_dict.error().message())));
    }
    const auto [placement, user_unit] = page_geometry(view.document, **page_dict);
    // The document layer answers from its reference index; without it every
    // form counts as shared, which keeps its text from being edited in place.
    const layout::ReachableFromOtherPage reachable =
        document.services != nullptr && document.services->form_reachability != nullptr
            ? document.services->form_reachability(view)
            : [](pdf::ObjectId, pdf::ObjectId) { return true; };
    auto built = build_page_text_layout(
        view.document,
        content::view_font_cache(view),
        page,
        page_id,
        user_unit,
        view.generation,
        placement,
        reachable);
    if (!built) {
        return std::unexpected(built.error());
    }
    auto shared = std::make_shared<const PageTextBlocks>(std::move(*built));
    slot.pages[page] = shared;
    return LoadedPageBlocks{std::move(shared), view.generation};
}

template <class T>
std::expected<T, error::CoreError>
flatten(std::expected<std::expected<T, error::CoreError>, error::CoreError> value) {
    if (!value) {
        return std::unexpected(value.error());
    }
    return std::move(*value);
}

float page_extent(const layout::ViewPlacement& page) {
    const bool turned = (page.rotation & 1U) != 0;
    return turned ? page.box[3] - page.box[1] : page.box[2] - page.box[0];
}

// The Unicode lower-case form, which the catalogue is sorted by.
std::string unicode_lower(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

} // namespace

void forget_view_caches(object_io::ObjectLevelView& view) {
    view.slots.clear();
}

void drop_cached_object_view(const engine::OpenDocumentCore& document) {
    std::optional<object_io::ObjectLevelView> dropped;
    {
        auto slot = document.object_cache->lock();
        dropped = std::move(*slot);
        slot->reset();
    }
}

error::CoreError empty_block_error() {
    return error::CoreError{error::TextNotEditable{"bloc vide"}};
}

std::expected<LoadedPageBlocks, error::CoreError>
load_page_text_blocks(const engine::OpenDocumentCore& document, std::uint64_t page) {
    const std::uint64_t count = engine::document_page_count(document);
    if (page >= count) {
        return std::unexpected(error::CoreError{error::PageOutOfRange{page, count}});
    }
    return flatten(
        object_io::with_object_level_view(document, [&](object_io::ObjectLevelView& view) {
            return page_blocks_in_view(document, view, page);
        }));
}

std::shared_ptr<const DocumentFontCatalogue>
document_font_catalogue(const engine::OpenDocumentCore& document) {
    auto built = object_io::with_object_level_view(document, [&](object_io::ObjectLevelView& view) {
        EditingSlot& slot = view.slots.get_or_insert<EditingSlot>();
        if (slot.catalogue) {
            return slot.catalogue;
        }
        auto catalogue = std::make_shared<DocumentFontCatalogue>();
        fonts::FontCache& cache = content::view_font_cache(view);
        for (const auto& [id, object] : view.document.objects) {
            const pdf::Dictionary* dict = pdf::dictionary_of(object);
            if (dict == nullptr) {
                continue;
            }
            const pdf::Object* type = dict->get("Type");
            const pdf::Object* subtype = dict->get("Subtype");
            if (type == nullptr || subtype == nullptr || type->as_name().value_or("") != "Font") {
                continue;
            }
            const std::string_view kind = subtype->as_name().value_or("");
            if (kind != "TrueType" && kind != "MMType1" && kind != "Type0" && kind != "Type1") {
                continue;
            }
            const auto loaded = fonts::cached_pdf_font(cache, view.document, id, *dict);
            if (!loaded || !loaded->font || loaded->font->problem() ||
                loaded->font->is_vertical()) {
                continue;
            }
            catalogue->push_back(DocumentFontEntry{
                normalize_pdf_font_name(loaded->font->name()),
                id.number,
                static_cast<std::uint16_t>(id.generation),
                loaded->font});
            if (catalogue->size() >= 400) {
                break;
            }
        }
        std::vector<std::pair<std::string, DocumentFontEntry>> keyed;
        keyed.reserve(catalogue->size());
        for (DocumentFontEntry& entry : *catalogue) {
            keyed.emplace_back(unicode_lower(entry.family), std::move(entry));
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.first < b.first;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            (*catalogue)[i] = std::move(keyed[i].second);
        }
        slot.catalogue = std::move(catalogue);
        return slot.catalogue;
    });
    return built ? *built : std::make_shared<const DocumentFontCatalogue>();
}

namespace {

// A lone single line of a free, left-aligned block grows to the free space on
// its right: up to 6 units before the next block on its line, or 18 units
// before the page's edge.
void widen_single_line(TextEditor& editor) {
    const PageTextBlocks& blocks = *editor.blocks;
    const std::uint64_t index = editor.block_ref.block;
    const TextBlockPlacement& placement = editor.placement;
    const auto& content = editor.content;
    const bool applies =
        index < blocks.block_infos.size() && index < blocks.blocks.size() && !editor.new_block &&
        editor.prepared_flags == 0 && !placement.max_height && placement.fit_allowed == 0 &&
        placement.alignment == 0 &&
        std::all_of(content.paragraphs.begin(), content.paragraphs.end(), plain_paragraph) &&
        (content.paragraphs.size() < 2 ||
         content.paragraphs.size() == editor.snapshot.paragraphs.size()) &&
        blocks.block_infos[index].line_rects.size() == 1 &&
        std::none_of(
            content.glyphs.begin(),
            content.glyphs.end(),
            [](const layout::LayoutGlyph& g) { return g.code_point == 0x2028; });
    if (!applies) {
        return;
    }
    const layout::ViewPlacement& page = blocks.placement;
    const auto p0 = layout::page_to_view(page, placement.origin);
    const auto p1 = layout::page_to_view(
        page,
        {placement.origin[0] + placement.x_axis[0], placement.origin[1] + placement.x_axis[1]});
    const float d = std::hypot(p1[0] - p0[0], p1[1] - p0[1]);
    if (!(p0[0] < p1[0] && 0.99F * d <= p1[0] - p0[0])) {
        return;
    }
    const std::array<float, 4>& line = blocks.block_infos[index].line_rects.front();
    float limit = page.scale * page_extent(page) - 18.0F;
    for (std::size_t j = 0; j < blocks.block_infos.size(); ++j) {
        if (j == index) {
            continue;
        }
        const auto& other = blocks.block_infos[j].bounds;
        if (line[3] > other[1] && other[3] > line[1] && other[0] >= line[2] - 0.5F) {
            const float next = std::min(limit, other[0] - 6.0F);
            if (!std::isnan(next)) {
                limit = next;
            }
        }
    }
    const float grow = (limit - line[2]) / std::max(d, 1e-6F);
    if (grow > 0) {
        editor.placement.width += grow;
        discard_editor_layout(editor);
    }
}

// Loads, for each family, weight and slant of the styles, the installed face
// that draws it without synthesis, so that later edits can draw characters
// the document's font lacks. A face that fails to load is simply not there.
void preload_installed_faces(const layout::StyleTable& styles) {
    std::vector<std::tuple<std::string, bool, bool>> handled;
    for (const layout::TextStyle& style : styles) {
        if (!style.font || find_registered_font(style.font)) {
            continue;
        }
        const fonts::FontInfo& info = style.font->info();
        const auto triple = std::make_tuple(info.name, info.bold, info.italic);
        if (std::find(handled.begin(), handled.end(), triple) != handled.end()) {
            continue;
        }
        handled.push_back(triple);
        for (const std::string& family : fallback_family_candidates(info.name)) {
            const auto installed = find_installed_family(family);
            if (!installed || installed->faces.empty()) {
                continue;
            }
            const font_mapping::InstalledFace* face =
                closest_installed_face(installed->faces, info.bold, info.italic);
            const bool usable =
                face != nullptr && needs_no_synthesis(*face, info.bold, info.italic) &&
                (face->embedding == font_mapping::EmbeddingPermission::Editable ||
                 face->embedding == font_mapping::EmbeddingPermission::PreviewPrint) &&
                face->outline != font_mapping::OutlineKind::Unknown &&
                !(face->outline == font_mapping::OutlineKind::Cff && face->face_index != 0);
            if (usable) {
                (void)load_font_face_for_editing(*face);
                break;
            }
        }
    }
}

} // namespace

TextEditor build_block_editor(
    const TextBlockRef& block,
    std::shared_ptr<const PageTextBlocks> blocks,
    layout::LayoutModel content,
    const TextBlockPlacement& placement,
    std::uint8_t flags,
    std::optional<float> fit_hint) {
    TextEditor editor;
    editor.serial = next_editor_serial();
    editor.fonts = std::make_shared<const DocumentFontCatalogue>();
    editor.snapshot = content;
    editor.content = std::move(content);
    editor.fit_hint = fit_hint;
    editor.blocks = std::move(blocks);
    editor.block_ref = block;
    editor.placement = placement;
    editor.placement_at_open = placement;
    editor.prepared_flags = flags;
    assign_fallback_fonts(editor, 0, editor.content.glyphs.size());
    resolve_editor_paragraph_styles(editor);
    editor.snapshot = editor.content;
    if (editor.blocks) {
        widen_single_line(editor);
    }
    (void)compute_line_layout(editor);
    return editor;
}

std::expected<TextEditor, error::CoreError>
open_page_text_editing(const engine::OpenDocumentCore& document, const TextBlockRef& block) {
    auto loaded = load_page_text_blocks(document, block.page);
    if (!loaded) {
        return std::unexpected(loaded.error());
    }
    if (block.revision != loaded->revision) {
        return std::unexpected(error::CoreError{error::TextBlockChanged{}});
    }
    const PageTextBlocks& blocks = *loaded->blocks;
    if (block.block >= blocks.blocks.size()) {
        return std::unexpected(invalid_edit_value(
            fmt::format("bloc de texte {} absent de la page {}", block.block, block.page + 1)));
    }
    if (block.block < blocks.block_infos.size() && blocks.block_infos[block.block].lock) {
        return std::unexpected(error::CoreError{
            error::TextNotEditable{block_refusal_message(*blocks.block_infos[block.block].lock)}});
    }
    if (block.block >= blocks.layouts.size() || !blocks.layouts[block.block]) {
        return std::unexpected(empty_block_error());
    }
    const layout::BlockLayout& prepared = *blocks.layouts[block.block];
    preload_installed_faces(prepared.model.styles);
    TextEditor editor = build_block_editor(
        block,
        loaded->blocks,
        prepared.model,
        prepared.frame,
        prepared.frame.restored,
        prepared.shrink_to_fit != 0 ? std::optional<float>(prepared.fit_scale) : std::nullopt);
    editor.fonts = document_font_catalogue(document);
    return editor;
}

std::expected<TextEditor, error::CoreError> open_text_editor_on_page(
    const engine::OpenDocumentCore& document,
    std::uint64_t page,
    const NewTextBlockParams& params,
    std::string_view text,
    float x,
    float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::unexpected(invalid_edit_value("position invalide"));
    }
    auto loaded = load_page_text_blocks(document, page);
    if (!loaded) {
        return std::unexpected(loaded.error());
    }
    auto catalogue = document_font_catalogue(document);
    if (!(params.size > 0 && params.size <= 10000)) {
        return std::unexpected(
            invalid_edit_value(fmt::format("corps invalide : {}", error::float_text(params.size))));
    }
    auto face = embedded_fallback_font(
        FaceKey{BuiltinFaceKey{params.bold, params.italic, params.embedded_family}});
    if (!face) {
        return std::unexpected(invalid_edit_value("police livrée introuvable"));
    }
    const PageTextBlocks& blocks = *loaded->blocks;
    const layout::ViewPlacement& geometry = blocks.placement;
    const float user_unit = blocks.user_unit;
    const auto p0 = layout::view_to_page(geometry, {x, y});
    const auto pa = layout::view_to_page(geometry, {x + 1, y});
    const auto pb = layout::view_to_page(geometry, {x, y - 1});
    const auto unit = [&](std::array<float, 2> p) {
        const std::array<float, 2> d{p[0] - p0[0], p[1] - p0[1]};
        const float length = std::max(std::hypot(d[0], d[1]), 1e-6F);
        return std::array<float, 2>{d[0] / length, d[1] / length};
    };
    const auto advance = unit(pa);
    const auto up = unit(pb);

    layout::TextStyle style;
    style.font = face;
    const auto clamp = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0F, 1.0F) : 0.0F; };
    style.fill_color = layout::TextColor{
        layout::RgbColor{clamp(params.rgb[0]), clamp(params.rgb[1]), clamp(params.rgb[2])}};
    style.stroke_color = style.fill_color;
    style.font_size = params.size / user_unit;
    style.matrix = {advance[0], advance[1], up[0], up[1]};
    const bool keeps_fallback = params.font.kind == FontChoice::Kind::NoChange ||
                                (params.font.kind == FontChoice::Kind::EmbeddedFamily &&
                                 params.font.embedded_class == params.embedded_family);
    if (!keeps_fallback) {
        std::vector<CatalogueFont> catalogue_fonts;
        for (const DocumentFontEntry& entry : *catalogue) {
            catalogue_fonts.push_back(
                CatalogueFont{pdf::ObjectId{entry.object_number, entry.generation}, entry.font});
        }
        std::vector<layout::TextStyle> page_styles;
        for (const layout::InterpretedRun& run : blocks.runs) {
            page_styles.push_back(run.style);
        }
        const auto candidates = resolve_font_for_family_request(
            page_font_sources(page_styles), catalogue_fonts, params.font);
        if (!candidates) {
            return std::unexpected(candidates.error());
        }
        style = apply_font_candidate_to_style(
            *candidates, style, face->info().bold, face->info().italic);
    }

    const float w = params.width_kind == 1
                        ? params.width
                        : std::max(geometry.scale * page_extent(geometry) - x - 36.0F, 72.0F);
    TextBlockPlacement placement;
    placement.origin = p0;
    placement.x_axis = advance;
    placement.y_axis = up;
    placement.width = std::max(w, 1.0F) / user_unit;

    TextEditor editor = build_block_editor(
        TextBlockRef{page, new_block_index, loaded->revision},
        loaded->blocks,
        text_content_from_plain_text(text, style),
        placement,
        0,
        std::nullopt);
    editor.fonts = std::move(catalogue);
    editor.snapshot = text_content_from_plain_text("", style);
    editor.new_block = true;
    return editor;
}

} // namespace quorvane::core::text_edit::api
