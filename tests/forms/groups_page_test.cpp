// The groups page, the details area and the dependency pane on a small computer with groups and
// dependencies.
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <filesystem>
#include <sstream>

#include "corvane/catalogue/Qt_tree_items.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/catalogue/dependency_tree.h"
#include "corvane/catalogue/extra_descriptions_file.h"
#include "corvane/catalogue/groups_tree.h"
#include "corvane/catalogue/service_texts.h"
#include "forms_fixture.h"

namespace corvane::testing {
namespace {

// One simulated service as registry() writes it: key name, DisplayName, Type dword, Group value
// and the DependOnService and DependOnGroup lists. An empty group or list leaves that value out of
// the key.
struct GroupedService {
  std::string name;
  std::string display;
  int type;
  std::string group;
  std::vector<std::string> dependOnService;
  std::vector<std::string> dependOnGroup;
};

// The machine the tests read. Lanman depends on the name Missing, which no record carries, and on
// the group TDI, and Alerter depends on Lanman. Alerter and Spooler have no group. The group order
// list names PNP Filter, which no service belongs to, while NetworkProvider is used but not
// listed.
const GroupedService Services[] = {
    {"Beep", "Beep", 0x1, "Base", {}, {}},
    {"Tcpip", "TCP/IP Protocol Driver", 0x1, "PNP_TDI", {}, {}},
    {"NetBT", "NetBios over Tcpip", 0x1, "PNP_TDI", {"Tcpip"}, {}},
    {"Dhcp", "DHCP Client", 0x20, "TDI", {"Tcpip", "NetBT"}, {}},
    {"Lanman", "Workstation", 0x20, "NetworkProvider", {"Missing"}, {"TDI"}},
    {"Alerter", "Alerter", 0x20, "", {"Lanman"}, {}},
    {"Spooler", "Print Spooler", 0x110, "", {}, {}},
};

// Encodes names as a REGEDIT4 hex(7) multi-string. Every byte becomes two lowercase hex digits
// joined by commas, with a zero byte after each name and one more closing the list. So {"AB"}
// gives "hex(7):41,42,00,00" and an empty list gives "hex(7):00".
std::string multiString(const std::vector<std::string>& names) {
  std::ostringstream hex;
  hex << "hex(7):";
  bool first = true;
  // Writes one byte; `first` keeps the comma off the front, so commas fall only between bytes.
  const auto byte = [&](unsigned char c) {
    char text[4];
    // Every value passed is below 256, so two hex digits and the terminating zero fit the
    // four-char buffer.
    std::snprintf(text, sizeof text, "%02x", c);
    hex << (first ? "" : ",") << text;
    first = false;
  };
  for (const std::string& name : names) {
    for (const char c : name) {
      byte(static_cast<unsigned char>(c));
    }
    byte(0);
  }
  byte(0);
  return hex.str();
}

// Builds the whole registry.reg text with CRLF line ends. It writes the CurrentVersion key (5.1,
// build 2600) and the ServiceGroupOrder list, whose order decides the group order the tests
// expect. Then it writes one Services key per table entry, in table order.
std::string registry() {
  std::ostringstream reg;
  reg << "REGEDIT4\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
         "\"CurrentVersion\"=\"5.1\"\r\n\"CurrentBuildNumber\"=\"2600\"\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder]\r\n"
      << "\"List\"=" << multiString({"Base", "PNP_TDI", "TDI", "PNP Filter"}) << "\r\n\r\n";
  // Start and ErrorControl are the same for every service; the Description "What <display> does."
  // is the text the details tests compare against.
  for (const GroupedService& s : Services) {
    char type[16];
    // Type goes out as eight hex digits for the dword: form, so 0x110 becomes 00000110.
    std::snprintf(type, sizeof type, "%08x", s.type);
    reg << "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" << s.name << "]\r\n"
        << "\"Type\"=dword:" << type << "\r\n\"Start\"=dword:00000003\r\n"
        << "\"ErrorControl\"=dword:00000001\r\n"
        << "\"DisplayName\"=\"" << s.display << "\"\r\n"
        << "\"Description\"=\"What " << s.display << " does.\"\r\n";
    if (!s.group.empty()) {
      reg << "\"Group\"=\"" << s.group << "\"\r\n";
    }
    if (!s.dependOnService.empty()) {
      reg << "\"DependOnService\"=" << multiString(s.dependOnService) << "\r\n";
    }
    if (!s.dependOnGroup.empty()) {
      reg << "\"DependOnGroup\"=" << multiString(s.dependOnGroup) << "\r\n";
    }
    reg << "\r\n";
  }
  return reg.str();
}

// Fixture that swaps the FormsTest machine for one built from registry() and services.ini, then
// rebuilds the form and console on top of it.
class GroupsPageTest : public FormsTest {
 protected:
  GroupsPageTest() {
    // The console and form are released first and the old machine last, since the form was given a
    // reference to that machine.
    console.reset();
    form.reset();
    machine.reset();
    const std::filesystem::path machineFolder = folder / "machine";
    TempFolder::writeFile(machineFolder / "registry.reg", registry());
    std::string states;
    // services.ini gives every table entry the stopped state under a section named by its key
    // name.
    for (const GroupedService& s : Services) {
      states += "[" + s.name + "]\r\nState=stopped\r\n\r\n";
    }
    TempFolder::writeFile(machineFolder / "services.ini", states);
    machine = std::make_unique<platform::sim::SimulatedMachine>(machineFolder, clock,
                                                                folder / "user.reg");
    // The program is pointed at the new machine's registry before the form and console are created
    // again; the console is then linked to the form.
    program.MainRegistry = &machine->registry();
    form = std::make_unique<TMainForm>(*machine, dialogs, program, request);
    console = std::make_unique<TConsole>(program, request);
    form->SetConsole(console.get());
  }

