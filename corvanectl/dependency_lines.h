// `deps`: the dependency pane's tree, as text lines or JSON.
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "corvane/catalogue/catalogue_tree.h"
#include "corvane/catalogue/dependency_tree.h"

namespace corvanectl {

// The tree of the record as the pane builds it, each level sorted by the user's locale.
std::vector<corvane::TreeNode> dependencyTree(const corvane::Catalogue& catalogue,
                                              std::size_t record, corvane::DependencyKind kind,
                                              bool fullTree);

// One node per line, indented by two spaces per level.
void writeTreeLines(std::ostream& out, const std::vector<corvane::TreeNode>& nodes);

// An array of {text, depth, kind, circular} in tree order; kind is "service", "group",
// "not installed" or "none".
nlohmann::json treeJson(const std::vector<corvane::TreeNode>& nodes);

}  // namespace corvanectl
