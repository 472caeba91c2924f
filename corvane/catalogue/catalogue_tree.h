// A node of the groups tree or the dependency tree, as the tree views show it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

// The image of a node that keeps the tree's default image: it shows none.
inline constexpr int DefaultTreeImage = -1;

// A tree is the list of its nodes in tree order (depth first, top to bottom), each with its depth:
// the children of a node are the nodes one level deeper that follow it, up to the next node of its
// own depth or above. Flat, so that no step of building, showing or freeing a tree recurses with
// its depth.
struct TreeNode {
  std::string Text;
  int ImageIndex = DefaultTreeImage;
  // A service or group met again on its own path through the tree: shown there, not expanded
  // again.
  bool Circular = false;
  std::size_t Depth = 0;
};

}  // namespace corvane
