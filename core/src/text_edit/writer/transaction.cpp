#include "core/src/text_edit/writer/transaction.hpp"

#include "core/src/object_io/cached_view.hpp"
#include "core/src/object_io/reload.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/api/document.hpp"
#include "core/src/text_edit/api/editor.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/api/paragraph_marks.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "core/src/text_edit/layout/measure.hpp"
#include "core/src/text_edit/writer/journal_update.hpp"
#include "core/src/text_edit/writer/link_follow.hpp"
#include "core/src/text_edit/writer/page_content.hpp"
#include "core/src/text_edit/writer/standalone.hpp"

#include <algorithm>
#include <limits>
#include <variant>

namespace quorvane::core::text_edit::writer {

namespace {

bool same_frame(const layout::BlockFrame& a, const layout::BlockFrame& b) {
    const bool heights_agree = a.max_height && b.max_height
                                   ? *a.max_height == *b.max_height
                                   : a.max_height.has_value() == b.max_height.has_value();
    return heights_agree && a.origin == b.origin && a.x_axis == b.x_axis && a.y_axis == b.y_axis &&
           a.width == b.width && a.line_spacing == b.line_spacing &&
           a.reference_size == b.reference_size && a.first_line_indent == b.first_line_indent &&
           a.fit_allowed == b.fit_allowed && a.alignment == b.alignment && a.restored == b.restored;
}

// The decorations read with the block, located in the same terms as the runs
// (a form's origin taken from a run of that form when there is one).
std::vector<AttachedOperator> attached_operators(
    const api::PageTextBlocks& blocks,
    std::uint64_t block,
    std::span<const content::ShownText> runs) {
    std::vector<AttachedOperator> out;
    if (block >= blocks.decoration_sources.size()) {
        return out;
    }
    for (const layout::DecorationSource& decoration : blocks.decoration_sources[block]) {
        const layout::DecorationLocation& at = decoration.location;
        ContentSource source = content::PageOrigin{at.piece};
        if (at.form) {
            source = content::FormOrigin{{at.form_name}, *at.form};
            for (const content::ShownText& run : runs) {
                const auto* form = std::get_if<content::FormOrigin>(&run.location.origin);
                if (form != nullptr && form->id == *at.form) {
                    source = *form;
                    break;
                }
            }
        }
        out.push_back(AttachedOperator{decoration.line, source, at.range_start, at.range_end});
    }
    return out;
}

// A new block as content in front of everything the page draws: the page's
// streams between a new "q" stream and a new "Q" stream that carries the block.
// False: nothing visible to write.
std::expected<bool, error::CoreError> write_new_block(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const api::TextEditor& editor,
    const ReferenceCounts& counts) {
    const pdf::ObjectId page = editor.blocks->page_object;
    const api::LineLayout& layout = api::compute_line_layout(editor);
    const layout::LayoutModel& content =
        layout.scaled_model ? *layout.scaled_model : editor.content;
    const std::vector<StyleFontRequest> fonts = block_font_table(content.styles);
    auto written = write_block_as_content(
        document,
        journal,
        page,
        StandaloneBlock{&content, &layout.composed, fonts, api::block_paragraph_marks(editor)});
    if (!written) {
        return std::unexpected(std::move(written.error()));
    }
    if (!*written) {
        return false;
    }
    auto entries = page_content_entries(document, page);
    if (!entries) {
        return std::unexpected(std::move(entries.error()));
    }
    std::vector<pdf::ObjectId> references;
    for (const pdf::Object& entry : *entries) {
        if (const auto id = entry.as_reference()) {
            references.push_back(*id);
        }
    }
    trim_trailing_operands(document, journal, references, counts);
    const pdf::ObjectId opening = add_content_stream(document, "q\n");
    const pdf::ObjectId closing = add_content_stream(document, "\nQ" + **written);
    auto now = page_content_entries(document, page);
    if (!now) {
        return std::unexpected(std::move(now.error()));
    }
    std::vector<pdf::Object> list{pdf::Object{opening}};
    list.insert(list.end(), now->begin(), now->end());
    list.emplace_back(closing);
    if (auto set = set_page_contents(document, journal, page, std::move(list)); !set) {
        return std::unexpected(std::move(set.error()));
    }
    return true;
}

// An existing block rewritten in place; false: nothing to splice.
std::expected<bool, error::CoreError> write_existing_block(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const api::TextEditor& editor,
    const ReferenceCounts& counts,
    std::vector<LineKeep>& keep) {
    const api::PageTextBlocks& blocks = *editor.blocks;
    const std::uint64_t index = editor.block_ref.block;
    if (index >= blocks.blocks.size()) {
        return std::unexpected(
            error::CoreError{error::InvalidParameter{"bloc de texte introuvable"}});
    }
    fonts::FontCache cache;
    const content::InterpretedContent page =
        interpret_page_for_writing(document, blocks.page_object, cache);
    if (page.shown_texts.size() != blocks.runs.size()) {
        return std::unexpected(error::CoreError{error::TextBlockChanged{}});
    }
    const api::LineLayout& layout = api::compute_line_layout(editor);
    const layout::LayoutModel& content =
        layout.scaled_model ? *layout.scaled_model : editor.content;
    const std::vector<StyleFontRequest> fonts = block_font_table(content.styles);
    BlockWriteRequest request;
    request.runs = page.shown_texts;
    request.attached = attached_operators(blocks, index, page.shown_texts);
    request.page = blocks.page_object;
    request.paragraph_marks = api::block_paragraph_marks(editor);
    request.source = &blocks.blocks[index];
    request.snapshot = &editor.snapshot;
    request.content = &content;
    request.lines = &layout.composed;
    request.counts = &counts;
    request.fonts = fonts;
    request.placement_changed = !same_frame(editor.placement, editor.placement_at_open);
    request.text_unchanged = !text_block_differs(editor);
    PageContentEdits edits;
    auto written = write_text_block_content(document, journal, request, edits);
    if (!written) {
        return std::unexpected(std::move(written.error()));
    }
    keep = std::move(written->keep);
    if (!written->splice) {
        return false;
    }
    if (auto rewritten = rewrite_page_contents(
            std::move(edits), document, journal, blocks.page_object, page.shown_texts, counts);
        !rewritten) {
        return std::unexpected(std::move(rewritten.error()));
    }
    if (auto followed = links_follow_text(document, journal, editor, page.shown_texts); !followed) {
        return std::unexpected(std::move(followed.error()));
    }
    return true;
}

std::vector<std::uint8_t> copy_of(const FileBytes& bytes) {
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

} // namespace

bool text_block_differs(const api::TextEditor& editor) {
    const layout::LayoutModel& now = editor.content;
    const layout::LayoutModel& then = editor.snapshot;
    if (!content_equals_snapshot(now, then)) {
        return true;
    }
    for (std::size_t g = 0; g < now.glyphs.size(); ++g) {
        const layout::LayoutGlyph& a = now.glyphs[g];
        const layout::LayoutGlyph& b = then.glyphs[g];
        if (a.style != b.style || a.source_line != b.source_line || a.source_run != b.source_run ||
            a.source_glyph != b.source_glyph) {
            return true;
        }
    }
    return false;
}

std::expected<CommitResult, error::CoreError> commit_text_edit_in_working_copy(
    const engine::OpenDocumentCore& document,
    object_io::ObjectLevelView& view,
    const api::TextEditor& editor,
    const FileBytes& base,
    bool reused,
    const ReferenceCounts& counts) {
    CommitResult result;
    result.journal = begin_object_edit(view.document);
    const auto fail = [&](error::CoreError error) -> std::expected<CommitResult, error::CoreError> {
        apply_object_changes(result.journal, view.document);
        return std::unexpected(std::move(error));
    };
    if (!editor.blocks) {
        return fail(error::CoreError{error::TextBlockChanged{}});
    }
    auto wrote =
        editor.new_block
            ? write_new_block(view.document, result.journal, editor, counts)
            : write_existing_block(view.document, result.journal, editor, counts, result.keep);
    if (!wrote) {
        return fail(std::move(wrote.error()));
    }
    if (!*wrote) {
        if (reused) {
            auto loaded = object_io::reload_document_into_engine(document, copy_of(base));
            if (!loaded) {
                return fail(std::move(loaded.error()));
            }
            result.engine_document = std::move(*loaded);
        }
        return result;
    }
    const pdf::DocumentEncryption* encryption = view.encryption ? &*view.encryption : nullptr;
    auto appended = append_journaled_update(
        base ? std::span(*base) : std::span<const std::uint8_t>{},
        view.document,
        result.journal,
        encryption);
    if (!appended) {
        return fail(std::move(appended.error()));
    }
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*appended));
    auto loaded = object_io::reload_document_into_engine(document, *bytes);
    if (!loaded) {
        return fail(std::move(loaded.error()));
    }
    view.source = std::move(bytes);
    result.written = true;
    result.engine_document = std::move(*loaded);
    return result;
}

