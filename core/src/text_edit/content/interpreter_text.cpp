// The text half of the interpreter: text objects and their matrices, font
// selection, the showing operators that decode strings through the page's
// fonts into positioned glyphs, marked content (the program's own tags and
// /ActualText) and form XObjects drawn with Do.
#include "core/src/pdf/text_string.hpp"
#include "core/src/reduce/page_attributes.hpp"
#include "core/src/text_edit/content/interpreter.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvane::core::text_edit::content {

namespace {

constexpr std::string_view no_font_note = "aucune police sélectionnée (Tf)";
constexpr std::string_view vertical_note = "écriture verticale";

std::optional<float> number_at(std::span<const ContentToken> operands, std::size_t index) {
    if (index >= operands.size()) {
        return std::nullopt;
    }
    const float* number = operands[index].number();
    if (number == nullptr || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return *number;
}

Matrix translation(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }

Matrix& current_text_matrix(StreamState& stream) {
    return stream.text_object ? stream.text_object->text_matrix : stream.text_matrix;
}

Matrix& current_line_matrix(StreamState& stream) {
    return stream.text_object ? stream.text_object->text_line_matrix : stream.text_line_matrix;
}

void move_to_next_line(StreamState& stream, float tx, float ty) {
    Matrix& line = current_line_matrix(stream);
    line = multiply_matrices(translation(tx, ty), line);
    current_text_matrix(stream) = line;
}

const pdf::Dictionary*
resource_entry(const pdf::Document& document, const pdf::Dictionary* resources, std::string_view category) {
    if (resources == nullptr) {
        return nullptr;
    }
    const pdf::Object* entry = resources->get(category);
    if (entry == nullptr) {
        return nullptr;
    }
    const auto resolved = document.dereference(*entry);
    return resolved ? pdf::dictionary_of(*resolved->object) : nullptr;
}

void select_font(
    ContentInterpreter& interpreter,
    const StreamState& stream,
    GraphicsState& state,
    std::span<const ContentToken> operands) {
    if (operands.size() < 2) {
        return;
    }
    const ContentName* name = operands[operands.size() - 2].name();
    const std::optional<float> size = number_at(operands, operands.size() - 1);
    if (name == nullptr || !size) {
        return;
    }
    state.font_size = *size;
    const FontCacheKey key{stream.resources, name->bytes};
    if (const auto found = interpreter.fonts.find(key); found != interpreter.fonts.end()) {
        state.font = found->second;
        return;
    }
    FontSelection selection;
    selection.resource_name = std::make_shared<const std::string>(name->bytes);
    const pdf::Document& document = *interpreter.document;
    const pdf::Dictionary* fonts = resource_entry(document, stream.resources, "Font");
    const pdf::Object* entry = fonts != nullptr ? fonts->get(name->bytes) : nullptr;
    if (entry != nullptr) {
        if (const auto resolved = document.dereference(*entry)) {
            if (const pdf::Dictionary* dictionary = pdf::dictionary_of(*resolved->object)) {
                selection.object.id = resolved->last_id;
                selection.font = interpreter.font_loader
                                     ? interpreter.font_loader(*dictionary, resolved->last_id)
                                     : nullptr;
            }
        }
    }
    if (!selection.font) {
        selection.font = fonts::missing_font();
    }
    interpreter.fonts.emplace(key, selection);
    state.font = std::move(selection);
}

bool inside_hidden_content(const ContentInterpreter& interpreter) {
    return std::any_of(
        interpreter.marked_content.begin(), interpreter.marked_content.end(), [](const OpenMarkedContent& open) {
            return open.hidden;
        });
}

// The marked content in force for a shown text: the program's own tags and the
// innermost /ActualText.
struct MarkedContext {
    std::optional<std::uint64_t> block{};
    std::shared_ptr<const layout::SavedBlockLayout> saved_layout{};
    std::optional<std::uint64_t> paragraph_index{};
    bool list_mark = false;
    bool bold = false;
    bool italic = false;
    std::shared_ptr<const ActualTextSpan> actual_text{};
};

MarkedContext marked_context(const ContentInterpreter& interpreter) {
    MarkedContext context;
    for (const OpenMarkedContent& open : interpreter.marked_content) {
        if (open.tag == "TavikBlock") {
            context.block = open.sequence;
            context.saved_layout = open.saved_layout;
            context.paragraph_index.reset();
        } else if (open.tag == "TavikPara") {
            context.paragraph_index = open.paragraph_index;
        } else if (open.tag == "TavikListMark") {
            context.list_mark = true;
        } else if (open.tag == "TavikBold") {
            context.bold = true;
        } else if (open.tag == "TavikItalic") {
            context.italic = true;
        }
        if (open.actual_text) {
            context.actual_text = open.actual_text;
        }
    }
    return context;
}

ShownText begin_shown_text(
    const ContentInterpreter& interpreter,
    StreamState& stream,
    const GraphicsState& state,
    const LocatedOperation& located) {
    ShownText text;
    if (located.straddles) {
        // Rewriting it would have to cut through two streams at once.
        give_note(text, "opérateur à cheval sur deux flux de /Contents");
    }
    const MarkedContext marked = marked_context(interpreter);
    if (marked.block) {
        text.block = ShownTextBlock{*marked.block, marked.saved_layout};
        text.paragraph_index = marked.paragraph_index;
    }
    text.list_mark = marked.list_mark;
    text.bold = marked.bold;
    text.italic = marked.italic;
    if (state.font) {
        text.font_resource_name = state.font->resource_name ? *state.font->resource_name : "";
        text.font = state.font->font;
        text.font_object = state.font->object;
        if (state.font->note) {
            give_note(text, *state.font->note);
        }
    } else {
        text.font = fonts::missing_font();
        give_note(text, no_font_note);
    }
    if (text.font && text.font->is_vertical()) {
        give_note(text, vertical_note);
    }
    text.fill_color = state.fill_color;
    text.stroke_color = state.stroke_color;
    text.font_size = state.font_size;
    text.char_spacing = state.char_spacing;
    text.word_spacing = state.word_spacing;
    text.horizontal_scaling = state.horizontal_scaling;
    text.leading = state.leading;
    text.rise = state.rise;
    text.fill_alpha = state.fill_alpha;
    text.line_width = state.line_width;
    text.render_mode = state.render_mode;
    text.location = located.location;
    text.ctm = state.ctm;
    text.text_matrix_before = current_text_matrix(stream);
    text.text_line_matrix = current_line_matrix(stream);
    text.bt_index = stream.text_object ? stream.text_object->bt_index : 0;
    return text;
}

// Decodes one string and moves the text matrix past each glyph.
void show_string(
    StreamState& stream,
    ShownText& text,
    const std::string& bytes,
    std::size_t byte_offset,
    const std::shared_ptr<const ActualTextSpan>& actual_text) {
    Matrix& tm = current_text_matrix(stream);
    const float size = text.font_size;
    const float scale = text.horizontal_scaling;
    for (const fonts::DecodedGlyph& decoded : text.font->decode(bytes)) {
        const Matrix rendering = multiply_matrices(tm, text.ctm);
        ShownGlyph glyph;
        glyph.text = decoded.text;
        glyph.byte_start = byte_offset;
        glyph.byte_end = byte_offset + decoded.code_len;
        byte_offset = glyph.byte_end;
        glyph.code = decoded.code;
        glyph.is_word_space = decoded.is_word_space;
        glyph.replacement = actual_text;
        glyph.position = {
            text.rise * rendering[2] + rendering[4], text.rise * rendering[3] + rendering[5]};
        const float tx = (decoded.width / 1000.0F * size + text.char_spacing +
                          (decoded.is_word_space ? text.word_spacing : 0.0F)) *
                         scale;
        glyph.advance = tx * std::hypot(rendering[0], rendering[1]);
        text.glyphs.push_back(std::move(glyph));
        tm = multiply_matrices(translation(tx, 0), tm);
    }
}

void finish_shown_text(
    ContentInterpreter& interpreter, StreamState& stream, const GraphicsState& state, ShownText text) {
    text.text_matrix_after = current_text_matrix(stream);
    if (inside_hidden_content(interpreter)) {
        return; // moves the text position, shows nothing
    }
    if (stream.text_object) {
        stream.text_object->pending_shows.push_back(PendingShow{
            .optional_content_sequences = {},
            .shown_text_index = interpreter.content.shown_texts.size(),
            .stack_depth = 0,
            .ctm = state.ctm,
        });
    }
    interpreter.content.shown_texts.push_back(std::move(text));
}

void show_text(
    ContentInterpreter& interpreter,
    StreamState& stream,
    const GraphicsState& state,
    const LocatedOperation& located,
    std::span<const ContentToken> elements) {
    ShownText text = begin_shown_text(interpreter, stream, state, located);
    const std::shared_ptr<const ActualTextSpan> actual = marked_context(interpreter).actual_text;
    std::size_t offset = 0;
    std::size_t total_bytes = 0;
    for (const ContentToken& element : elements) {
        if (const ContentString* string = element.string()) {
            total_bytes += string->bytes.size();
        }
    }
    text.glyphs.reserve(total_bytes); // at most one glyph per byte
    for (const ContentToken& element : elements) {
        if (const ContentString* string = element.string()) {
            show_string(stream, text, string->bytes, offset, actual);
            offset += string->bytes.size();
        } else if (const float* number = element.number(); number != nullptr && std::isfinite(*number)) {
            text.adjustments.push_back(TextAdjustment{text.glyphs.size(), *number});
            const float tx = -*number / 1000.0F * text.font_size * text.horizontal_scaling;
            Matrix& tm = current_text_matrix(stream);
            tm = multiply_matrices(translation(tx, 0), tm);
        }
    }
    finish_shown_text(interpreter, stream, state, std::move(text));
}

// Where an inline /ActualText string lies, relative to its own piece of the
// page's contents or to its form's content; none when it straddles two pieces.
std::optional<layout::ReplacementTextLocation>
actual_text_location(const StreamState& stream, const ContentString& string) {
    layout::ReplacementTextLocation location;
    if (const auto* form = std::get_if<FormStream>(&stream.kind)) {
        location.form = form->id;
        location.form_path = stream.form_path;
        location.start = string.start;
        location.end = string.end;
        return location;
    }
    const auto& pieces = std::get<PageStream>(stream.kind).pieces;
    for (const ContentPiece& piece : pieces) {
        if (string.start >= piece.start && string.end <= piece.end) {
            location.piece = piece.index;
            location.start = string.start - piece.start;
            location.end = string.end - piece.start;
            return location;
        }
    }
    return std::nullopt;
}

void begin_marked_content(
    ContentInterpreter& interpreter,
    const StreamState& stream,
    std::span<const ContentToken> operands,
    bool with_properties) {
    OpenMarkedContent open;
    open.sequence = interpreter.marked_content_sequence++;
    const std::size_t tag_index = with_properties && operands.size() >= 2 ? operands.size() - 2
                                  : operands.empty()                      ? 0
                                                                          : operands.size() - 1;
    if (tag_index < operands.size()) {
        if (const ContentName* tag = operands[tag_index].name()) {
            open.tag = tag->bytes;
        }
    }
    if (with_properties && !operands.empty()) {
        const ContentToken& properties = operands.back();
        const ContentToken* actual = nullptr;
        if (const auto* inline_dict = std::get_if<ContentDictionary>(&properties.value)) {
            actual = inline_dict->find("ActualText");
        }
        if (actual != nullptr && actual->string() != nullptr) {
            open.actual_text = std::make_shared<const ActualTextSpan>(ActualTextSpan{
                pdf::decode_text_string(actual->string()->bytes),
                open.sequence,
                actual_text_location(stream, *actual->string())});
        }
    }
    if (with_properties && !operands.empty()) {
        if (const ContentDictionary* inline_dict = operands.back().dictionary()) {
            if (open.tag == "TavikBlock") {
                open.saved_layout = read_saved_block_layout(*inline_dict);
            } else if (open.tag == "TavikPara") {
                const ContentToken* index = inline_dict->find("I");
                const float* number = index != nullptr ? index->number() : nullptr;
                if (number != nullptr && *number >= 0 && std::isfinite(*number)) {
                    open.paragraph_index = static_cast<std::uint64_t>(*number);
                }
            }
        }
    }
    if (with_properties && open.tag == "OC" && !operands.empty()) {
        if (const ContentName* name = operands.back().name()) {
            const pdf::Dictionary* properties =
                resource_entry(*interpreter.document, stream.resources, "Properties");
            if (const pdf::Object* value = properties != nullptr ? properties->get(name->bytes) : nullptr) {
                open.hidden = optional_content_hidden(interpreter, *value);
            }
        }
    }
    interpreter.marked_content.push_back(std::move(open));
}

void draw_form(
    ContentInterpreter& interpreter,
    StreamState& stream,
    GraphicsState& state,
    GraphicsStateStack& stack,
    std::span<const ContentToken> operands) {
    if (operands.empty() || operands.back().name() == nullptr) {
        return;
    }
    const std::string& name = operands.back().name()->bytes;
    const pdf::Document& document = *interpreter.document;
    const pdf::Dictionary* xobjects = resource_entry(document, stream.resources, "XObject");
    const pdf::Object* entry = xobjects != nullptr ? xobjects->get(name) : nullptr;
    if (entry == nullptr) {
        return;
    }
    const auto resolved = document.dereference(*entry);
    if (!resolved || !resolved->last_id) {
        return;
    }
    const auto form = resolved->object->as_stream();
    if (!form) {
        return;
    }
    const pdf::Object* subtype = (*form)->dict.get("Subtype");
    if (subtype == nullptr || subtype->as_name().value_or("") != "Form") {
        return;
    }
    const pdf::ObjectId id = *resolved->last_id;
    ++interpreter.form_draw_counts[id];
    if (const pdf::Object* oc = (*form)->dict.get("OC");
        oc != nullptr && optional_content_hidden(interpreter, *oc)) {
        return;
    }
    if (interpreter.form_stack.size() >= interpreter.form_depth_limit ||
        std::find(interpreter.form_stack.begin(), interpreter.form_stack.end(), id) !=
            interpreter.form_stack.end()) {
        return;
    }
    const std::optional<std::string> bytes = decode_content_stream_bounded(document, **form);
    if (!bytes) {
        return;
    }
    const pdf::Dictionary* resources = resource_entry(document, &(*form)->dict, "Resources");
    if (resources == nullptr) {
        resources = stream.resources;
    }
    std::vector<std::string> path = stream.form_path;
    path.push_back(name);
    const GraphicsState saved = state;
    state.ctm = multiply_matrices(reduce::read_matrix_array(document, (*form)->dict), state.ctm);
    interpreter.form_stack.push_back(id);
    interpret_content_stream(
        interpreter, std::string_view(*bytes), FormStream{id}, path, resources, state, stack);
    interpreter.form_stack.pop_back();
    state = saved;
}

ShapeMarkKind shape_kind(const ContentInterpreter& interpreter) {
    for (auto it = interpreter.marked_content.rbegin(); it != interpreter.marked_content.rend(); ++it) {
        if (it->tag == "TavikUnderline") {
            return ShapeMarkKind::Underline;
        }
        if (it->tag == "TavikStrike") {
            return ShapeMarkKind::Strike;
        }
        if (it->tag == "TavikBackground") {
            return ShapeMarkKind::Background;
        }
    }
    return ShapeMarkKind::Painted;
}

// Path operators: returns whether `op` is one.
bool interpret_path_operator(
    ContentInterpreter& interpreter,
    const GraphicsState& state,
    const LocatedOperation& located,
    std::string_view op,
    std::span<const ContentToken> operands) {
    if (op == "re") {
        std::array<float, 4> numbers{};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto value = number_at(operands, operands.size() - 4 + i);
            if (operands.size() < 4 || !value) {
                interpreter.pending_path_has_other = true;
                return true;
            }
            numbers[i] = *value;
        }
        const auto& [x, y, w, h] = numbers;
        const Matrix& m = state.ctm;
        const auto map = [&m](float px, float py) {
            return Point{px * m[0] + py * m[2] + m[4], px * m[1] + py * m[3] + m[5]};
        };
        interpreter.pending_rectangles.push_back(
            {map(x, y), map(x + w, y), map(x + w, y + h), map(x, y + h)});
        if (interpreter.pending_line_start) {
            interpreter.pending_path_has_other = true;
        }
        return true;
    }
    const Matrix& m = state.ctm;
    const auto to_page = [&m](Point p) {
        return Point{p.x * m[0] + p.y * m[2] + m[4], p.x * m[1] + p.y * m[3] + m[5]};
    };
    if (op == "m" || op == "l") {
        const auto x = number_at(operands, operands.size() - 2);
        const auto y = number_at(operands, operands.size() - 1);
        const bool first_point = op == "m" && !interpreter.pending_line_start &&
                                 interpreter.pending_rectangles.empty();
        const bool second_point =
            op == "l" && interpreter.pending_line_start && !interpreter.pending_line_end;
        if (operands.size() >= 2 && x && y && (first_point || second_point)) {
            (first_point ? interpreter.pending_line_start : interpreter.pending_line_end) = Point{*x, *y};
        } else {
            interpreter.pending_path_has_other = true;
        }
        return true;
    }
    if (op == "c" || op == "v" || op == "y" || op == "h") {
        interpreter.pending_path_has_other = true;
        return true;
    }
    const bool fills = op == "f" || op == "F" || op == "f*";
    const bool ends = fills || op == "n" || op == "S" || op == "s" || op == "B" || op == "B*" ||
                      op == "b" || op == "b*";
    if (!ends) {
        return false;
    }
    const bool shown = !inside_hidden_content(interpreter);
    const auto add_mark = [&](const std::array<Point, 4>& corners, const layout::TextColor& colour) {
        interpreter.content.shape_marks.push_back(ShapeMark{
            .origin = located.location.origin,
            .range_start = located.location.range_start,
            .range_end = located.location.range_end,
            .operation_index = located.location.operation_index,
            .colour = colour,
            .corners = corners,
            .fill_alpha = state.fill_alpha,
            .kind = shape_kind(interpreter),
        });
    };
    const bool rectangles_only =
        !interpreter.pending_path_has_other && !interpreter.pending_line_start;
    if (shown && fills && rectangles_only) {
        for (const auto& corners : interpreter.pending_rectangles) {
            add_mark(corners, state.fill_color);
        }
    }
    // A stroked straight segment (an underline or strike-through drawn as a
    // line): the band it covers, half the line width on each side.
    if (shown && op == "S" && !interpreter.pending_path_has_other &&
        interpreter.pending_rectangles.empty() && interpreter.pending_line_start &&
        interpreter.pending_line_end) {
        const Point a = *interpreter.pending_line_start;
        const Point b = *interpreter.pending_line_end;
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > 0 && std::isfinite(length)) {
            const float half = std::max(state.line_width, 0.0F) / 2.0F;
            const Point normal{-(b.y - a.y) / length * half, (b.x - a.x) / length * half};
            add_mark(
                {to_page({a.x - normal.x, a.y - normal.y}),
                 to_page({b.x - normal.x, b.y - normal.y}),
                 to_page({b.x + normal.x, b.y + normal.y}),
                 to_page({a.x + normal.x, a.y + normal.y})},
                state.stroke_color);
        }
    }
    interpreter.pending_rectangles.clear();
    interpreter.pending_path_has_other = false;
    interpreter.pending_line_start.reset();
    interpreter.pending_line_end.reset();
    return true;
}

} // namespace

