#include "corvane/catalogue/dependency_tree.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "common/text.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/catalogue/service_list.h"
#include "corvane/catalogue/service_texts.h"

namespace corvane {

namespace {

// Adds the nodes in tree order. The nodes whose children are still being added wait on a stack of
// their own, however deep the tree grows.
class TreeBuilder {
 public:
  TreeBuilder(const Catalogue& catalogue, DependencyKind kind, bool fullTree)
      : catalogue_(catalogue),
        kind_(kind),
        fullTree_(fullTree),
        onPath_(catalogue.ServiceCount, false) {}

  std::vector<TreeNode> build(std::size_t record) {
    expandService(record, 0);
    while (!expansions_.empty() && !cut_) {
      Expansion& expansion = expansions_.back();
      if (expansion.next == expansion.children.size()) {
        endExpansion();
        continue;
      }
      const std::string& child = *expansion.children[expansion.next++];
      const std::size_t depth = expansion.depth;
      if (expansion.record < 0) {
        addService(child, findRecordByDisplayName(catalogue_, child, LetterCase::Ignored), depth);
      } else if (child != NoneMarker) {
        addEntry(child, depth);
      } else if (depth == 0) {
        add(kind_ == DependencyKind::Dependencies ? NoDependenciesNode : NoDependentsNode,
            image::NothingToShow, 0);
      }
    }
    return std::move(nodes_);
  }

  bool cut() const { return cut_; }

 private:
  // A node whose children are being added: the entries of a service (the selected one at depth
  // 0), or the members of a group.
  struct Expansion {
    std::ptrdiff_t record;  // the service; -1 for a group
    std::size_t depth;      // of the children
    std::vector<const std::string*> children;
    std::size_t next = 0;
  };

  const std::vector<std::string>& entries(std::size_t record) const {
    const ServiceRecord& r = catalogue_.ServiceTable[record];
    return kind_ == DependencyKind::Dependencies ? r.Dependencies : r.Dependents;
  }

  bool add(std::string text, int image, std::size_t depth, bool circular = false) {
    if (nodes_.size() >= MaxDependencyTreeNodes) {
      cut_ = true;
      return false;
    }
    nodes_.push_back({std::move(text), image, circular, depth});
    return true;
  }

  void expandService(std::size_t record, std::size_t depth) {
    Expansion expansion{static_cast<std::ptrdiff_t>(record), depth, {}};
    for (const std::string& entry : entries(record)) {
      expansion.children.push_back(&entry);
    }
    onPath_[record] = true;
    expansions_.push_back(std::move(expansion));
  }

  void expandGroup(const std::string& group, std::size_t depth) {
    Expansion expansion{-1, depth, {}};
    for (const std::size_t k : findGroups(catalogue_, group)) {
      for (const std::string& member : catalogue_.GroupTable[k].Members) {
        expansion.children.push_back(&member);
      }
    }
    groupPath_.push_back(group);
    expansions_.push_back(std::move(expansion));
  }

  void endExpansion() {
    if (expansions_.back().record >= 0) {
      onPath_[static_cast<std::size_t>(expansions_.back().record)] = false;
    } else {
      groupPath_.pop_back();
    }
    expansions_.pop_back();
  }

  bool groupOnPath(const std::string& group) const {
    return std::any_of(groupPath_.begin(), groupPath_.end(), [&](const std::string& name) {
      return common::equalsIgnoreCase(name, group);
    });
  }

  // One entry of a Dependencies or Dependents list, as a node at `depth`.
  void addEntry(const std::string& entry, std::size_t depth) {
    const std::string_view prefix = GroupDependencyPrefix;
    if (kind_ == DependencyKind::Dependencies && entry.compare(0, prefix.size(), prefix) == 0) {
      const std::string group = entry.substr(prefix.size());
      const bool circular = groupOnPath(group);
      if (add(group, image::Group, depth, circular) && !circular) {
        expandGroup(group, depth + 1);
      }
      return;
    }
    const std::ptrdiff_t record = findRecordByServiceName(catalogue_, entry, LetterCase::Ignored);
    if (record < 0) {
      add(entry, image::ServiceNotInstalled, depth);
      return;
    }
    addService(catalogue_.ServiceTable[static_cast<std::size_t>(record)].DisplayName, record,
               depth);
  }

  // A service node; with the full tree, its own entries below it.
  void addService(const std::string& text, std::ptrdiff_t record, std::size_t depth) {
    const bool expand = fullTree_ && record >= 0;
    const bool circular = expand && onPath_[static_cast<std::size_t>(record)];
    if (add(text, image::Service, depth, circular) && expand && !circular) {
      expandService(static_cast<std::size_t>(record), depth + 1);
    }
  }

