/*
 * Builds the dependency tree of one record through the catalogue's tree builder and renders it
 * either as indented text lines or as a JSON array. The order within each level comes from the
 * locale comparator built here.
 */
#include "corvanectl/dependency_lines.h"

#include <locale>
#include <stdexcept>
#include <string>

#include "corvane/catalogue/service_list.h"

namespace corvanectl {

namespace {

// Texts compared as the user's locale sorts them; byte order where it names no usable locale.
corvane::NodeTextLess localeLess() {
  std::locale locale = std::locale::classic();
  try {
    // std::locale("") throws runtime_error when the environment names a locale the library cannot
    // make, and the classic locale kept in that case compares plain bytes.
    locale = std::locale("");
  } catch (const std::runtime_error&) {
  }
  // The locale is captured by value, so the comparator stays usable after this function has
  // returned.
  return [locale](const std::string& a, const std::string& b) {
    const auto& collate = std::use_facet<std::collate<char>>(locale);
    return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
  };
}

const char* kindOf(int image) {
  switch (image) {
    case corvane::image::Group:
      return "group";
    case corvane::image::ServiceNotInstalled:
      return "not installed";
    case corvane::image::NothingToShow:
      return "none";
    // Every other image index, the plain service images included, is reported as "service".
    default:
      return "service";
  }
}

}  // namespace

std::vector<corvane::TreeNode> dependencyTree(const corvane::Catalogue& catalogue,
                                              std::size_t record, corvane::DependencyKind kind,
                                              bool fullTree) {
  return corvane::dependencyTreeContent(catalogue, record, kind, fullTree, localeLess());
}

void writeTreeLines(std::ostream& out, const std::vector<corvane::TreeNode>& nodes) {
  for (const corvane::TreeNode& node : nodes)
    out << std::string(node.Depth * 2, ' ') << node.Text << '\n';
}

nlohmann::json treeJson(const std::vector<corvane::TreeNode>& nodes) {
  nlohmann::json list = nlohmann::json::array();
  for (const corvane::TreeNode& node : nodes) {
    list.push_back({{"text", node.Text},
                    {"depth", node.Depth},
                    {"kind", kindOf(node.ImageIndex)},
                    {"circular", node.Circular}});
  }
  return list;
}

}  // namespace corvanectl