namespace {

std::optional<float> dictionary_number(const ContentDictionary& dict, std::string_view key) {
    const ContentToken* token = dict.find(key);
    const float* number = token != nullptr ? token->number() : nullptr;
    return number != nullptr && std::isfinite(*number) ? std::optional<float>(*number) : std::nullopt;
}

std::vector<float> dictionary_numbers(const ContentDictionary& dict, std::string_view key) {
    std::vector<float> out;
    const ContentToken* token = dict.find(key);
    if (const ContentArray* array = token != nullptr ? token->array() : nullptr) {
        for (const ContentToken& item : array->items) {
            if (const float* number = item.number(); number != nullptr && std::isfinite(*number)) {
                out.push_back(*number);
            }
        }
    }
    return out;
}

std::vector<std::uint64_t> counts(const std::vector<float>& numbers) {
    std::vector<std::uint64_t> out;
    for (const float n : numbers) {
        if (n >= 0) {
            out.push_back(static_cast<std::uint64_t>(n));
        }
    }
    return out;
}

layout::SavedParagraph saved_paragraph(const ContentDictionary& dict) {
    layout::SavedParagraph p;
    const std::vector<float> spacing = dictionary_numbers(dict, "S");
    if (spacing.size() == 2 && (spacing[0] == 1 || spacing[0] == 2)) {
        p.line_spacing_kind = static_cast<std::uint32_t>(spacing[0]);
        p.line_spacing = spacing[1];
    }
    p.space_before = dictionary_number(dict, "B").value_or(0);
    p.space_after = dictionary_number(dict, "AF").value_or(0);
    p.left_indent = dictionary_number(dict, "L").value_or(0);
    p.right_indent = dictionary_number(dict, "R").value_or(0);
    p.first_line_indent = dictionary_number(dict, "I");
    if (const auto kind = dictionary_number(dict, "K"); kind && (*kind == 0 || *kind == 1)) {
        p.list_kind = static_cast<std::uint8_t>(*kind);
        p.list_level = static_cast<std::uint8_t>(std::clamp(dictionary_number(dict, "LV").value_or(0), 0.0F, 8.0F));
    }
    return p;
}

} // namespace

