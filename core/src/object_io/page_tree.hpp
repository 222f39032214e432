// The page tree of an object-level document: reading the pages in document
// order with the attributes they inherit and a verdict on whether the tree is
// regular, rebuilding it as one flat /Pages node, and the small fix-ups that
// make pages safe to edit on their own (inherited attributes copied onto each
// page, one /Annots array per page, stream objects demoted to dictionaries).
//
// Reading never fails: every irregularity clears `consistent`, and a kid that
// cannot be read becomes a missing-page marker. The walk descends at most
// max_page_tree_depth levels and enters each intermediate node once, so cycles
// and very deep trees end.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

namespace quorvane::core::object_io {

// The attributes a page inherits from its ancestors, in the order they are copied.
inline constexpr std::array<std::string_view, 4> inheritable_page_attributes = {
    "Resources", "MediaBox", "CropBox", "Rotate"};

// Intermediate nodes at this depth or deeper (the root is depth 0) are not entered.
inline constexpr std::size_t max_page_tree_depth = 1024;

// A page of the tree: its id and the inheritable attributes it lacks and takes
// from an ancestor (a dictionary holding some of the four keys).
struct PageRecord {
    pdf::ObjectId id{};
    pdf::Dictionary inherited{};
    friend bool operator==(const PageRecord&, const PageRecord&) = default;
};

// A kid that names nothing readable as a page (not a reference, a missing
// object, or another object that is neither a dictionary nor a stream). A
// page stored as a stream is read through its stream dictionary. Markers are
// not pages: every listing of the pages leaves them out.
struct MissingPage {
    friend bool operator==(const MissingPage&, const MissingPage&) = default;
};

using PageEntry = std::variant<PageRecord, MissingPage>;

using ObjectIdSet = std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>;

// What a walk of the page tree found.
struct PageTreeReading {
    std::vector<PageEntry> pages{};                  // document order
    std::vector<pdf::ObjectId> intermediate_nodes{}; // the root first, then in entry order
    ObjectIdSet annots_references{};                 // /Annots references met on pages
    bool consistent = true;                          // nothing irregular found
    bool inherits = false;                           // some page inherits at least one attribute
    bool shared_annots = false;                      // two pages name the same /Annots reference
};

// Walks the kids of the /Pages node `node` (stored under `node_id`) at `depth`
// with the inherited attributes of its parent, recording pages, intermediate
// nodes and irregularities in `state`. `visited` holds the nodes entered so
// far (the caller seeds it with the root). Returns the number of page entries
// recorded under the node (pages and missing-page markers).
std::int64_t walk_page_tree_node(
    const pdf::Document& document,
    pdf::ObjectId node_id,
    const pdf::Dictionary& node,
    const pdf::Dictionary& parent_inherited,
    std::size_t depth,
    ObjectIdSet& visited,
    PageTreeReading& state);

// Reads the page tree from the catalog's /Pages. An unreadable catalog, a
// /Pages that is not a reference to a dictionary, gives an empty reading with
// `consistent` false; a root without /Kids reads as the only page. Does not
// change the document.
[[nodiscard]] PageTreeReading page_tree_page_ids(const pdf::Document& document);

// The page records of a reading, missing-page markers left out.
[[nodiscard]] std::vector<PageRecord> page_records_of(std::span<const PageEntry> pages);

// The first `count` pages of a reading (missing-page markers skipped). Fails
// with DamagedStructure "arbre des pages illisible ({} pages retrouvées sur {})"
// (pages found, pages expected) when the reading has fewer.
[[nodiscard]] std::expected<std::vector<PageRecord>, error::CoreError>
take_expected_pages(const PageTreeReading& reading, std::size_t count);

// Copies each record's inherited attributes into its page dictionary, never
// replacing a key the page holds. Pages that are not dictionaries are left
// alone. The records' maps are moved out.
void flatten_inherited_page_attributes(pdf::Document& document, std::span<PageRecord> pages);

// Gives each page whose /Annots is a reference shared with another page of
// the list a direct copy of that array (an empty array when the reference
// leads to no array). The annotation references themselves stay shared.
void unshare_page_annotation_arrays(pdf::Document& document, std::span<const pdf::ObjectId> pages);

// Turns the object stored under `id`, when it is a stream, into a dictionary
// of its stream dictionary's entries without /Length, /Filter and
// /DecodeParms; its data is dropped. Anything else is left alone.
void stream_object_to_dictionary(pdf::Document& document, pdf::ObjectId id);

// Stores every page dictionary written directly in a /Kids array (no
// indirect reference) as an object of its own, /Parent naming its node, and
// puts a reference to it in its place, so that such pages have an id like
// the others and are listed as the rendering engine reads them. Returns how
// many were moved.
std::size_t make_direct_page_kids_indirect(pdf::Document& document);

// Rebuilds the page tree as one new /Pages node whose kids are `pages` in
// order, each page holding its inherited attributes itself, with /Type /Page
// and /Parent naming the new node. A page object listed twice is copied under
// a new number for its second use. The objects of `old_nodes` that are not
// pages are removed, and the catalog's /Pages names the new node.
// Fails with DamagedStructure "page {} illisible : {}" for a page that cannot
// be read as a dictionary, or the object layer's text for an unreadable
// catalog; the document is then partly changed.
[[nodiscard]] std::expected<void, error::CoreError> repair_page_tree_structure(
    pdf::Document& document,
    std::vector<PageRecord> pages,
    std::span<const pdf::ObjectId> old_nodes);

} // namespace quorvane::core::object_io