  // Waits for the first refresh to finish, then shows page 1, the groups page; page 0 is the
  // service list the double-click test returns to.
  void ShowGroupsPage() {
    ShowAndWaitForFirstRequest();
    form->PageControl->setCurrentIndex(1);
  }

  // Looks only inside the top-level node whose text is `group`, because the loop condition skips
  // the children of every other node, and returns its child whose text is `member`. When none
  // matches, it records a non-fatal failure and returns nullptr, so the test goes on.
  QTreeWidgetItem* Member(const QString& group, const QString& member) {
    for (int i = 0; i < Controls(*form).Groups->topLevelItemCount(); ++i) {
      QTreeWidgetItem* node = Controls(*form).Groups->topLevelItem(i);
      for (int k = 0; node->text(0) == group && k < node->childCount(); ++k) {
        if (node->child(k)->text(0) == member) {
          return node->child(k);
        }
      }
    }
    ADD_FAILURE() << "no member " << member.toStdString() << " in " << group.toStdString();
    return nullptr;
  }

  // A tree as one line: "text:image[children] ...".
  static std::string Render(const QTreeWidgetItem* parent, const QTreeWidget* tree) {
    std::string text;
    // A null parent means the top level of `tree`. The recursive call passes the parent and a null
    // tree, as only the parent is read then. Each node becomes its text, a colon and its
    // Qt::UserRole number, so a group with one member renders as "TDI:12[DHCP Client:13]".
    const int count = parent != nullptr ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
      const QTreeWidgetItem* node = parent != nullptr ? parent->child(i) : tree->topLevelItem(i);
      text += (i > 0 ? " " : "") + node->text(0).toStdString() + ":" +
              std::to_string(node->data(0, Qt::UserRole).toInt());
      if (node->childCount() > 0) {
        text += "[" + Render(node, nullptr) + "]";
      }
    }
    return text;
  }
  std::string Render(const QTreeWidget* tree) { return Render(nullptr, tree); }

  // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
  // goes to position + 1 to read the character at `position`. In "Description:\nWhat ..." position
  // 0 is the D of the heading and 14 is the h of "What".
  bool BoldAt(int position) {
    QTextCursor cursor(Controls(*form).Description->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().fontWeight() == QFont::Bold;
  }
};

// Listed groups come in ServiceGroupOrder order, then NetworkProvider, which the list lacks, then
// the node for services without a group. Members are not in table order: NetBios comes before
// TCP/IP. Images are 12 for listed groups with members, 28 for the empty PNP Filter and 15 for the
// unlisted and ungrouped nodes. Members get 29 for Type 0x1 and 13 for the rest.
TEST_F(GroupsPageTest, TheGroupsPageShowsTheGroupsAfterTheFirstRefresh) {
  ShowAndWaitForFirstRequest();
  EXPECT_EQ(Render(Controls(*form).Groups),
            "Base:12[Beep:29] "
            "PNP_TDI:12[NetBios over Tcpip:29 TCP/IP Protocol Driver:29] "
            "TDI:12[DHCP Client:13] "
            "PNP Filter:28 "
            "NetworkProvider:15[Workstation:13] "
            "- services not belonging to a group:15[Alerter:13 Print Spooler:13]");
  // After the refresh the first group node is current.
  EXPECT_EQ(Controls(*form).Groups->currentItem(), Controls(*form).Groups->topLevelItem(0));
}

TEST_F(GroupsPageTest, SelectingAGroupExplainsItAndDisablesThePane) {
  ShowGroupsPage();
  // Top-level node 3 is PNP Filter, the fourth entry of the order list counted from zero, hence
  // "order: 3"; it has no members.
  Controls(*form).Groups->setCurrentItem(Controls(*form).Groups->topLevelItem(3));
  EXPECT_EQ(Controls(*form).Description->toPlainText().toStdString(), GroupExplanationOnSelection);
  EXPECT_EQ(Controls(*form).Executable->text(), "order: 3");
  EXPECT_EQ(Controls(*form).Group->text(), "PNP Filter");
  // A group has no dependency tree, so the tree is emptied and both tree buttons and the first
  // tool button are disabled.
  EXPECT_EQ(Controls(*form).Tree->topLevelItemCount(), 0);
  EXPECT_FALSE(Controls(*form).SpeedDependencies->isEnabled());
  EXPECT_FALSE(Controls(*form).SpeedDependents->isEnabled());
  EXPECT_FALSE(form->ToolButtons[0]->isEnabled());

  // The page change re-shows the selected group with the quoted key path.
  form->PageControlChange();
  EXPECT_EQ(Controls(*form).Description->toPlainText().toStdString(), GroupExplanationOnRefresh);
  EXPECT_EQ(Controls(*form).Executable->text(), "order: 3");
}

TEST_F(GroupsPageTest, SelectingAMemberShowsItsDetailsAndBothTrees) {
  ShowGroupsPage();
  // Selecting a group first disables SpeedDependencies, so the member selected next has to enable
  // it again.
  Controls(*form).Groups->setCurrentItem(Controls(*form).Groups->topLevelItem(0));
  Controls(*form).Groups->setCurrentItem(Member("NetworkProvider", "Workstation"));
  EXPECT_EQ(Controls(*form).Description->toPlainText(), "Description:\nWhat Workstation does.");
  EXPECT_TRUE(BoldAt(0));
  EXPECT_FALSE(BoldAt(14));
  EXPECT_EQ(Controls(*form).Group->text(), "NetworkProvider");
  EXPECT_TRUE(Controls(*form).SpeedDependencies->isEnabled())
      << "the group node disabled it before";
  // In Lanman's dependencies, Missing, a name no record carries, shows with image 25 and no
  // children. The group TDI shows its member, whose own dependencies hang below it.
  EXPECT_EQ(Render(Controls(*form).Tree),
            "Missing:25 TDI:12[DHCP Client:13[NetBios over Tcpip:13[TCP/IP Protocol Driver:13]]]");

  // The dependents view stays on while the selection changes. Alerter is the only service
  // depending on Lanman. Spooler, which nothing depends on, gets the NoDependentsNode with image
  // 14.
  Controls(*form).SpeedDependents->click();
  EXPECT_EQ(Render(Controls(*form).Tree), "Alerter:13");
  Controls(*form).Groups->setCurrentItem(Member("PNP_TDI", "TCP/IP Protocol Driver"));
  EXPECT_EQ(Render(Controls(*form).Tree), "NetBios over Tcpip:13[DHCP Client:13]");
  Controls(*form).Groups->setCurrentItem(
      Member("- services not belonging to a group", "Print Spooler"));
  EXPECT_EQ(Render(Controls(*form).Tree), std::string(NoDependentsNode) + ":14");
}

// With FullTree off, only direct dependencies show and none has children: Dhcp's two entries, and
// for Spooler the NoDependenciesNode with image 14.
TEST_F(GroupsPageTest, OneLevelWithTheFullTreeSettingOff) {
  program.settings.FullTree = false;
  ShowGroupsPage();
  Controls(*form).Groups->setCurrentItem(Member("TDI", "DHCP Client"));
  EXPECT_EQ(Render(Controls(*form).Tree), "NetBios over Tcpip:13 TCP/IP Protocol Driver:13");
  Controls(*form).Groups->setCurrentItem(
      Member("- services not belonging to a group", "Print Spooler"));
  EXPECT_EQ(Render(Controls(*form).Tree), std::string(NoDependenciesNode) + ":14");
}

TEST_F(GroupsPageTest, TheExtraDescriptionIsAddedWithItsHeadingAndNotesInBold) {
  std::filesystem::create_directories(folder / "descriptions");
  // The section header is lowercase yet matches Print Spooler, and the blank line after it does
  // not reach the description; [iniend] closes the section.
  TempFolder::writeFile(
      folder / "descriptions" / "extradescXP.ini",
      "[print spooler]\r\n\r\nQueues jobs.\r\nTake Note: Note: twice.\r\n[iniend]\r\n");
  FillExtraDescFiles(program);
  // OsKind is set to the kind the file name carries before the load whose text the description
  // below shows.
  program.OsKind = OsKindWindowsXP;
  ASSERT_TRUE(LoadExtraDescriptions(program));
  ShowGroupsPage();
  Controls(*form).Groups->setCurrentItem(
      Member("- services not belonging to a group", "Print Spooler"));
  const QString text = Controls(*form).Description->toPlainText();
  EXPECT_EQ(text,
            "Description:\nWhat Print Spooler does.\n\nAdditional description:\nQueues jobs.\n"
            "Take Note: Note: twice.");
  const int additional = static_cast<int>(text.indexOf("Additional description:"));
  // "Additional description:" has 23 characters, so +22 is its colon: the heading is bold to its
  // end.
  EXPECT_TRUE(BoldAt(additional + 22));
  const int takeNote = static_cast<int>(text.indexOf("Take Note:"));
  EXPECT_TRUE(BoldAt(takeNote));  // "Take Note:" and, inside it, the first "Note:"
  // +9 is the colon ending "Take Note:"; +11 is the N of the second "Note:", after the space at
  // +10.
  EXPECT_TRUE(BoldAt(takeNote + 9));
  EXPECT_FALSE(BoldAt(takeNote + 11));  // the second "Note:" is normal
  // The cursor is left at the start of the text.
  EXPECT_EQ(Controls(*form).Description->textCursor().position(), 0);
}

TEST_F(GroupsPageTest, ABinaryExtraDescriptionsFileShowsItsBytesHarmlessly) {
  std::filesystem::create_directories(folder / "descriptions");
  std::string binary = "[Print Spooler]\r\n";
  // Fills the section with 4096 bytes of (i * 37) % 256. Since 37 is odd, every 256 steps pass
  // through all byte values, zero included. CR and LF are turned into x, so all bytes stay on one
  // line under the header.
  for (int i = 0; i < 4096; ++i) {
    binary +=
        static_cast<char>((i * 37) % 256 == '\n' || (i * 37) % 256 == '\r' ? 'x' : (i * 37) % 256);
  }
  TempFolder::writeFile(folder / "descriptions" / "extradescXP.ini", binary);
  FillExtraDescFiles(program);
  program.OsKind = OsKindWindowsXP;
  ASSERT_TRUE(LoadExtraDescriptions(program));
  ShowGroupsPage();
  Controls(*form).Groups->setCurrentItem(
      Member("- services not belonging to a group", "Print Spooler"));
  const QString text = Controls(*form).Description->toPlainText();
  EXPECT_TRUE(
      text.startsWith("Description:\nWhat Print Spooler does.\n\nAdditional description:\n"));
  // Undecodable bytes show as U+FFFD, and zero bytes never reach the text.
  EXPECT_TRUE(text.contains(QChar(0xFFFD)));
  EXPECT_FALSE(text.contains(QChar(0)));
}

TEST_F(GroupsPageTest, AfterAQuickRefreshThatRemovedAServiceItsNodeShowsNothing) {
  ShowGroupsPage();
  // The quick refresh leaves the groups tree as it was; every record after Alerter moves up.
  ASSERT_TRUE(machine->registry().deleteKeyTree(platform::RegRoot::LocalMachine,
                                                "SYSTEM\\CurrentControlSet\\Services\\Alerter"));
  // RefreshClick starts the quick refresh and WaitForCompletion waits for its end; the catalogue
  // then holds one record fewer.
  form->RefreshClick();
  WaitForCompletion();
  ASSERT_EQ(program.catalogue.ServiceCount, std::size(Services) - 1);
  Controls(*form).Groups->setCurrentItem(
      Member("- services not belonging to a group", "Print Spooler"));
  // Print Spooler's node still shows its own record, although that record moved up.
  EXPECT_EQ(Controls(*form).Description->toPlainText(), "Description:\nWhat Print Spooler does.");
  Controls(*form).Groups->setCurrentItem(Member("- services not belonging to a group", "Alerter"));
  // The stale Alerter node changes nothing: the details of the previous selection stay.
  EXPECT_EQ(Controls(*form).Description->toPlainText(), "Description:\nWhat Print Spooler does.");
  Controls(*form).Groups->setCurrentItem(Member("Base", "Beep"));
  // A record before the deleted one is unaffected.
  EXPECT_EQ(Controls(*form).Description->toPlainText(), "Description:\nWhat Beep does.");
}

TEST_F(GroupsPageTest, LongTreesLetMessagesRunWhileTheirItemsArePutTogether) {
  std::vector<TreeNode> nodes;
  for (std::size_t i = 0; i < 3 * TreeItemsBetweenMessages + 10; ++i) {
    // The last field alternates 0 and 1. The expectations show each odd node as the child of the
    // even node before it, so the top level holds half the nodes and Node 3 is the first child of
    // top-level node 1 (Node 2).
    nodes.push_back({"Node " + std::to_string(i), image::Service, false, i % 2});
  }
  QTreeWidget whole;
  int calls = 0;
  // The callback runs once per TreeItemsBetweenMessages items, three times for 3 *
  // TreeItemsBetweenMessages + 10 nodes, and returning true lets the build go on.
  EXPECT_TRUE(addTreeItems(whole, nodes, form->Images(), [&] { return ++calls > 0; }));
  EXPECT_EQ(calls, 3);
  ASSERT_EQ(whole.topLevelItemCount(), static_cast<int>(nodes.size() / 2));
  EXPECT_EQ(whole.topLevelItem(1)->child(0)->text(0), "Node 3");

  // Told to stop at the second call: the view gets nothing.
  QTreeWidget stopped;
  calls = 0;
  // Returning false at the second call ends the build: addTreeItems returns false, does not call
  // again and leaves the view without items.
  EXPECT_FALSE(addTreeItems(stopped, nodes, form->Images(), [&] { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(stopped.topLevelItemCount(), 0);
}

TEST_F(GroupsPageTest, AServiceSelectedWhileATreeIsBuiltGetsItsOwnTree) {
  ShowGroupsPage();
  // A hub that depends on a group of 600 members.
  Catalogue& catalogue = program.catalogue;
  // Adds group Big after the last used GroupTable entry. ServiceTable then grows by 601 records,
  // each a copy of record 0 with new names: the hub depends on group Big, and every member depends
  // on NoneMarker.
  GroupRecord& big = catalogue.GroupTable[catalogue.GroupCount++];
  big = {0, "Big", {}};
  const std::size_t hub = catalogue.ServiceCount;
  catalogue.ServiceTable.resize(hub + 601);
  for (std::size_t i = 0; i <= 600; ++i) {
    ServiceRecord& record = catalogue.ServiceTable[catalogue.ServiceCount++];
    record = catalogue.ServiceTable[0];
    record.ServiceName = record.DisplayName = i == 0 ? "Hub" : "Member " + std::to_string(i);
    record.Dependencies = {i == 0 ? std::string(GroupDependencyPrefix) + "Big"
                                  : std::string(NoneMarker)};
    if (i > 0) {
      big.Members.push_back(record.DisplayName);
    }
  }
  // The catalogue is indexed again once all added records and members are in place.
  IndexCatalogue(catalogue);
  // The dependencies view is on, so the hub gets the 600-member tree rather than a dependents
  // tree.
  ASSERT_TRUE(Controls(*form).SpeedDependencies->isChecked());

  bool ran = false;
  // A zero-time timer fires only when events are processed, so ran being true shows the build let
  // messages run.
  QTimer::singleShot(0, form.get(), [&] { ran = true; });
  form->ShowServiceDetails(static_cast<std::ptrdiff_t>(hub));
  EXPECT_TRUE(ran) << "messages ran while the tree was put together";
  ASSERT_EQ(Controls(*form).Tree->topLevelItemCount(), 1);
  // One node for group Big holds its 600 members, and RefreshMsg4 is hidden again when the build
  // ends.
  EXPECT_EQ(Controls(*form).Tree->topLevelItem(0)->childCount(), 600);
  EXPECT_TRUE(Controls(*form).RefreshMsg4->isHidden());

  const std::ptrdiff_t spooler = findRecordByServiceName(catalogue, "Spooler", LetterCase::Heeded);
  // This time the timer selects Spooler in the middle of the hub's build. The outcome is Spooler's
  // tree and details, not the hub's, and the tree's updates are enabled again.
  QTimer::singleShot(0, form.get(), [&] { form->ShowServiceDetails(spooler); });
  form->ShowServiceDetails(static_cast<std::ptrdiff_t>(hub));
  ASSERT_EQ(Controls(*form).Tree->topLevelItemCount(), 1);
  EXPECT_EQ(Controls(*form).Tree->topLevelItem(0)->text(0), NoDependenciesNode);
  EXPECT_EQ(Controls(*form).Description->toPlainText(), "Description:\nWhat Print Spooler does.");
  EXPECT_TRUE(Controls(*form).Tree->updatesEnabled());
  EXPECT_TRUE(Controls(*form).RefreshMsg4->isHidden());
}

TEST_F(GroupsPageTest, DoubleClicksLeadBackToTheServiceList) {
  ShowGroupsPage();
  // The list shows services only: a driver of the groups tree is not there.
  Controls(*form).Groups->setCurrentItem(Member("Base", "Beep"));
  // The double-click on Beep leaves page 1 shown.
  form->GroupsDblClick();
  EXPECT_EQ(form->PageControl->currentIndex(), 1);

  Controls(*form).Groups->setCurrentItem(Member("NetworkProvider", "Workstation"));
  form->GroupsDblClick();
  // Workstation's node switches to page 0 and selects the Lanman row.
  EXPECT_EQ(form->PageControl->currentIndex(), 0);
  ASSERT_EQ(form->SelectedServiceName(), std::optional<std::string>("Lanman"));

  // In the dependency tree: an installed service is found without regard to case; a name no
  // service carries and a group find nothing.
  form->PageControl->setCurrentIndex(1);
  Controls(*form).Groups->setCurrentItem(Member("NetworkProvider", "Workstation"));
  Controls(*form).Tree->setCurrentItem(Controls(*form).Tree->topLevelItem(0));  // Missing
  form->TreeDblClick();
  EXPECT_EQ(form->PageControl->currentIndex(), 1);
  // The member under the TDI group node leads to Dhcp, and the details label shows its group TDI.
  Controls(*form).Tree->setCurrentItem(
      Controls(*form).Tree->topLevelItem(1)->child(0));  // DHCP Client
  form->TreeDblClick();
  EXPECT_EQ(form->PageControl->currentIndex(), 0);
  EXPECT_EQ(form->SelectedServiceName(), std::optional<std::string>("Dhcp"));
  EXPECT_EQ(Controls(*form).Group->text(), "TDI");
}

TEST_F(GroupsPageTest, APressBesideEveryNodeClearsTheSelectionAndShowsTheFirstAgain) {
  ShowGroupsPage();
  Controls(*form).Groups->setCurrentItem(Member("TDI", "DHCP Client"));
  // A point two pixels above the viewport's bottom, checked to lie under no item, so the press
  // lands beside every node.
  const QPoint below(5, Controls(*form).Groups->viewport()->height() - 2);
  ASSERT_EQ(Controls(*form).Groups->itemAt(below), nullptr);
  QTest::mouseClick(Controls(*form).Groups->viewport(), Qt::LeftButton, {}, below);
  // The press clears the selection, and the first group node becomes current again with Base in
  // the details.
  EXPECT_EQ(Controls(*form).Groups->currentItem(), Controls(*form).Groups->topLevelItem(0));
  EXPECT_EQ(Controls(*form).Group->text(), "Base");
  // Expand all and collapse all are checked on top-level node 2, TDI.
  form->ExpandAll1Click();
  EXPECT_TRUE(Controls(*form).Groups->topLevelItem(2)->isExpanded());
  form->CollapseAllClick();
  EXPECT_FALSE(Controls(*form).Groups->topLevelItem(2)->isExpanded());
}

TEST_F(GroupsPageTest, TheRightButtonOpensTheGroupMenuOrTheServiceMenu) {
  ShowGroupsPage();
  QTreeWidgetItem* group = Controls(*form).Groups->topLevelItem(1);
  // The group is expanded so its first member has a visible rectangle to click.
  group->setExpanded(true);
  // Presses at the centre of a node's rectangle in the viewport.
  const auto click = [this](QTreeWidgetItem* node, Qt::MouseButton button) {
    const QPoint at = Controls(*form).Groups->visualItemRect(node).center();
    QTest::mouseClick(Controls(*form).Groups->viewport(), button, {}, at);
  };
  // A left press opens neither menu.
  click(group, Qt::LeftButton);
  EXPECT_FALSE(form->SsPopup->isVisible());
  EXPECT_FALSE(form->PopupMenu->isVisible());

  // On a group node the right button opens SsPopup. Each menu is hidden after its check, so the
  // next press starts with none open.
  click(group, Qt::RightButton);
  EXPECT_TRUE(form->SsPopup->isVisible());
  EXPECT_FALSE(form->PopupMenu->isVisible());
  form->SsPopup->hide();

  // On a member the right button opens PopupMenu with its expand and collapse entries. It also
  // selects the member, so the details show its group PNP_TDI.
  click(group->child(0), Qt::RightButton);
  EXPECT_TRUE(form->PopupMenu->isVisible());
  EXPECT_TRUE(form->PopupItems[PopupExpandAll]->isVisible());
  EXPECT_TRUE(form->PopupItems[PopupCollapseAll]->isVisible());
  EXPECT_EQ(Controls(*form).Group->text(), "PNP_TDI");
  form->PopupMenu->hide();
}

}  // namespace
}  // namespace corvane::testing