std::shared_ptr<const layout::SavedBlockLayout> read_saved_block_layout(const ContentDictionary& properties) {
    if (dictionary_number(properties, "V") != 1.0F) {
        return nullptr;
    }
    auto saved = std::make_shared<layout::SavedBlockLayout>();
    const std::vector<float> origin = dictionary_numbers(properties, "O");
    if (origin.size() == 2) {
        saved->origin = {origin[0], origin[1]};
    }
    saved->width = dictionary_number(properties, "W").value_or(0);
    saved->alignment = static_cast<std::uint8_t>(std::clamp(dictionary_number(properties, "A").value_or(0), 0.0F, 3.0F));
    saved->line_spacing = dictionary_number(properties, "LS").value_or(0);
    saved->reference_size = dictionary_number(properties, "LZ").value_or(0);
    saved->first_line_indent = dictionary_number(properties, "FI").value_or(0);
    saved->max_height = dictionary_number(properties, "H");
    if (const auto fit = dictionary_number(properties, "Fit")) {
        saved->fit_allowed = 1;
        saved->fit_scale = *fit;
    }
    saved->line_breaks = counts(dictionary_numbers(properties, "LB"));
    saved->removed_spaces = counts(dictionary_numbers(properties, "WB"));
    const ContentToken* paragraphs = properties.find("P");
    if (const ContentArray* list = paragraphs != nullptr ? paragraphs->array() : nullptr) {
        for (const ContentToken& item : list->items) {
            if (const ContentDictionary* dict = item.dictionary()) {
                saved->paragraphs.push_back(saved_paragraph(*dict));
            }
        }
    }
    return saved;
}

