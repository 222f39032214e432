// Page-tree changes: moving, inserting, deleting and importing pages.
#include "platform/pdfium/src/adapter.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace quorvane::platform::pdfium {

namespace {

// Copies the attributes a page inherits from its parents into the page
// itself, so that moving it under another parent changes nothing about it.
void keep_inherited_attributes(fz_context* ctx, pdf_obj* page) {
    pdf_obj* const keys[] = {
        PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(Rotate)};
    for (pdf_obj* key : keys) {
        if (pdf_dict_get(ctx, page, key) != nullptr) {
            continue;
        }
        pdf_obj* value = pdf_dict_get_inheritable(ctx, page, key);
        if (value == nullptr) {
            continue;
        }
        if (pdf_is_indirect(ctx, value)) {
            pdf_dict_put(ctx, page, key, value);
        } else {
            pdf_dict_put_drop(ctx, page, key, pdf_deep_copy_obj(ctx, value));
        }
    }
}

// The page-tree entry of a page as an indirect reference (a page written
// directly into /Kids becomes an object of its own).
pdf_obj* page_reference(fz_context* ctx, pdf_document* pdf, int index) {
    pdf_obj* entry = pdf_lookup_page_obj(ctx, pdf, index);
    if (pdf_is_indirect(ctx, entry)) {
        return pdf_keep_obj(ctx, entry);
    }
    return pdf_add_object(ctx, pdf, entry);
}

bool valid_move(const int* indices, unsigned long length, int dest, int count) {
    if (indices == nullptr || length == 0 || length > static_cast<unsigned long>(count)) {
        return false;
    }
    std::vector<bool> listed(static_cast<std::size_t>(count), false);
    for (unsigned long k = 0; k < length; ++k) {
        const int index = indices[k];
        if (index < 0 || index >= count || listed[static_cast<std::size_t>(index)]) {
            return false;
        }
        listed[static_cast<std::size_t>(index)] = true;
    }
    return dest >= 0 && dest <= count - static_cast<int>(length);
}

int page_count(fz_context* ctx, pdf_document* pdf) {
    int count = -1;
    if (!mu_try(ctx, [&] { count = pdf_count_pages(ctx, pdf); })) {
        return -1;
    }
    return count;
}

// Nodes at this depth or deeper (the root is depth 0) are not entered; the
// object-level listing of the document core stops at the same depth.
constexpr int max_page_tree_depth = 1024;

// What a walk of the page tree found: the pages in order and whether MuPDF's
// own lookup, which trusts /Count and /Type, reads the same.
struct TreeWalk {
    pdf_document* pdf = nullptr;
    // Which object numbers the cross-reference data listed as in use before
    // the walk loaded anything: a kid that fails to load makes MuPDF rebuild
    // that data, and the objects it then cannot find must still count.
    std::vector<bool> listed;
    // MuPDF rebuilt its table by scanning while opening the file: an object
    // the scan did not find may still be in the file (in an object stream it
    // could not read, say), so a kid naming it stays a page.
    bool table_rebuilt = false;
    std::vector<pdf_obj*> leaves; // borrowed from the document
    std::unordered_set<int> entered; // object numbers of the nodes entered
    bool regular = true;
    // The tree names an object the cross-reference data does not list (its
    // sections were not all read, say).
    bool unlisted = false;
};

// Whether the cross-reference data lists object `number` as in use now.
bool number_listed(fz_context* ctx, pdf_document* pdf, int number) {
    if (number <= 0 || number >= pdf_xref_len(ctx, pdf)) {
        return false;
    }
    const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
    return entry != nullptr && (entry->type == 'n' || entry->type == 'o');
}

// Whether the object a reference names was listed when the walk began.
bool object_listed(fz_context* ctx, const TreeWalk& walk, pdf_obj* ref) {
    const int number = pdf_to_num(ctx, ref);
    return number > 0 && static_cast<std::size_t>(number) < walk.listed.size() &&
           walk.listed[static_cast<std::size_t>(number)];
}

// Takes the listing of every object number before anything is loaded.
void note_listed_objects(fz_context* ctx, TreeWalk& walk) {
    const int length = pdf_xref_len(ctx, walk.pdf);
    walk.listed.assign(static_cast<std::size_t>(std::max(length, 0)), false);
    for (int number = 1; number < length; ++number) {
        walk.listed[static_cast<std::size_t>(number)] = number_listed(ctx, walk.pdf, number);
    }
}

// Whether the object a reference names can be loaded (a free or missing
// object loads as null; a damaged one does not load).
bool object_loads(fz_context* ctx, pdf_document* pdf, pdf_obj* ref) {
    const int number = pdf_to_num(ctx, ref);
    return mu_try(ctx, [&] { pdf_drop_obj(ctx, pdf_load_object(ctx, pdf, number)); });
}

// Whether MuPDF's lookup takes `kid` for a node (it decides by /Type first).
bool mupdf_takes_for_node(fz_context* ctx, pdf_obj* kid) {
    pdf_obj* type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
    if (type != nullptr) {
        return pdf_name_eq(ctx, type, PDF_NAME(Pages)) != 0;
    }
    return pdf_dict_get(ctx, kid, PDF_NAME(Kids)) != nullptr &&
           pdf_dict_get(ctx, kid, PDF_NAME(MediaBox)) == nullptr;
}

// The pages below `node`, by the rule the whole program reads page trees
// with: a kid that is a dictionary (or a stream) with /Kids is a node,
// entered once; any other dictionary is a page, listed as often as it is
// named; a kid that names no dictionary is no page. MuPDF errors propagate.
void walk_page_tree(fz_context* ctx, pdf_obj* node, int node_number, int depth, TreeWalk& walk) {
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    const std::size_t before = walk.leaves.size();
    if (!pdf_is_array(ctx, kids)) {
        walk.regular = false;
        return;
    }
    const int n = pdf_array_len(ctx, kids);
    for (int i = 0; i < n; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        if (pdf_is_indirect(ctx, kid) && !object_listed(ctx, walk, kid)) {
            walk.unlisted = true;
            if (walk.table_rebuilt) {
                walk.leaves.push_back(kid); // a page the engine cannot read
                continue;
            }
            walk.regular = false; // a free or unknown object: no page
            continue;
        }
        if (!pdf_is_dict(ctx, kid)) {
            if (pdf_is_indirect(ctx, kid) &&
                (!object_loads(ctx, walk.pdf, kid) ||
                 !number_listed(ctx, walk.pdf, pdf_to_num(ctx, kid)))) {
                // Listed in the file but unreadable here (or lost when the
                // failed load made MuPDF rebuild its table): still a page,
                // so that the loading code sees a page it cannot open and
                // turns to its repairs instead of losing the page.
                walk.leaves.push_back(kid);
                continue;
            }
            walk.regular = false; // null, missing or not a dictionary: no page
            continue;
        }
        const int number = pdf_is_indirect(ctx, kid) ? pdf_to_num(ctx, kid) : 0;
        if (number == 0) {
            // MuPDF's page map finds pages by object number: a page written
            // directly in /Kids must become an object of its own.
            walk.regular = false;
        }
        const bool has_kids = pdf_dict_get(ctx, kid, PDF_NAME(Kids)) != nullptr;
        if (has_kids != mupdf_takes_for_node(ctx, kid)) {
            walk.regular = false;
        }
        if (number != 0 && number == node_number) {
            walk.regular = false;
            continue;
        }
        if (!has_kids) {
            walk.leaves.push_back(kid);
            continue;
        }
        if (depth + 1 >= max_page_tree_depth || (number != 0 && !walk.entered.insert(number).second)) {
            walk.regular = false;
            continue;
        }
        walk_page_tree(ctx, kid, number, depth + 1, walk);
    }
    const std::size_t under = walk.leaves.size() - before;
    if (pdf_dict_get_int(ctx, node, PDF_NAME(Count)) != static_cast<int>(under)) {
        walk.regular = false;
    }
}

// Replaces the page tree with one /Pages node listing `leaves` in order:
// each page first takes the attributes it inherits, then names the new node
// as its parent; a page written directly in /Kids becomes an object of its
// own. MuPDF errors propagate.
void rebuild_flat_page_tree(fz_context* ctx, pdf_document* pdf, const std::vector<pdf_obj*>& leaves) {
    for (pdf_obj* leaf : leaves) {
        keep_inherited_attributes(ctx, leaf);
    }
    pdf_obj* root = pdf_add_new_dict(ctx, pdf, 3);
    pdf_obj* kids = pdf_dict_put_array(ctx, root, PDF_NAME(Kids), static_cast<int>(leaves.size()));
    pdf_dict_put(ctx, root, PDF_NAME(Type), PDF_NAME(Pages));
    pdf_dict_put_int(ctx, root, PDF_NAME(Count), static_cast<std::int64_t>(leaves.size()));
    for (pdf_obj* leaf : leaves) {
        pdf_obj* page = pdf_is_indirect(ctx, leaf) ? pdf_keep_obj(ctx, leaf)
                                                   : pdf_add_object(ctx, pdf, leaf);
        if (pdf_is_dict(ctx, page)) { // an unreadable page is listed as it is
            pdf_dict_put(ctx, page, PDF_NAME(Parent), root);
        }
        pdf_array_push(ctx, kids, page);
        pdf_drop_obj(ctx, page);
    }
    pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Root));
    pdf_dict_put(ctx, catalog, PDF_NAME(Pages), root);
    pdf_drop_obj(ctx, root);
}

} // namespace

