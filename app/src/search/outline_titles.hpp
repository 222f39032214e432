// The bookmark filter's view of the outline: every title in its search form.
#pragma once

#include <string>
#include <vector>

namespace quorvane::app::search {

// One entry of the document outline with the entries under it.
struct OutlineNode {
    std::string title{};
    std::vector<OutlineNode> children{};
};

// Appends to `out` the search form of every title (folded as the page
// search folds with no option on), a node before its children, depth first.
void fold_outline_titles(const std::vector<OutlineNode>& nodes, std::vector<std::u32string>& out);

} // namespace quorvane::app::search