bool optional_content_hidden(ContentInterpreter& interpreter, const pdf::Object& value) {
    const pdf::Document& document = *interpreter.document;
    if (!interpreter.layer_states) {
        interpreter.layer_states = advanced::visibility_states(document, "View");
    }
    const advanced::LayerStates& states = *interpreter.layer_states;
    const auto is_off = [&](pdf::ObjectId id) {
        const auto found = states.find(id);
        return found != states.end() && !found->second;
    };
    const auto resolved = document.dereference(value);
    if (!resolved) {
        return false;
    }
    const pdf::Dictionary* dict = pdf::dictionary_of(*resolved->object);
    if (dict == nullptr) {
        return false;
    }
    const pdf::Object* type = dict->get("Type");
    const std::string_view kind = type != nullptr ? type->as_name().value_or("") : "";
    if (kind == "OCG") {
        return resolved->last_id && is_off(*resolved->last_id);
    }
    if (kind != "OCMD") {
        return false;
    }
    // A membership dictionary: its groups and the policy that combines them.
    std::vector<pdf::ObjectId> groups;
    if (const pdf::Object* ocgs = dict->get("OCGs")) {
        if (const auto id = ocgs->as_reference()) {
            const auto target = document.get_object(*id);
            const auto array = target ? (*target)->as_array() : std::unexpected(pdf::ObjectError{});
            if (array) {
                for (const pdf::Object& item : (*array)->items) {
                    if (const auto member = item.as_reference()) {
                        groups.push_back(*member);
                    }
                }
            } else {
                groups.push_back(*id);
            }
        } else if (const auto array = ocgs->as_array()) {
            for (const pdf::Object& item : (*array)->items) {
                if (const auto member = item.as_reference()) {
                    groups.push_back(*member);
                }
            }
        }
    }
    if (groups.empty()) {
        return false;
    }
    const pdf::Object* policy = dict->get("P");
    const std::string_view p = policy != nullptr ? policy->as_name().value_or("AnyOn") : "AnyOn";
    const auto off = static_cast<std::size_t>(std::count_if(groups.begin(), groups.end(), is_off));
    if (p == "AllOn") {
        return off > 0;
    }
    if (p == "AnyOff") {
        return off == 0;
    }
    if (p == "AllOff") {
        return off < groups.size();
    }
    return off == groups.size();
}