namespace {

// Walks the tree and rebuilds it when MuPDF reads it otherwise. False when
// MuPDF failed; `lost` tells whether the table lacks the tree (see below).
// `rebuilt_at_open`: MuPDF had to rebuild its table while opening the file.
bool read_page_tree(fz_context* ctx, pdf_document* pdf, bool rebuilt_at_open, bool& lost) {
    TreeWalk walk;
    walk.pdf = pdf;
    bool present = false;
    lost = false;
    if (!mu_try(ctx, [&] {
            note_listed_objects(ctx, walk);
            walk.table_rebuilt = rebuilt_at_open;
            pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Root));
            pdf_obj* pages = pdf_dict_get(ctx, catalog, PDF_NAME(Pages));
            if (pdf_is_indirect(ctx, pages) && !object_listed(ctx, walk, pages)) {
                walk.unlisted = true;
                return;
            }
            if (!pdf_is_dict(ctx, pages)) {
                return;
            }
            present = true;
            if (!pdf_is_indirect(ctx, pages)) {
                // The root written directly in the catalog becomes an object
                // of its own, as the document core reads only such a root.
                pdf_obj* stored = pdf_add_object(ctx, pdf, pages);
                pdf_dict_put(ctx, catalog, PDF_NAME(Pages), stored);
                pdf_drop_obj(ctx, stored);
                pages = pdf_dict_get(ctx, catalog, PDF_NAME(Pages));
            }
            if (pdf_dict_get(ctx, pages, PDF_NAME(Kids)) == nullptr) {
                // A root without /Kids is the document's only page.
                walk.leaves.push_back(pages);
                walk.regular = false;
                return;
            }
            walk.entered.insert(pdf_to_num(ctx, pages));
            walk_page_tree(ctx, pages, pdf_to_num(ctx, pages), 0, walk);
        })) {
        return false;
    }
    // The tree is lost when its root, or every page while some kid names an
    // unlisted object, is missing from the table.
    lost = walk.unlisted && walk.leaves.empty();
    if (!present || walk.regular) {
        return true;
    }
    return mu_try(ctx, [&] { rebuild_flat_page_tree(ctx, pdf, walk.leaves); });
}

