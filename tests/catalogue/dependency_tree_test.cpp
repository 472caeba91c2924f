/*
 * Checks dependencyTreeContent against small catalogues built by catalogueOf, comparing each
 * result as the one-line text that render writes. treeOf looks a service up by its exact key name
 * and builds its tree with a case-blind sibling order; the table tests run every Case through it.
 * The later tests use other inputs: a descending order, a tree that doubles at each layer, a group
 * whose members all depend on it, a 50000-long chain written straight into the table, and an index
 * past the end of the table.
 */
#include "corvane/catalogue/dependency_tree.h"

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "common/text.h"
#include "corvane/catalogue/catalogue_lookups.h"

namespace corvane {
namespace {

using testing::catalogueOf;
using testing::render;

// Sibling order used by most tests: texts compare by their lower-case ASCII forms. For example,
// "apple" sorts before "Bee", whereas a plain byte comparison would put "Bee" first because 'B' is
// below 'a'.
bool ignoringCase(const std::string& a, const std::string& b) {
  return common::toLowerAscii(a) < common::toLowerAscii(b);
}

std::string treeOf(const Catalogue& catalogue, const std::string& service, DependencyKind kind,
                   bool fullTree) {
  // LetterCase::Heeded means the row's service must match a key name exactly. The EXPECT names the
  // service when no record matches.
  const std::ptrdiff_t record = findRecordByServiceName(catalogue, service, LetterCase::Heeded);
  EXPECT_GE(record, 0) << service;
  return render(dependencyTreeContent(catalogue, static_cast<std::size_t>(record), kind, fullTree,
                                      ignoringCase));
}

// One table row. `what` labels a failure, `services` builds the catalogue, `service` is the key
// name whose tree is built, `fullTree` asks for every level rather than only the direct one, and
// `tree` is the expected render text.
struct Case {
  const char* what;
  std::vector<testing::ServiceSpec> services;
  std::string service;
  bool fullTree;
  std::string tree;
};

TEST(DependencyTreeTest, Dependencies) {
  // In the expected texts, a service record shows :13, a group :12, a key name that no record
  // carries :25, and the placeholder line :14. A "+" dependency names a group, and its members are
  // listed under it.
  const Case cases[] = {
      {"a group dependency shows its members; one level, sorted",
       {{"A", "A", {"+G", "B"}},
        {"B", "B", {"X"}},
        {"D", "D", {}, "G"},
        {"C", "C", {}, "G"},
        {"X", "X"}},
       "A",
       false,
       "B:13 G:12[C:13 D:13]"},
      {"the full tree expands services and group members; the shallower X goes",
       {{"A", "A", {"+G", "B"}},
        {"B", "B", {"X"}},
        {"D", "D", {"X"}, "G"},
        {"C", "C", {}, "G"},
        {"X", "X"}},
       "A",
       true,
       "B:13 G:12[C:13 D:13[X:13]]"},
      {"a service met at a shallower depth is pruned",
       {{"A", "A", {"B", "C"}}, {"B", "B", {"C"}}, {"C", "C"}},
       "A",
       true,
       "B:13[C:13]"},
      {"equal depths stay",
       {{"A", "A", {"B", "C"}}, {"B", "B", {"D"}}, {"C", "C", {"D"}}, {"D", "D"}},
       "A",
       true,
       "B:13[D:13] C:13[D:13]"},
      {"a pruned service takes its whole subtree with it",
       {{"A", "A", {"C", "B"}}, {"B", "B", {"C"}}, {"C", "Cee", {"E"}}, {"E", "E"}},
       "A",
       true,
       "B:13[Cee:13[E:13]]"},
      {"one level keeps the repeats of the direct level only",
       {{"A", "A", {"B", "C"}}, {"B", "B", {"C"}}, {"C", "C"}},
       "A",
       false,
       "B:13 C:13"},
      {"a key name no service carries",
       {{"A", "A", {"Foo", "b"}}, {"B", "Bee"}},
       "A",
       true,
       "Bee:13 Foo:25"},
      {"a group with no entry in the table", {{"A", "A", {"+Nowhere"}}}, "A", true, "Nowhere:12"},
      {"nothing to depend on", {{"A", "A"}}, "A", true, " - does not have dependencies - :14"},
      {"display names sort the tree, not key names",
       {{"A", "A", {"z", "y"}}, {"z", "Alpha"}, {"y", "beta"}},
       "A",
       false,
       "Alpha:13 beta:13"},
      {"two services that depend on each other",
       {{"A", "A", {"B"}}, {"B", "B", {"A"}}},
       "A",
       true,
       "B:13[A:13(circular)]"},
      {"a loop below the selected service is cut where it closes",
       {{"A", "A", {"B"}}, {"B", "B", {"C"}}, {"C", "C", {"B"}}},
       "A",
       true,
       "B:13[C:13[B:13(circular)]]"},
      {"a member of a group it depends on",
       {{"A", "A", {"+G"}, "G"}, {"M", "M", {}, "G"}},
       "A",
       true,
       "G:12[A:13(circular) M:13]"},
      {"a service that depends on itself", {{"A", "A", {"A"}}}, "A", true, "A:13(circular)"},
      {"a group met again below its own member is shown, not expanded",
       {{"X", "X", {"+G"}}, {"A", "A", {"+G"}, "G"}},
       "X",
       true,
       "G:12[A:13[G:12(circular)]]"},
      {"a service above such a group keeps its subtree",
       {{"Y", "Y", {"X"}}, {"X", "X", {"+G"}}, {"A", "A", {"+G"}, "G"}},
       "Y",
       true,
       "X:13[G:12[A:13[G:12(circular)]]]"},
      {"a group is compared without regard to case on the path",
       {{"X", "X", {"+G"}}, {"A", "A", {"+g"}, "G"}},
       "X",
       true,
       "G:12[A:13[g:12(circular)]]"},
      {"a key name in another case is the first record of that name",
       {{"A", "A", {"b"}}, {"B", "Bee", {"X"}}, {"b", "Little b", {"Y"}}, {"X", "X"}, {"Y", "Y"}},
       "A",
       true,
       "Bee:13[X:13]"},
      {"a member expands as the first record of its display name, in any case",
       {{"A", "A", {"+G"}},
        {"M1", "M", {"X"}, "G"},
        {"M2", "m", {"Y"}, "G"},
        {"X", "X"},
        {"Y", "Y"}},
       "A",
       true,
       "G:12[M:13[X:13] m:13[X:13]]"},
      {"every group of the name shows its members, whatever the case",
       {{"A", "A", {"+G"}}, {"C", "C", {}, "G"}, {"D", "D", {}, "g"}},
       "A",
       false,
       "G:12[C:13 D:13]"},
  };
  // Every row builds its own catalogue, since each row lists different services.
  for (const Case& c : cases) {
    EXPECT_EQ(treeOf(catalogueOf(c.services), c.service, DependencyKind::Dependencies, c.fullTree),
              c.tree)
        << c.what;
  }
}

TEST(DependencyTreeTest, Dependents) {
  // catalogueOf derives the dependents from these dependencies. RpcSs gets Print Spooler and Fax,
  // Loop1 and Loop2 are each other's dependent, and the '#' key name shows that only a leading '+'
  // marks a group.
  const std::vector<testing::ServiceSpec> services = {
      {"RpcSs", "Remote Procedure Call (RPC)"}, {"Spooler", "Print Spooler", {"RpcSs"}},
      {"Fax", "Fax", {"Spooler", "RpcSs"}},     {"Alerter", "Alerter"},
      {"Loop1", "Loop One", {"Loop2"}},         {"Loop2", "Loop Two", {"Loop1"}},
      {"#*%odd", "Odd Key", {"Alerter"}},
  };
  // All rows share the catalogue built from `services` above, so each row's own service list is
  // empty.
  const Case cases[] = {
      {"one level", {}, "RpcSs", false, "Fax:13 Print Spooler:13"},
      {"full tree, the shallower Fax pruned", {}, "RpcSs", true, "Print Spooler:13[Fax:13]"},
      {"no dependents", {}, "Fax", true, " - does not have dependents - :14"},
      {"a loop of dependents", {}, "Loop1", true, "Loop Two:13[Loop One:13(circular)]"},
      {"a key name that looks like a group is a service", {}, "Alerter", true, "Odd Key:13"},
  };
  const Catalogue catalogue = catalogueOf(services);
  for (const Case& c : cases) {
    EXPECT_EQ(treeOf(catalogue, c.service, DependencyKind::Dependents, c.fullTree), c.tree)
        << c.what;
  }
}

TEST(DependencyTreeTest, EveryLevelIsSortedByTheGivenOrder) {
  // Record 0 is A, the first spec. Its three dependencies cover a service with children, a service
  // without, and a group.
  const Catalogue catalogue = catalogueOf({{"A", "A", {"b", "c", "+G"}},
                                           {"b", "b", {"e", "d"}},
                                           {"c", "C"},
                                           {"d", "d"},
                                           {"e", "E"},
                                           {"m", "m", {}, "G"},
                                           {"k", "K", {}, "G"}});
  // A descending byte order replaces the case-blind one. The expected text is sorted by it at
  // every level: the top level gives b, G, C; b's children give d, E; and G's members give m, K.
  const auto descending = [](const std::string& a, const std::string& b) { return a > b; };
  EXPECT_EQ(
      render(dependencyTreeContent(catalogue, 0, DependencyKind::Dependencies, true, descending)),
      "b:13[d:13 E:13] G:12[m:13 K:13] C:13");
}

TEST(DependencyTreeTest, AnExplodingTreeStopsAtTheNodeLimit) {
  // Every service of a layer depends on both services of the next: 2^layers paths.
  std::vector<testing::ServiceSpec> services;
  // Twenty-four layers of two services give 2^24 root-to-leaf paths. Equal depths are not pruned,
  // so no repeat is dropped. The test only asks that the first node is DependencyTreeCut.
  const int layers = 24;
  for (int layer = 0; layer < layers; ++layer) {
    for (const char* side : {"L", "R"}) {
      // Key names L0 to L23 and R0 to R23. The last layer keeps its empty list and so gets
      // NoneMarker.
      testing::ServiceSpec spec{side + std::to_string(layer)};
      if (layer + 1 < layers) {
        spec.dependencies = {"L" + std::to_string(layer + 1), "R" + std::to_string(layer + 1)};
      }
      services.push_back(spec);
    }
  }
  const Catalogue catalogue = catalogueOf(services);
  const std::vector<TreeNode> tree =
      dependencyTreeContent(catalogue, 0, DependencyKind::Dependencies, true, ignoringCase);
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree.front().Text, DependencyTreeCut);
}

TEST(DependencyTreeTest, AGroupWhoseMembersDependOnItShowsTheDirectDependencies) {
  // The shape of the benchmark computer: every member of G depends on G. Expanded again under
  // each member, the group would give every order of its members.
  std::vector<testing::ServiceSpec> services = {{"Hub", "Hub", {"+G", "Base"}}, {"Base"}};
  // Twelve members, M0 to M11, each in G and depending on G. The display name is empty, so each
  // shows its key name.
  for (int i = 0; i < 12; ++i) {
    services.push_back({"M" + std::to_string(i), "", {"+G"}, "G"});
  }
  const Catalogue catalogue = catalogueOf(services);
  std::vector<std::string> topLevel;
  std::size_t members = 0;
  for (const TreeNode& node :
       dependencyTreeContent(catalogue, 0, DependencyKind::Dependencies, true, ignoringCase)) {
    if (node.Depth == 0) {
      topLevel.push_back(node.Text);
    }
    // Depth 1 can only hold G's members, because Base has no dependencies. A count of twelve means
    // each member is listed once under G.
    members += node.Depth == 1;
  }
  EXPECT_EQ(topLevel, (std::vector<std::string>{"Base", "G"}));
  EXPECT_EQ(members, 12u);
}

// Services S0 to S<length - 1>, each depending on the next; written straight into the table, as
// the fixture's builder compares every pair of services.
Catalogue chainOf(std::size_t length) {
  // ServiceCount must equal the resized table's size. Each record names only its neighbours, with
  // NoneMarker at the two ends, just as catalogueOf would derive them.
  Catalogue catalogue;
  catalogue.ServiceTable.resize(length);
  catalogue.ServiceCount = length;
  for (std::size_t i = 0; i < length; ++i) {
    ServiceRecord& r = catalogue.ServiceTable[i];
    r.ServiceName = r.DisplayName = "S" + std::to_string(i);
    r.Dependencies = {i + 1 < length ? "S" + std::to_string(i + 1) : NoneMarker};
    r.Dependents = {i > 0 ? "S" + std::to_string(i - 1) : NoneMarker};
  }
  // Indexing comes after every name is set, in the same order catalogueOf uses.
  IndexCatalogue(catalogue);
  return catalogue;
}

TEST(DependencyTreeTest, AChainFarDeeperThanTheStackIsBuiltWhole) {
  // The expected texts are built the way render writes a chain. For dependencies they run from S1
  // down to S49999 below S0; for dependents, from S49998 down to S0 below S49999. Each deeper node
  // opens a bracket, and Length - 2 brackets close them all at the end.
  constexpr std::size_t Length = 50000;
  const Catalogue catalogue = chainOf(Length);
  std::string dependencies;
  std::string dependents;
  for (std::size_t i = 1; i < Length; ++i) {
    dependencies += (i > 1 ? "[S" : "S") + std::to_string(i) + ":13";
    dependents += (i > 1 ? "[S" : "S") + std::to_string(Length - 1 - i) + ":13";
  }
  dependencies += std::string(Length - 2, ']');
  dependents += std::string(Length - 2, ']');
  // Compared whole, without printing half a megabyte on a failure.
  EXPECT_TRUE(render(dependencyTreeContent(catalogue, 0, DependencyKind::Dependencies, true,
                                           ignoringCase)) == dependencies);
  EXPECT_TRUE(render(dependencyTreeContent(catalogue, Length - 1, DependencyKind::Dependents, true,
                                           ignoringCase)) == dependents);
}

// Index 1 is one past the only record, and the result is an empty tree rather than a failure.
TEST(DependencyTreeTest, AnIndexOutsideTheTableGivesAnEmptyTree) {
  const Catalogue catalogue = catalogueOf({{"A", "A"}});
  EXPECT_TRUE(dependencyTreeContent(catalogue, 1, DependencyKind::Dependencies, true, ignoringCase)
                  .empty());
}

}  // namespace
}  // namespace corvane