std::expected<TextWriteResult, error::CoreError> write_text_edit_to_document(
    const engine::OpenDocumentCore& document, const api::TextEditor& editor) {
    const std::uint64_t revision = document.change_generation.load();
    std::optional<object_io::ObjectLevelView> taken;
    {
        auto slot = document.object_cache->lock();
        taken = std::move(*slot);
        slot->reset();
    }
    if (!taken || taken->generation != revision) {
        auto built = object_io::object_level_view(document, revision);
        if (!built) {
            return std::unexpected(std::move(built.error()));
        }
        taken = std::move(*built);
    }
    object_io::ObjectLevelView& view = *taken;
    const auto put_back =
        [&](error::CoreError error) -> std::expected<TextWriteResult, error::CoreError> {
        auto slot = document.object_cache->lock();
        *slot = std::move(view);
        return std::unexpected(std::move(error));
    };
    if (view.problem) {
        return put_back(error::CoreError{error::TextNotEditable{*view.problem}});
    }
    const std::uint64_t page = editor.block_ref.page;
    std::optional<PendingTextWrite>& pending = view.slots.get_or_insert<PendingTextSlot>().pending;
    EditWorkingCopy working;
    FileBytes base;
    bool reused = false;
    if (pending && pending->editor_serial == editor.serial && pending->revision == revision) {
        PendingTextWrite earlier = std::move(*pending);
        pending.reset();
        apply_object_changes(earlier.journal, view.document);
        view.source = earlier.base_bytes;
        api::forget_view_caches(view);
        working = std::move(earlier.working_copy);
        base = std::move(earlier.base_bytes);
        reused = true;
    } else if (editor.block_ref.revision == revision) {
        pending.reset();
        working = EditWorkingCopy{view.source, document.password};
        base = view.source;
    } else {
        return put_back(error::CoreError{error::TextBlockChanged{}});
    }
    if (document.services == nullptr || document.services->reference_counts == nullptr) {
        return put_back(error::core_error_damaged_structure("index des références indisponible"));
    }
    const std::shared_ptr<const ReferenceCounts> counts = document.services->reference_counts(view);
    auto committed =
        commit_text_edit_in_working_copy(document, view, editor, base, reused, *counts);
    if (!committed) {
        if (reused) {
            // The earlier commit is gone from the view: the next write reads
            // the document again.
            view.generation = std::numeric_limits<std::uint64_t>::max();
        }
        return put_back(std::move(committed.error()));
    }
    TextWriteResult result;
    TextWriteOutcome& outcome = result.outcome;
    if (committed->written || reused) {
        outcome.pending =
            PendingTextWrite{working, std::move(committed->journal), base, editor.serial, 0};
    }
    outcome.working_copy = std::move(working);
    outcome.written = committed->written;
    outcome.engine_document = std::move(committed->engine_document);
    outcome.keep = std::move(committed->keep);
    outcome.page = page;
    outcome.bounds_after = api::build_editor_display_list(editor).bounds;
    const api::PageTextBlocks& blocks = *editor.blocks;
    outcome.bounds_before = !editor.new_block && editor.block_ref.block < blocks.block_infos.size()
                                ? blocks.block_infos[editor.block_ref.block].bounds
                                : outcome.bounds_after;
    outcome.missing = chars_missing_from_font(editor);
    result.view = std::move(view);
    result.revision = revision;
    return result;
}