// Rebuilds MuPDF's cross-reference data by scanning the file, as it does
// itself when an object is not where the table says.
bool repair_cross_references(fz_context* ctx, pdf_document* pdf) {
    return mu_try(ctx, [&] {
        pdf_repair_xref(ctx, pdf);
        pdf_repair_obj_stms(ctx, pdf);
    });
}

bool has_signatures(fz_context* ctx, pdf_document* pdf) {
    int count = 0;
    mu_try(ctx, [&] { count = pdf_count_signatures(ctx, pdf); });
    return count > 0;
}

} // namespace

bool normalise_page_tree(fz_context* ctx, pdf_document* pdf) {
    const bool rebuilt_at_open = pdf_was_repaired(ctx, pdf) != 0;
    bool lost = false;
    if (!read_page_tree(ctx, pdf, rebuilt_at_open, lost)) {
        return false;
    }
    // Sections the table could not reach (a /Prev chain that loops) hold
    // the tree: scanning the file finds it. Never for a signed file, which
    // must stay appendable.
    if (!lost || rebuilt_at_open || has_signatures(ctx, pdf) ||
        !repair_cross_references(ctx, pdf)) {
        return true;
    }
    return read_page_tree(ctx, pdf, false, lost);
}

} // namespace quorvane::platform::pdfium

using namespace quorvane::platform::pdfium;

extern "C" {

// The listed pages, in the order given, end up starting at `dest_page_index`
// of the new order.
QV_PDFIUM_EXPORT FPDF_BOOL FPDF_MovePages(
    FPDF_DOCUMENT document, const int* page_indices, unsigned long length, int dest_page_index) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        if (document == nullptr) {
            return 0;
        }
        forget_page_map(ctx, *document);
        pdf_document* pdf = document->pdf;
        const int count = page_count(ctx, pdf);
        if (count < 0 || !valid_move(page_indices, length, dest_page_index, count)) {
            return 0;
        }
        std::vector<pdf_obj*> pages(length, nullptr);
        std::vector<int> descending(page_indices, page_indices + length);
        std::sort(descending.begin(), descending.end(), std::greater<>());
        const bool ok = mu_try(ctx, [&] {
            for (unsigned long k = 0; k < length; ++k) {
                pages[k] = page_reference(ctx, pdf, page_indices[k]);
                keep_inherited_attributes(ctx, pages[k]);
            }
            for (int index : descending) {
                pdf_delete_page(ctx, pdf, index);
            }
            for (unsigned long k = 0; k < length; ++k) {
                pdf_insert_page(ctx, pdf, dest_page_index + static_cast<int>(k), pages[k]);
            }
        });
        for (pdf_obj* page : pages) {
            pdf_drop_obj(ctx, page);
        }
        return ok ? 1 : 0;
    });
}

