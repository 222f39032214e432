#include "core/src/document/field_design.hpp"

#include "core/src/document/field_objects.hpp"
#include "core/src/document/object_edit.hpp"
#include "core/src/form_write/button_state.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/object_io/object_error.hpp"
#include "core/src/pdf/text_string.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvane::core::document {

namespace {

// What a created field of each kind is made of.
struct CreatedKind {
    std::string_view field_type;
    std::int64_t flags = 0;
    WidgetLook look = WidgetLook::Box;
};

CreatedKind created_kind(NewFieldKind::Kind kind) {
    switch (kind) {
    case NewFieldKind::MultilineText:
        return {"Tx", forms::field_flag_multiline, WidgetLook::Box};
    case NewFieldKind::Password:
        return {"Tx", forms::field_flag_password, WidgetLook::Box};
    case NewFieldKind::CheckBox:
        return {"Btn", 0, WidgetLook::CheckBox};
    case NewFieldKind::RadioButton:
        return {"Btn", forms::field_flag_radio | forms::field_flag_no_toggle_off, WidgetLook::Radio};
    case NewFieldKind::DropDown:
        return {"Ch", forms::field_flag_combo, WidgetLook::Box};
    case NewFieldKind::ListBox:
        return {"Ch", 0, WidgetLook::Box};
    case NewFieldKind::PushButton:
    case NewFieldKind::Image:
        return {"Btn", forms::field_flag_push_button, WidgetLook::Button};
    case NewFieldKind::Signature:
        return {"Sig", 0, WidgetLook::Box};
    case NewFieldKind::Text:
    case NewFieldKind::Date:
        break;
    }
    return {"Tx", 0, WidgetLook::Box};
}

error::CoreError name_taken(std::string_view name) {
    return error::CoreError{error::FieldDesign{
        error::FieldDesignProblem{.kind = error::FieldDesignProblem::Kind::DuplicateName, .name = std::string(name)}}};
}

error::CoreError unknown_field(std::string_view name) {
    return error::CoreError{error::FieldNotFound{std::string(name)}};
}

bool is_radio_field(const forms::AcroField& field) {
    return field.field_type == "Btn" && (field.flags & forms::field_flag_radio) != 0 &&
           (field.flags & forms::field_flag_push_button) == 0;
}

pdf::Object text_object(std::string_view text) {
    return pdf::String{pdf::encode_text_string(text)};
}

pdf::Dictionary javascript_action(std::string_view script) {
    pdf::Dictionary action;
    action.set("S", pdf::Name{"JavaScript"});
    action.set("JS", pdf::String{std::string(script)});
    return action;
}

bool rect_is_finite(const FieldRect& rect) {
    return std::all_of(rect.begin(), rect.end(), [](float v) { return std::isfinite(v); });
}

error::CoreError bad_rect() {
    return error::CoreError{error::InvalidParameter{"rectangle de champ non fini"}};
}

// The widget of `field` at `index`, or why there is none.
std::expected<pdf::ObjectId, error::CoreError>
field_widget_id(const forms::AcroField& field, std::uint64_t index) {
    if (index >= field.widgets.size()) {
        return std::unexpected(error::CoreError{error::InvalidParameter{
            fmt::format("le champ « {} » n'a pas de widget {}", field.full_name, index)}});
    }
    return field.widgets[static_cast<std::size_t>(index)].id;
}

// The page id of widget `index` of `field`.
std::expected<pdf::ObjectId, error::CoreError>
widget_page_id(const ObjectEdit& edit, const forms::AcroField& field, std::uint64_t index) {
    const auto& page = field.widgets[static_cast<std::size_t>(index)].page;
    if (!page || *page >= edit.page_ids.size()) {
        return std::unexpected(error::core_error_damaged_structure(
            fmt::format("widget du champ « {} » hors des pages", field.full_name)));
    }
    return edit.page_ids[static_cast<std::size_t>(*page)];
}

// The array that lists `field` (its parent's /Kids, else the form's /Fields).
std::expected<pdf::Array*, error::CoreError>
field_listing(ObjectEdit& edit, const forms::AcroFieldTree& tree, const forms::AcroField& field) {
    if (field.parent_id) {
        auto kids = writable_array_entry(edit.document, *field.parent_id, "Kids", true);
        if (!kids) {
            return std::unexpected(std::move(kids.error()));
        }
        return *kids;
    }
    return writable_form_fields(edit.document, tree);
}

// Keys that belong to the field rather than to its widget.
constexpr std::array<std::string_view, 11> field_keys{
    "T", "TU", "TM", "FT", "Ff", "V", "DV", "DA", "Q", "Opt", "MaxLen"};

// The object that holds the field's widgets as /Kids. A field whose only
// widget is its own dictionary gets a new parent holding the field's entries,
// put in its place, so that a further widget can join it.
std::expected<pdf::ObjectId, error::CoreError>
field_parent_object(ObjectEdit& edit, const forms::AcroFieldTree& tree, const forms::AcroField& field) {
    if (!field.own_id) {
        return std::unexpected(error::core_error_damaged_structure(
            fmt::format("le champ « {} » n'a pas d'objet propre", field.full_name)));
    }
    const bool merged = field.widgets.size() == 1 && field.widgets.front().id == *field.own_id;
    if (!merged) {
        return *field.own_id;
    }
    auto own = edit.document.get_dictionary_mut(*field.own_id);
    if (!own) {
        return std::unexpected(object_io::core_error_from_object_error(own.error()));
    }
    pdf::Dictionary parent;
    for (const std::string_view key : field_keys) {
        if (auto value = (*own)->remove(key)) {
            parent.set(std::string(key), std::move(*value));
        }
    }
    if (auto up = (*own)->remove("Parent")) {
        parent.set("Parent", std::move(*up));
    }
    parent.set("Kids", pdf::Array{{pdf::Object{*field.own_id}}});
    const pdf::ObjectId parent_id = edit.document.add_object(std::move(parent));
    if (auto again = edit.document.get_dictionary_mut(*field.own_id)) {
        (*again)->set("Parent", parent_id);
    }
    auto listing = field_listing(edit, tree, field);
    if (!listing) {
        return std::unexpected(std::move(listing.error()));
    }
    for (pdf::Object& item : (*listing)->items) {
        if (auto id = item.as_reference(); id && *id == *field.own_id) {
            item = pdf::Object{parent_id};
        }
    }
    return parent_id;
}

std::vector<std::string> on_states_of(const pdf::Document& document, const forms::AcroField& field) {
    std::vector<std::string> states;
    for (const forms::AcroWidget& widget : field.widgets) {
        states.push_back(form_write::button_on_state_name(document, widget.id));
    }
    return states;
}

std::expected<void, error::CoreError>
refuse_taken_on_state(const pdf::Document& document, const forms::AcroField& field, std::string_view on_state) {
    const auto states = on_states_of(document, field);
    if (std::find(states.begin(), states.end(), on_state) != states.end()) {
        return std::unexpected(
            error::CoreError{error::InvalidParameter{fmt::format("le groupe a déjà un bouton « {} »", on_state)}});
    }
    return {};
}

// Lists a new widget on its page and, when it is a field of its own, in the
// form.
std::expected<void, error::CoreError>
list_widget(ObjectEdit& edit, pdf::ObjectId page, pdf::ObjectId widget) {
    auto annots = writable_array_entry(edit.document, page, "Annots", true);
    if (!annots) {
        return std::unexpected(std::move(annots.error()));
    }
    (*annots)->items.emplace_back(widget);
    return {};
}

std::expected<void, error::CoreError> list_top_level_field(ObjectEdit& edit, pdf::ObjectId field) {
    const forms::AcroFieldTree tree = forms::load_form_field_tree(edit.document);
    auto fields = writable_form_fields(edit.document, tree);
    if (!fields) {
        return std::unexpected(std::move(fields.error()));
    }
    (*fields)->items.emplace_back(field);
    return {};
}

pdf::Dictionary new_widget(pdf::ObjectId page, const page_caches::PageBox& own) {
    pdf::Dictionary widget;
    widget.set("Type", pdf::Name{"Annot"});
    widget.set("Subtype", pdf::Name{"Widget"});
    widget.set("Rect", rect_array(own));
    widget.set("P", page);
    widget.set("F", static_cast<std::int64_t>(4)); // printed
    return widget;
}

// A further radio button of `field` with the on state `on_state`.
std::expected<std::string, error::CoreError> join_radio_group(
    ObjectEdit& edit,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    pdf::ObjectId page,
    const page_caches::PageBox& own,
    std::string_view on_state) {
    if (auto free = refuse_taken_on_state(edit.document, field, on_state); !free) {
        return std::unexpected(std::move(free.error()));
    }
    auto parent = field_parent_object(edit, tree, field);
    if (!parent) {
        return std::unexpected(std::move(parent.error()));
    }
    pdf::Dictionary widget = new_widget(page, own);
    widget.set("Parent", *parent);
    write_created_widget_appearance(
        edit.document, widget, WidgetLook::Radio, read_page_frame(edit.document, page).quarter_turns, on_state);
    const pdf::ObjectId id = edit.document.add_object(std::move(widget));
    auto kids = writable_array_entry(edit.document, *parent, "Kids", true);
    if (!kids) {
        return std::unexpected(std::move(kids.error()));
    }
    (*kids)->items.emplace_back(id);
    if (auto listed = list_widget(edit, page, id); !listed) {
        return std::unexpected(std::move(listed.error()));
    }
    return field.full_name;
}

std::expected<std::string, error::CoreError> create_field(ObjectEdit& edit, const FieldCreationRequest& request) {
    if (request.page >= edit.page_ids.size()) {
        return std::unexpected(error::CoreError{error::PageOutOfRange{request.page, edit.page_ids.size()}});
    }
    if (!rect_is_finite(request.rect)) {
        return std::unexpected(bad_rect());
    }
    const forms::AcroFieldTree tree = forms::load_form_field_tree(edit.document);
    const pdf::ObjectId page = edit.page_ids[static_cast<std::size_t>(request.page)];
    const FieldPageFrame frame = read_page_frame(edit.document, page);
    const page_caches::PageBox own = page_rect_to_own(frame, request.rect);
    const bool radio = request.kind.kind == NewFieldKind::RadioButton;
    const std::string on_state = request.kind.on_state.empty() ? "1" : request.kind.on_state;
    if (radio && !request.kind.group_name.empty()) {
        const forms::AcroField* group = find_tree_field(tree, request.kind.group_name);
        if (group != nullptr && is_radio_field(*group)) {
            return join_radio_group(edit, tree, *group, page, own, on_state);
        }
    }
    if (request.name.empty()) {
        return std::unexpected(error::CoreError{error::FieldDesign{
            error::FieldDesignProblem{.kind = error::FieldDesignProblem::Kind::EmptyName}}});
    }
    if (find_tree_field(tree, request.name) != nullptr) {
        return std::unexpected(name_taken(request.name));
    }
    const CreatedKind made = created_kind(request.kind.kind);
    pdf::Dictionary field;
    field.set("FT", pdf::Name{std::string(made.field_type)});
    if (made.flags != 0) {
        field.set("Ff", made.flags);
    }
    field.set("T", text_object(request.name));
    pdf::Dictionary widget = new_widget(page, own);
    write_created_widget_appearance(edit.document, widget, made.look, frame.quarter_turns, on_state);
    if (made.look != WidgetLook::Button) {
        widget.set("DA", pdf::String{"/Helv 0 Tf 0 g"});
    }
    switch (request.kind.kind) {
    case NewFieldKind::CheckBox:
    case NewFieldKind::RadioButton:
        field.set("V", pdf::Name{"Off"});
        break;
    case NewFieldKind::DropDown:
    case NewFieldKind::ListBox:
        field.set("Opt", pdf::Array{});
        break;
    case NewFieldKind::Date: {
        pdf::Dictionary triggers;
        triggers.set("K", javascript_action("AFDate_KeystrokeEx(\"dd/mm/yyyy\");"));
        triggers.set("F", javascript_action("AFDate_FormatEx(\"dd/mm/yyyy\");"));
        field.set("AA", std::move(triggers));
        break;
    }
    case NewFieldKind::Image:
        // The activation asks the viewer for the picture the button shows.
        widget.set("A", javascript_action("event.target.buttonImportIcon();"));
        break;
    default:
        break;
    }
    pdf::ObjectId listed_id{};
    if (radio) {
        const pdf::ObjectId parent = edit.document.new_object_id();
        const pdf::ObjectId kid = edit.document.new_object_id();
        field.set("Kids", pdf::Array{{pdf::Object{kid}}});
        widget.set("Parent", parent);
        edit.document.set_object(parent, std::move(field));
        edit.document.set_object(kid, std::move(widget));
        listed_id = parent;
        if (auto listed = list_widget(edit, page, kid); !listed) {
            return std::unexpected(std::move(listed.error()));
        }
    } else {
        for (auto& [key, value] : field) {
            widget.set(key, std::move(value));
        }
        listed_id = edit.document.add_object(std::move(widget));
        if (auto listed = list_widget(edit, page, listed_id); !listed) {
            return std::unexpected(std::move(listed.error()));
        }
    }
    if (auto listed = list_top_level_field(edit, listed_id); !listed) {
        return std::unexpected(std::move(listed.error()));
    }
    return request.name;
}

// A copy of the appearance set `ap` (references followed) whose on state is
// named `on_state`; Off and non-dictionary entries are kept as they are.
pdf::Dictionary renamed_appearances(const pdf::Document& document, const pdf::Object& ap, std::string_view on_state) {
    pdf::Dictionary result;
    auto resolved = document.dereference(ap);
    const pdf::Dictionary* set = resolved ? pdf::dictionary_of(*resolved->object) : nullptr;
    if (set == nullptr) {
        return result;
    }
    for (const auto& [key, value] : *set) {
        auto inner = document.dereference(value);
        const pdf::Dictionary* states = inner ? pdf::dictionary_of(*inner->object) : nullptr;
        if ((key != "N" && key != "D") || states == nullptr || inner->object->kind() == pdf::Kind::Stream) {
            result.set(key, value);
            continue;
        }
        pdf::Dictionary renamed;
        for (const auto& [state, stream] : *states) {
            renamed.set(state == "Off" ? state : std::string(on_state), stream);
        }
        result.set(key, std::move(renamed));
    }
    return result;
}

std::expected<std::string, error::CoreError> duplicate_widget(
    ObjectEdit& edit, std::string_view name, std::uint64_t index, std::string_view text) {
    const forms::AcroFieldTree tree = forms::load_form_field_tree(edit.document);
    const forms::AcroField* field = find_tree_field(tree, name);
    if (field == nullptr) {
        return std::unexpected(unknown_field(name));
    }
    auto source_id = field_widget_id(*field, index);
    if (!source_id) {
        return std::unexpected(std::move(source_id.error()));
    }
    auto page = widget_page_id(edit, *field, index);
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    auto source = edit.document.get_dictionary(*source_id);
    if (!source) {
        return std::unexpected(object_io::core_error_from_object_error(source.error()));
    }
    pdf::Dictionary copy = **source;
    const FieldPageFrame frame = read_page_frame(edit.document, *page);
    const auto own = widget_own_rect(edit.document, copy);
    if (!own) {
        return std::unexpected(error::core_error_damaged_structure(
            fmt::format("widget du champ « {} » sans /Rect", field->full_name)));
    }
    FieldRect shown = own_rect_to_page(frame, *own);
    for (float& v : shown) {
        v += 12.0F;
    }
    copy.set("Rect", rect_array(page_rect_to_own(frame, shown)));
    copy.set("P", *page);
    copy.remove("Parent");
    if (is_radio_field(*field)) {
        if (auto free = refuse_taken_on_state(edit.document, *field, text); !free) {
            return std::unexpected(std::move(free.error()));
        }
        for (const std::string_view key : field_keys) {
            copy.remove(key);
        }
        copy.remove("Kids");
        if (const pdf::Object* ap = copy.get("AP")) {
            copy.set("AP", renamed_appearances(edit.document, *ap, text));
        }
        copy.set("AS", pdf::Name{"Off"});
        auto parent = field_parent_object(edit, tree, *field);
        if (!parent) {
            return std::unexpected(std::move(parent.error()));
        }
        copy.set("Parent", *parent);
        const pdf::ObjectId id = edit.document.add_object(std::move(copy));
        auto kids = writable_array_entry(edit.document, *parent, "Kids", true);
        if (!kids) {
            return std::unexpected(std::move(kids.error()));
        }
        (*kids)->items.emplace_back(id);
        if (auto listed = list_widget(edit, *page, id); !listed) {
            return std::unexpected(std::move(listed.error()));
        }
        return field->full_name;
    }
    if (find_tree_field(tree, text) != nullptr) {
        return std::unexpected(name_taken(text));
    }
    // What the source inherits from its field becomes the copy's own.
    copy.set("FT", pdf::Name{field->field_type});
    if (field->flags != 0) {
        copy.set("Ff", field->flags);
    }
    if (field->value) {
        copy.set("V", *field->value);
    }
    if (field->default_value) {
        copy.set("DV", *field->default_value);
    }
    if (field->default_appearance && !copy.has("DA")) {
        copy.set("DA", pdf::String{*field->default_appearance});
    }
    if (field->max_length) {
        copy.set("MaxLen", static_cast<std::int64_t>(*field->max_length));
    }
    if (field->own_id && *field->own_id != *source_id) {
        if (auto holder = edit.document.get_dictionary(*field->own_id)) {
            for (const std::string_view key : {"Opt", "Q", "TU", "AA"}) {
                if (const pdf::Object* value = (*holder)->get(key); value != nullptr && !copy.has(key)) {
                    copy.set(std::string(key), *value);
                }
            }
        }
    }
    copy.set("T", text_object(text));
    const pdf::ObjectId id = edit.document.add_object(std::move(copy));
    if (auto listed = list_widget(edit, *page, id); !listed) {
        return std::unexpected(std::move(listed.error()));
    }
    if (auto listed = list_top_level_field(edit, id); !listed) {
        return std::unexpected(std::move(listed.error()));
    }
    return std::string(text);
}

std::expected<void, error::CoreError>
delete_widget(ObjectEdit& edit, std::string_view name, std::uint64_t index) {
    const forms::AcroFieldTree tree = forms::load_form_field_tree(edit.document);
    const forms::AcroField* field = find_tree_field(tree, name);
    if (field == nullptr) {
        return std::unexpected(unknown_field(name));
    }
    auto widget = field_widget_id(*field, index);
    if (!widget) {
        return std::unexpected(std::move(widget.error()));
    }
    for (const pdf::ObjectId page : edit.page_ids) {
        auto annots = writable_array_entry(edit.document, page, "Annots", false);
        if (annots && *annots != nullptr) {
            remove_reference(**annots, *widget);
        }
    }
    bool field_left_empty = field->own_id && *field->own_id == *widget;
    if (!field_left_empty && field->own_id) {
        auto kids = writable_array_entry(edit.document, *field->own_id, "Kids", false);
        if (!kids) {
            return std::unexpected(std::move(kids.error()));
        }
        if (*kids != nullptr) {
            remove_reference(**kids, *widget);
            field_left_empty = (*kids)->items.empty();
        }
    }
    if (field_left_empty) {
        auto listing = field_listing(edit, tree, *field);
        if (!listing) {
            return std::unexpected(std::move(listing.error()));
        }
        remove_reference(**listing, *field->own_id);
    }
    return {};
}

std::expected<void, error::CoreError> move_widgets(ObjectEdit& edit, std::span<const FieldWidgetMove> moves) {
    const forms::AcroFieldTree tree = forms::load_form_field_tree(edit.document);
    for (const FieldWidgetMove& move : moves) {
        const forms::AcroField* field = find_tree_field(tree, move.widget.name);
        if (field == nullptr) {
            return std::unexpected(unknown_field(move.widget.name));
        }
        auto widget = field_widget_id(*field, move.widget.widget);
        if (!widget) {
            return std::unexpected(std::move(widget.error()));
        }
        if (!rect_is_finite(move.rect)) {
            return std::unexpected(bad_rect());
        }
        auto page = widget_page_id(edit, *field, move.widget.widget);
        if (!page) {
            return std::unexpected(std::move(page.error()));
        }
        auto dict = edit.document.get_dictionary_mut(*widget);
        if (!dict) {
            return std::unexpected(object_io::core_error_from_object_error(dict.error()));
        }
        (*dict)->set("Rect", rect_array(page_rect_to_own(read_page_frame(edit.document, *page), move.rect)));
    }
    return {};
}

} // namespace

