/*
 * Builds the flat node list of the groups tree from the catalogue's group table. groupsTreeContent
 * walks the table in order and hands each group to addGroup. It holds back the entry of services
 * without a group so that entry comes last. Each group node is followed by its members, which
 * carry 1 in the last field where the group carries 0. A member's image comes from looking up its
 * display name among the service records.
 */
#include "corvane/catalogue/groups_tree.h"

#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/catalogue/service_list.h"
#include "corvane/catalogue/service_texts.h"

namespace corvane {

namespace {

// A group node and its members.
void addGroup(const Catalogue& catalogue, const GroupRecord& group, std::vector<TreeNode>& nodes) {
  // A group without members gets the empty-group image and no child nodes.
  if (group.Members.empty()) {
    nodes.push_back({group.Name, image::EmptyGroup, false, 0});
    return;
  }
  // Listed is 1 only for names read from the group order list; entry 0 and groups found in a
  // service's configuration have 0 and show the outside-order image.
  nodes.push_back(
      {group.Name, group.Listed == 1 ? image::Group : image::GroupOutsideOrder, false, 0});
  for (const std::string& member : group.Members) {
    TreeNode child{member, DefaultTreeImage, false, 1};
    // A name matching no record keeps DefaultTreeImage. Types 1 and 2, the pair the service list
    // splits out as drivers, show as a driver; every other type shows as a service.
    const std::ptrdiff_t record = findRecordByDisplayName(catalogue, member, LetterCase::Ignored);
    if (record >= 0) {
      const std::int32_t type =
          catalogue.ServiceTable[static_cast<std::size_t>(record)].ServiceType;
      child.ImageIndex = type == 1 || type == 2 ? image::TreeDriver : image::Service;
    }
    nodes.push_back(std::move(child));
  }
}

}  // namespace

const char* const GroupExplanationOnSelection =
    "Description:\nNames the load ordering group. The registry has a list of load ordering groups "
    "located at: HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ServiceGroupOrder\n\nThe "
    "startup program uses this list to load groups of services in a specified order with respect "
    "to the other groups in the list. A service can be placed in a group so that another service "
    "can depend on the group.\n\nThe order in which services start is determined by the "
    "following criteria:\n1. The order of groups in the registry's load-ordering group list. "
    "Services in groups in the load-ordering group list are started first, followed by services "
    "in groups not in the load-ordering group list and then services that do not belong to a "
    "group.\n2. The service's dependencies.";

const char* const GroupExplanationOnRefresh =
    "Description:\nNames the load ordering group. The registry has a list of load ordering groups "
    "located at: 'HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ServiceGroupOrder'\n\n"
    "The startup program uses this list to load groups of services in a specified order with "
    "respect to the other groups in the list. A service can be placed in a group so that another "
    "service can depend on the group.\n\nThe order in which services start is determined by the "
    "following criteria:\n1. The order of groups in the registry's load-ordering group list. "
    "Services in groups in the load-ordering group list are started first, followed by services "
    "in groups not in the load-ordering group list and then services that do not belong to a "
    "group.\n2. The service's dependencies.";

std::vector<TreeNode> groupsTreeContent(const Catalogue& catalogue) {
  std::vector<TreeNode> nodes;
  // GroupCount is 0 after a refresh without the service control manager; the single placeholder
  // node is shown then.
  if (catalogue.GroupCount == 0) {
    nodes.push_back({NoGroupsDefined, image::NothingToShow, false, 0});
    return nodes;
  }
  const GroupRecord* ungrouped = nullptr;
  for (std::size_t k = 0; k < catalogue.GroupCount; ++k) {
    const GroupRecord& group = catalogue.GroupTable[k];
    // Only the first entry with this name is kept and added after all others; any later entry with
    // the same name is skipped.
    if (group.Name == UngroupedEntryName) {
      ungrouped = ungrouped == nullptr ? &group : ungrouped;
      continue;
    }
    addGroup(catalogue, group, nodes);
  }
  if (ungrouped != nullptr) {
    addGroup(catalogue, *ungrouped, nodes);
  }
  return nodes;
}

std::string groupOrderText(std::size_t position) {
  return GroupOrderPrefix + std::to_string(position);
}

}  // namespace corvane
