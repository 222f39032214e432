#include "core/src/form_write/field_appearances.hpp"

#include "core/src/form_write/appearance_objects.hpp"
#include "core/src/form_write/appearance_records.hpp"
#include "core/src/form_write/button_state.hpp"
#include "core/src/form_write/widget_content.hpp"
#include "core/src/forms/default_appearance.hpp"
#include "core/src/support/utf8.hpp"

#include <cmath>
#include <optional>
#include <utility>

namespace quorvane::core::form_write {

namespace {

struct WidgetGeometry {
    WidgetBox box{};
    WidgetAppearanceTraits traits{};
};

// The widget's box and border, or none when its /Rect is not usable.
std::optional<WidgetGeometry> read_geometry(
    const pdf::Document& document, const pdf::Dictionary& widget, WidgetAppearanceKind kind) {
    const pdf::Object* rect_entry = widget.get("Rect");
    if (rect_entry == nullptr) {
        return std::nullopt;
    }
    auto rect = document.dereference(*rect_entry);
    if (!rect) {
        return std::nullopt;
    }
    auto array = rect->object->as_array();
    if (!array) {
        return std::nullopt;
    }
    std::vector<float> numbers;
    for (const pdf::Object& item : (*array)->items) {
        if (auto number = number_of(document, &item)) {
            numbers.push_back(*number);
        }
    }
    if (numbers.size() != 4) {
        return std::nullopt;
    }
    const float width = numbers[2] - numbers[0];
    const float height = numbers[3] - numbers[1];
    if (width == 0.0F || height == 0.0F || !std::isfinite(width) || !std::isfinite(height)) {
        return std::nullopt;
    }
    WidgetGeometry g;
    g.box.width = std::fabs(width);
    g.box.height = std::fabs(height);
    const pdf::Dictionary* mk = widget_characteristics_dict(document, widget);
    if (mk != nullptr) {
        if (const pdf::Object* r = mk->get("R")) {
            if (auto degrees = r->as_integer()) {
                std::int64_t rotation = *degrees % 360;
                if (rotation < 0) {
                    rotation += 360;
                }
                g.box.rotation = static_cast<std::uint32_t>(rotation);
            }
        }
    }
    if (g.box.rotation == 90 || g.box.rotation == 270) {
        std::swap(g.box.width, g.box.height);
    }
    g.traits.width = g.box.width;
    g.traits.height = g.box.height;
    g.traits.border_width = widget_border_width(document, widget).value_or(1.0F);
    if (const pdf::Object* bs = widget.get("BS")) {
        auto resolved = document.dereference(*bs);
        const pdf::Dictionary* bs_dict =
            resolved && resolved->object->as_dict() ? *resolved->object->as_dict() : nullptr;
        const pdf::Object* style = bs_dict != nullptr ? bs_dict->get("S") : nullptr;
        if (style != nullptr && style->as_name() && style->as_name()->size() == 1) {
            switch ((*style->as_name())[0]) {
            case 'B':
                g.traits.border_style = BorderStyleKind::Beveled;
                break;
            case 'D':
                g.traits.border_style = BorderStyleKind::Dashed;
                break;
            case 'I':
                g.traits.border_style = BorderStyleKind::Inset;
                break;
            case 'U':
                g.traits.border_style = BorderStyleKind::Underline;
                break;
            default:
                break;
            }
        }
    }
    g.traits.background_colour = mk_colour_array(document, mk, "BG");
    if (kind == WidgetAppearanceKind::PushButton && !g.traits.background_colour) {
        g.traits.background_colour = std::vector<float>{0.75F};
    }
    g.traits.border_colour = mk_colour_array(document, mk, "BC");
    return g;
}

CheckMarkStyle
mark_style(const pdf::Document& document, const pdf::Dictionary& widget, bool radio) {
    const CheckMarkStyle fallback = radio ? CheckMarkStyle::Circle : CheckMarkStyle::Check;
    const pdf::Dictionary* mk = widget_characteristics_dict(document, widget);
    const pdf::Object* ca = mk != nullptr ? mk->get("CA") : nullptr;
    if (ca == nullptr) {
        return fallback;
    }
    const std::optional<std::string> caption = forms::resolve_pdf_text_string(document, *ca);
    if (!caption || caption->empty()) {
        return fallback;
    }
    switch (support::decode_utf8(*caption).front()) {
    case U'4':
        return CheckMarkStyle::Check;
    case U'8':
        return CheckMarkStyle::Cross;
    case U'H':
        return CheckMarkStyle::Star;
    case U'l':
        return CheckMarkStyle::Circle;
    case U'n':
        return CheckMarkStyle::Square;
    case U'u':
        return CheckMarkStyle::Diamond;
    default:
        return fallback;
    }
}

bool widget_is_on(
    const pdf::Document& document,
    const pdf::Dictionary& widget,
    const forms::FormFieldValue& value,
    bool radio,
    const std::string& on_state) {
    if (radio) {
        const auto* choice = std::get_if<forms::FieldChoice>(&value);
        return choice != nullptr && choice->state && *choice->state == on_state;
    }
    const auto* check = std::get_if<forms::FieldCheck>(&value);
    if (check == nullptr || check->on == 0) {
        return false;
    }
    const pdf::Object* as = widget.get("AS");
    if (as == nullptr) {
        return false;
    }
    auto resolved = document.dereference(*as);
    if (!resolved) {
        return false;
    }
    auto name = resolved->object->as_name();
    return name && *name != "Off";
}

void write_button_widget(
    pdf::Document& document,
    const forms::AcroField& field,
    pdf::ObjectId widget_id,
    const pdf::Dictionary& widget,
    const WidgetGeometry& geometry,
    WidgetAppearanceKind kind,
    const forms::FormFieldValue& value) {
    const bool radio = kind == WidgetAppearanceKind::Radio;
    const std::string on_state = button_on_state_name(document, widget_id);
    const CheckMarkStyle style = mark_style(document, widget, radio);
    const forms::DefaultAppearance da =
        forms::parse_default_appearance(widget_default_appearance(document, widget, field));
    const std::vector<float> colour = da.colour.value_or(std::vector<float>{0.0F});
    const bool round = radio && style == CheckMarkStyle::Circle;
    const std::uint32_t on_stream = write_appearance_xobject(
        document,
        geometry.box,
        build_check_mark_content(geometry.traits, style, colour, true, round),
        {},
        {});
    const std::uint32_t off_stream = write_appearance_xobject(
        document,
        geometry.box,
        build_check_mark_content(geometry.traits, style, colour, false, round),
        {},
        {});
    const bool on = widget_is_on(document, widget, value, radio, on_state);
    auto target = document.get_dictionary_mut(widget_id);
    if (!target) {
        return;
    }
    pdf::Dictionary normal;
    normal.set(on_state, pdf::ObjectId{on_stream, 0});
    normal.set("Off", pdf::ObjectId{off_stream, 0});
    pdf::Dictionary ap;
    ap.set("N", std::move(normal));
    (*target)->set("AP", std::move(ap));
    (*target)->set("AS", pdf::Name{on ? on_state : std::string("Off")});
}

error::CoreError text_appearance_unavailable(
    const pdf::Document& document, const pdf::Dictionary& widget, const forms::AcroField& field) {
    const forms::DefaultAppearance da =
        forms::parse_default_appearance(widget_default_appearance(document, widget, field));
    return error::CoreError{error::FontUnavailable{
        da.font.value_or("Helv"),
        error::FontProblem{
            error::FontProblem::Kind::Unavailable,
            "apparences de texte non disponibles dans cette version"}}};
}

} // namespace

std::optional<WidgetAppearanceKind>
classify_widget_kind(std::string_view field_type, std::int64_t flags) {
    if (field_type == "Tx") {
        if ((flags & forms::field_flag_password) != 0) {
            return WidgetAppearanceKind::Password;
        }
        return (flags & forms::field_flag_multiline) != 0 ? WidgetAppearanceKind::Multiline
                                                          : WidgetAppearanceKind::Text;
    }
    if (field_type == "Btn") {
        if ((flags & forms::field_flag_push_button) != 0) {
            return WidgetAppearanceKind::PushButton;
        }
        return (flags & forms::field_flag_radio) != 0 ? WidgetAppearanceKind::Radio
                                                      : WidgetAppearanceKind::CheckBox;
    }
    if (field_type == "Ch") {
        return (flags & forms::field_flag_combo) != 0 ? WidgetAppearanceKind::Combo
                                                      : WidgetAppearanceKind::ListBox;
    }
    if (field_type == "Sig") {
        return WidgetAppearanceKind::Signature;
    }
    return std::nullopt;
}

std::expected<std::vector<char32_t>, error::CoreError> write_field_values_with_appearances(
    pdf::Document& document,
    const forms::AcroFieldTree& /*tree*/,
    const forms::AcroField& field,
    std::string_view /*text*/,
    std::uint8_t /*flags*/,
    AppearanceWriterContext& context) {
    const std::optional<WidgetAppearanceKind> kind =
        classify_widget_kind(field.field_type, field.flags);
    if (!kind) {
        return std::vector<char32_t>{};
    }
    const bool button =
        *kind == WidgetAppearanceKind::CheckBox || *kind == WidgetAppearanceKind::Radio;
    if (button && context.read_field_value == nullptr) {
        return std::unexpected(
            error::CoreError{error::InvalidParameter{"lecteur de valeur de champ absent"}});
    }
    const forms::FormFieldValue value =
        button ? context.read_field_value(document, field) : forms::FormFieldValue{};
    for (const forms::AcroWidget& widget_ref : field.widgets) {
        auto fetched = document.get_dictionary(widget_ref.id);
        if (!fetched) {
            continue;
        }
        const pdf::Dictionary widget = **fetched; // a copy: writing adds objects
        const std::optional<WidgetGeometry> geometry = read_geometry(document, widget, *kind);
        if (!geometry) {
            continue;
        }
        if (!button) {
            return std::unexpected(text_appearance_unavailable(document, widget, field));
        }
        write_button_widget(document, field, widget_ref.id, widget, *geometry, *kind, value);
    }
    return std::vector<char32_t>{};
}

} // namespace quorvane::core::form_write
