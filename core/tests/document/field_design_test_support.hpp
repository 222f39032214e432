// A generated form for the field design tests: two pages (the second turned
// a quarter), a text field Texte1, a radio group Choix1 of two buttons, a
// check box Case1, text fields Nom and "Nom 1", a radio field Seul whose
// one button is its own dictionary, and a way to read the form
// back from the document's bytes.
#pragma once

#include "core/src/document/edit_snapshot.hpp"
#include "core/src/document/field_objects.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/forms/field_tree.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quorvane::testing {

inline std::string design_form_pdf() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 14 0 R 15 0 R 16 0 R 17 0 R] "
             "/DA (/Helv 0 Tf 0 g) >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] "
             "/Annots [10 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R] >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Rotate 90 >>");
    b.add(10, "<< /FT /Tx /T (Texte1) /V (abc) /DV (def) /Type /Annot /Subtype /Widget "
              "/Rect [50 700 150 720] /P 3 0 R >>");
    b.add(11, "<< /FT /Btn /Ff 49152 /T (Choix1) /V /Off /Kids [12 0 R 13 0 R] >>");
    b.add(12, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [50 600 64 614] /P 3 0 R "
              "/AS /Off /AP << /N << /1 20 0 R /Off 21 0 R >> >> >>");
    b.add(13, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [80 600 94 614] /P 3 0 R "
              "/AS /Off /AP << /N << /2 20 0 R /Off 21 0 R >> >> >>");
    b.add(14, "<< /FT /Btn /T (Case1) /V /Yes /Type /Annot /Subtype /Widget /Rect [50 500 64 514] "
              "/P 3 0 R /AS /Yes /AP << /N << /Yes 20 0 R /Off 21 0 R >> >> >>");
    b.add(15, "<< /FT /Tx /T (Nom) /Type /Annot /Subtype /Widget /Rect [200 700 300 720] /P 3 0 R >>");
    b.add(16, "<< /FT /Tx /T (Nom 1) /Type /Annot /Subtype /Widget /Rect [200 650 300 670] /P 3 0 R >>");
    b.add(17, "<< /FT /Btn /Ff 49152 /T (Seul) /V /Off /Type /Annot /Subtype /Widget /Rect [400 400 414 414] "
              "/P 3 0 R /AS /Off /AP << /N << /A 20 0 R /Off 21 0 R >> >> >>");
    b.add_stream(20, "<< /Type /XObject /Subtype /Form /BBox [0 0 14 14] >>", "0 0 14 14 re f");
    b.add_stream(21, "<< /Type /XObject /Subtype /Form /BBox [0 0 14 14] >>", "");
    return b.build("<< /Root 1 0 R >>");
}

// The document's bytes as the engine writes them now.
inline std::string current_bytes(const core::document::OpenDocument& document) {
    auto snapshot = core::document::start_document_edit(document);
    if (!snapshot) {
        ADD_FAILURE() << core::error::to_string(snapshot.error());
        return {};
    }
    return std::string(snapshot->bytes->begin(), snapshot->bytes->end());
}

// The form as the bytes hold it.
struct ReadBack {
    core::pdf::Document document{};
    core::forms::AcroFieldTree tree{};

    [[nodiscard]] const core::forms::AcroField* field(std::string_view name) const {
        return core::document::find_tree_field(tree, name);
    }
    // Widget `index` of field `name` in page space.
    [[nodiscard]] std::array<float, 4> rect(std::string_view name, std::size_t index) const {
        const core::forms::AcroField* f = field(name);
        if (f == nullptr || index >= f->widgets.size() || !f->widgets[index].page) {
            ADD_FAILURE() << "no widget " << index << " of " << name;
            return {};
        }
        const auto page = tree.page_ids.at(*f->widgets[index].page);
        auto dict = document.get_dictionary(f->widgets[index].id);
        const auto own = core::document::widget_own_rect(document, **dict);
        return core::document::own_rect_to_page(core::document::read_page_frame(document, page), *own);
    }
    [[nodiscard]] const core::pdf::Dictionary* widget(std::string_view name, std::size_t index) const {
        const core::forms::AcroField* f = field(name);
        if (f == nullptr || index >= f->widgets.size()) {
            return nullptr;
        }
        auto dict = document.get_dictionary(f->widgets[index].id);
        return dict ? *dict : nullptr;
    }
};

inline ReadBack read_back(const std::string& bytes) {
    auto loaded = core::object_io::load_object_document(to_bytes(bytes), std::nullopt);
    if (!loaded) {
        ADD_FAILURE() << core::error::to_string(loaded.error());
        return {};
    }
    ReadBack back{.document = std::move(loaded->document), .tree = {}};
    back.tree = core::forms::load_form_field_tree(back.document);
    return back;
}

} // namespace quorvane::testing