bool interpret_text_operator(
    ContentInterpreter& interpreter,
    StreamState& stream,
    GraphicsState& state,
    GraphicsStateStack& stack,
    const LocatedOperation& located,
    std::string_view op,
    std::span<const ContentToken> operands) {
    if (op == "BT") {
        std::uint64_t& counter = interpreter.bt_counters[located.location.origin];
        stream.text_object = TextObjectState{};
        stream.text_object->bt_index = counter++;
    } else if (op == "ET") {
        if (stream.text_object) {
            for (const PendingShow& show : stream.text_object->pending_shows) {
                interpreter.content.shown_texts[show.shown_text_index].end_location =
                    located.location;
            }
            stream.text_matrix = stream.text_object->text_matrix;
            stream.text_line_matrix = stream.text_object->text_line_matrix;
        }
        stream.text_object.reset();
    } else if (op == "Tf") {
        select_font(interpreter, stream, state, operands);
    } else if (op == "Td" || op == "TD") {
        const auto tx = number_at(operands, operands.size() - 2);
        const auto ty = number_at(operands, operands.size() - 1);
        if (operands.size() >= 2 && tx && ty) {
            if (op == "TD") {
                state.leading = -*ty;
            }
            move_to_next_line(stream, *tx, *ty);
        }
    } else if (op == "Tm") {
        if (operands.size() >= 6) {
            Matrix matrix{};
            for (std::size_t i = 0; i < 6; ++i) {
                const auto value = number_at(operands, operands.size() - 6 + i);
                if (!value) {
                    return true;
                }
                matrix[i] = *value;
            }
            current_text_matrix(stream) = matrix;
            current_line_matrix(stream) = matrix;
        }
    } else if (op == "T*") {
        move_to_next_line(stream, 0, -state.leading);
    } else if (op == "Tj" || op == "'" || op == "\"") {
        if (operands.empty() || operands.back().string() == nullptr) {
            return true;
        }
        if (op == "\"") {
            if (operands.size() < 3) {
                return true;
            }
            state.word_spacing = number_at(operands, operands.size() - 3).value_or(state.word_spacing);
            state.char_spacing = number_at(operands, operands.size() - 2).value_or(state.char_spacing);
        }
        if (op != "Tj") {
            move_to_next_line(stream, 0, -state.leading);
        }
        show_text(interpreter, stream, state, located, operands.last(1));
    } else if (op == "TJ") {
        if (operands.empty() || operands.back().array() == nullptr) {
            return true;
        }
        show_text(interpreter, stream, state, located, operands.back().array()->items);
    } else if (op == "BMC" || op == "BDC") {
        begin_marked_content(interpreter, stream, operands, op == "BDC");
    } else if (op == "EMC") {
        if (!interpreter.marked_content.empty()) {
            interpreter.marked_content.pop_back();
        }
    } else if (op == "Do") {
        draw_form(interpreter, stream, state, stack, operands);
    } else {
        return interpret_path_operator(interpreter, state, located, op, operands);
    }
    return true;
}

} // namespace quorvane::core::text_edit::content