// A blank page of the given size in points; the index is clamped into the
// document, so any index past the end appends.
QV_PDFIUM_EXPORT FPDF_PAGE
FPDFPage_New(FPDF_DOCUMENT document, int page_index, double width, double height) {
    return entry(FPDF_PAGE{}, [&](fz_context* ctx) -> FPDF_PAGE {
        if (document == nullptr || !(width > 0) || !(height > 0)) {
            return nullptr;
        }
        forget_page_map(ctx, *document);
        pdf_document* pdf = document->pdf;
        const int count = page_count(ctx, pdf);
        if (count < 0) {
            return nullptr;
        }
        const int at = std::clamp(page_index, 0, count);
        auto page = std::make_unique<qv_page>();
        page->document = document;
        pdf_obj* ref = nullptr;
        const bool ok = mu_try(ctx, [&] {
            ref = pdf_add_new_dict(ctx, pdf, 4);
            pdf_dict_put(ctx, ref, PDF_NAME(Type), PDF_NAME(Page));
            pdf_dict_put_rect(
                ctx,
                ref,
                PDF_NAME(MediaBox),
                fz_make_rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
            pdf_dict_put_int(ctx, ref, PDF_NAME(Rotate), 0);
            pdf_dict_put_dict(ctx, ref, PDF_NAME(Resources), 0);
            pdf_insert_page(ctx, pdf, at, ref);
        });
        if (!ok) {
            pdf_drop_obj(ctx, ref);
            return nullptr;
        }
        page->obj = ref; // the reference we made is the page handle's
        return page.release();
    });
}

QV_PDFIUM_EXPORT void FPDFPage_Delete(FPDF_DOCUMENT document, int page_index) {
    entry_void([&](fz_context* ctx) {
        if (document == nullptr) {
            return;
        }
        const int count = page_count(ctx, document->pdf);
        if (page_index < 0 || page_index >= count) {
            return;
        }
        forget_page_map(ctx, *document);
        mu_try(ctx, [&] { pdf_delete_page(ctx, document->pdf, page_index); });
    });
}

// Copies the listed pages of `src` (all of them for a null list), in that
// order, into `dest` starting at `index`. Every index is checked before
// anything is copied.
QV_PDFIUM_EXPORT FPDF_BOOL FPDF_ImportPagesByIndex(
    FPDF_DOCUMENT dest,
    FPDF_DOCUMENT src,
    const int* page_indices,
    unsigned long length,
    int index) {
    return entry(FPDF_BOOL{0}, [&](fz_context* ctx) -> FPDF_BOOL {
        // Importing a document into itself would list the same page objects
        // twice in one page tree.
        if (dest == nullptr || src == nullptr || dest == src) {
            return 0;
        }
        const int src_count = page_count(ctx, src->pdf);
        const int dest_count = page_count(ctx, dest->pdf);
        if (src_count < 0 || dest_count < 0) {
            return 0;
        }
        std::vector<int> wanted;
        if (page_indices == nullptr) {
            for (int i = 0; i < src_count; ++i) {
                wanted.push_back(i);
            }
        } else {
            wanted.assign(page_indices, page_indices + length);
        }
        if (wanted.empty()) {
            return 0;
        }
        for (int i : wanted) {
            if (i < 0 || i >= src_count) {
                return 0;
            }
        }
        const int at = std::clamp(index, 0, dest_count);
        forget_page_map(ctx, *dest);
        use_page_map(ctx, *src); // pages are looked up by index below
        pdf_graft_map* map = nullptr;
        int grafted = 0;
        bool ok = mu_try(ctx, [&] {
            map = pdf_new_graft_map(ctx, dest->pdf);
            for (std::size_t k = 0; k < wanted.size(); ++k) {
                pdf_graft_mapped_page(ctx, map, at + static_cast<int>(k), src->pdf, wanted[k]);
                ++grafted;
            }
        });
        // The graft leaves the annotations behind; without them links,
        // comments and form fields of the copied pages would be lost.
        if (ok) {
            use_page_map(ctx, *dest);
        }
        ok = ok && copy_page_annotations(ctx, map, src->pdf, dest->pdf, wanted, at);
        pdf_drop_graft_map(ctx, map);
        if (!ok) {
            // All or nothing: the pages already in go out again.
            forget_page_map(ctx, *dest);
            mu_try(ctx, [&] {
                for (; grafted > 0; --grafted) {
                    pdf_delete_page(ctx, dest->pdf, at + grafted - 1);
                }
            });
        }
        return ok ? 1 : 0;
    });
}

} // extern "C"