std::expected<std::vector<std::string>, error::CoreError> form_field_names(const OpenDocument& document) {
    return object_io::with_object_level_view(document, [](object_io::ObjectLevelView& view) {
        const forms::AcroFieldTree tree = forms::load_form_field_tree(view.document);
        std::vector<std::string> names;
        names.reserve(tree.fields.size());
        for (const forms::AcroField& field : tree.fields) {
            names.push_back(field.full_name);
        }
        return names;
    });
}

std::string unique_name_among(std::span<const std::string> names, std::string_view base) {
    for (std::uint64_t n = 1;; ++n) {
        std::string candidate = fmt::format("{}{}", base, n);
        if (std::find(names.begin(), names.end(), candidate) == names.end()) {
            return candidate;
        }
    }
}

std::expected<std::string, error::CoreError> unique_field_name(const OpenDocument& document, std::string_view base) {
    auto names = form_field_names(document);
    if (!names) {
        return std::unexpected(std::move(names.error()));
    }
    return unique_name_among(*names, base);
}

std::expected<std::vector<std::string>, error::CoreError>
create_recognized_fields(OpenDocument& document, std::span<const FieldCreationRequest> requests) {
    if (requests.empty()) {
        return std::vector<std::string>{};
    }
    return edit_document_objects(
        document, [&](ObjectEdit& edit) -> std::expected<std::vector<std::string>, error::CoreError> {
            std::vector<std::string> created;
            for (const FieldCreationRequest& request : requests) {
                auto name = create_field(edit, request);
                if (!name) {
                    return std::unexpected(std::move(name.error()));
                }
                created.push_back(std::move(*name));
            }
            return created;
        });
}