  const Catalogue& catalogue_;
  DependencyKind kind_;
  bool fullTree_;
  std::vector<TreeNode> nodes_;
  std::vector<Expansion> expansions_;
  std::vector<bool> onPath_;  // by record
  std::vector<std::string> groupPath_;
  bool cut_ = false;
};

// Walks the nodes in tree order, an outer node p against every other node q of the same text
// (without regard to case) in tree order: when their depths differ, the shallower goes with its
// whole subtree; q's removal lets the inner walk go on, p's ends it. Nodes of equal depth stay; a
// circular node is never compared. The inner walk visits only the nodes of p's text at other
// depths, which it finds as the first node of each such depth still in the tree.
void pruneRepeatedServices(std::vector<TreeNode>& nodes) {
  const std::size_t count = nodes.size();
  std::vector<std::size_t> subtreeEnd(count, count);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < count; ++i) {
    while (!open.empty() && nodes[open.back()].Depth >= nodes[i].Depth) {
      subtreeEnd[open.back()] = i;
      open.pop_back();
    }
    open.push_back(i);
  }
  constexpr std::size_t NotCompared = static_cast<std::size_t>(-1);
  std::vector<std::size_t> textOf(count, NotCompared);
  std::unordered_map<std::string, std::size_t> textIds;
  // For each text, by depth, the positions of its nodes still in the tree.
  std::vector<std::map<std::size_t, std::set<std::size_t>>> byDepth;
  for (std::size_t i = 0; i < count; ++i) {
    if (nodes[i].Circular) {
      continue;
    }
    const auto [id, added] = textIds.emplace(common::toLowerAscii(nodes[i].Text), byDepth.size());
    if (added) {
      byDepth.emplace_back();
    }
    textOf[i] = id->second;
    byDepth[id->second][nodes[i].Depth].insert(i);
  }
  std::vector<bool> deleted(count, false);
  const auto remove = [&](std::size_t node) {
    for (std::size_t i = node; i < subtreeEnd[node]; ++i) {
      if (!deleted[i] && textOf[i] != NotCompared) {
        byDepth[textOf[i]][nodes[i].Depth].erase(i);
      }
      deleted[i] = true;
    }
  };
  for (std::size_t p = 0; p < count; ++p) {
    if (deleted[p] || textOf[p] == NotCompared) {
      continue;
    }
    while (!deleted[p]) {
      std::size_t q = count;
      for (const auto& [depth, positions] : byDepth[textOf[p]]) {
        if (depth != nodes[p].Depth && !positions.empty()) {
          q = std::min(q, *positions.begin());
        }
      }
      if (q == count) {
        break;
      }
      remove(nodes[q].Depth < nodes[p].Depth ? q : p);
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!deleted[i]) {
      if (kept != i) {
        nodes[kept] = std::move(nodes[i]);
      }
      ++kept;
    }
  }
  nodes.resize(kept);
}

// Sorts the siblings at every level by `less`, each node keeping its subtree below it.
std::vector<TreeNode> sortedLevels(std::vector<TreeNode>& nodes, const NodeTextLess& less) {
  const std::size_t count = nodes.size();
  std::vector<std::vector<std::size_t>> children(count + 1);  // the top level last
  std::vector<std::size_t> open;                              // the last node at each depth
  for (std::size_t i = 0; i < count; ++i) {
    open.resize(nodes[i].Depth);
    children[open.empty() ? count : open.back()].push_back(i);
    open.push_back(i);
  }
  for (std::vector<std::size_t>& siblings : children) {
    std::stable_sort(siblings.begin(), siblings.end(), [&](std::size_t a, std::size_t b) {
      return less(nodes[a].Text, nodes[b].Text);
    });
  }
  std::vector<TreeNode> sorted;
  sorted.reserve(count);
  // The sibling lists being emitted, with the position of the next node of each.
  std::vector<std::pair<std::size_t, std::size_t>> emitting{{count, 0}};
  while (!emitting.empty()) {
    auto& [list, next] = emitting.back();
    if (next == children[list].size()) {
      emitting.pop_back();
      continue;
    }
    const std::size_t node = children[list][next++];
    sorted.push_back(std::move(nodes[node]));
    emitting.emplace_back(node, 0);
  }
  return sorted;
}

}  // namespace

std::vector<TreeNode> dependencyTreeContent(const Catalogue& catalogue, std::size_t record,
                                            DependencyKind kind, bool fullTree,
                                            const NodeTextLess& less) {
  if (record >= catalogue.ServiceCount) {
    return {};
  }
  TreeBuilder builder(catalogue, kind, fullTree);
  std::vector<TreeNode> tree = builder.build(record);
  pruneRepeatedServices(tree);
  if (builder.cut()) {
    tree.push_back({DependencyTreeCut, image::NothingToShow, false, 0});
  }
  return sortedLevels(tree, less);
}

}  // namespace corvane