std::vector<MissingChar> chars_missing_from_font(const api::TextEditor& editor) {
    const layout::LayoutModel& content = editor.content;
    std::vector<std::shared_ptr<const api::SubstituteFontFace>> faces;
    faces.reserve(content.styles.size());
    for (const layout::TextStyle& style : content.styles) {
        faces.push_back(api::find_registered_font(style.font));
    }
    std::vector<MissingChar> out;
    const auto listed = [&](char32_t ch) {
        return std::ranges::any_of(out, [ch](const MissingChar& m) { return m.code_point == ch; });
    };
    for (const layout::LayoutGlyph& glyph : content.glyphs) {
        const char32_t ch = glyph.code_point;
        if (glyph.style >= content.styles.size() || fonts::is_white_space_char(ch) ||
            layout::is_default_ignorable_char(ch) || listed(ch)) {
            continue;
        }
        const layout::TextStyle& style = content.styles[glyph.style];
        if (glyph.source_line && editor.blocks && glyph.source_run < editor.blocks->runs.size() &&
            editor.blocks->runs[glyph.source_run].style.font == style.font) {
            continue;
        }
        std::string text;
        support::append_utf8(text, ch);
        if (const auto& face = faces[glyph.style]) {
            if (!face->encode(text)) {
                out.push_back(MissingChar{ch, {}});
            } else if (style.substitute_font) {
                out.push_back(MissingChar{ch, std::string(face->name())});
            }
        } else if (!style.font || !style.font->encode(text)) {
            out.push_back(MissingChar{ch, {}});
        }
    }
    return out;
}

} // namespace quorvane::core::text_edit::writer