std::expected<std::string, error::CoreError> add_form_field(
    OpenDocument& document, std::uint64_t page, const FieldRect& rect, const NewFieldKind& kind,
    std::string_view name) {
    const FieldCreationRequest request{.page = page, .rect = rect, .kind = kind, .name = std::string(name)};
    auto created = create_recognized_fields(document, std::span(&request, 1));
    if (!created) {
        return std::unexpected(std::move(created.error()));
    }
    if (created->empty()) {
        return std::unexpected(error::core_error_damaged_structure("champ non créé"));
    }
    return std::move(created->front());
}

std::expected<void, error::CoreError>
set_widget_rectangles(OpenDocument& document, std::span<const FieldWidgetMove> moves) {
    if (moves.empty()) {
        return {};
    }
    return edit_document_objects(document, [&](ObjectEdit& edit) { return move_widgets(edit, moves); });
}

std::expected<void, error::CoreError>
delete_form_field_widget(OpenDocument& document, std::string_view name, std::uint64_t widget) {
    return edit_document_objects(document, [&](ObjectEdit& edit) { return delete_widget(edit, name, widget); });
}

std::expected<std::string, error::CoreError> duplicate_form_field_widget(
    OpenDocument& document, std::string_view name, std::uint64_t widget, std::string_view text) {
    return edit_document_objects(
        document, [&](ObjectEdit& edit) { return duplicate_widget(edit, name, widget, text); });
}

} // namespace quorvane::core::document
