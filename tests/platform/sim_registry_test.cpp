/*
 * Tests the registry view over two hives: a machine hive in a RegistryKey tree that the test
 * builds and inspects, and a user hive that SimRegistry loads from and saves to its own file.
 * Reads, writes, key creation, deletion and export are checked for case-blind lookup, refusal of
 * names a .reg file cannot hold, change notification through the callback, and errors in the user
 * file. The last tests cover where the user file lives and the case-blind subkey index of
 * RegistryKey.
 */
#include "platform/sim/sim_registry.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "reg_hive_dump.h"
#include "support/temp_folder.h"

using corvane::testing::TempFolder;

namespace platform::sim {
namespace {

using testing::dumpHive;
constexpr RegRoot HKLM = RegRoot::LocalMachine;
constexpr RegRoot HKCU = RegRoot::CurrentUser;
const std::string kServices = "SYSTEM\\CurrentControlSet\\Services";

class SimRegistryTest : public ::testing::Test {
 protected:
  // Subkeys are created in the order Tcpip, atapi, Beep, _Last, which differs from the listing
  // order checked below.
  SimRegistryTest() {
    RegistryKey& tcpip = machine.create(kServices + "\\Tcpip");
    tcpip.setValue({"Type", RegKind::Dword, dwordData(1)});
    tcpip.setValue({"DisplayName", RegKind::String, stringData("TCP/IP Protocol Driver")});
    tcpip.setValue({"ImagePath", RegKind::ExpandString, stringData("%SystemRoot%\\tcpip.sys")});
    tcpip.setValue({"DependOnGroup", RegKind::MultiString, multiStringData({"PNP_TDI"})});
    tcpip.create("Parameters\\Interfaces");
    machine.create(kServices + "\\atapi");
    machine.create(kServices + "\\Beep");
    machine.create(kServices + "\\_Last");
  }

  // The registry is built on first use, so a test can change the hive or the user file before it
  // reads them. Machine changes bump machineChanges; user changes go to the file.
  SimRegistry& registry() {
    if (!registry_)
      registry_ = std::make_unique<SimRegistry>(
          machine, lock, [this] { ++machineChanges; }, userFile());
    return *registry_;
  }
  std::filesystem::path userFile() const { return folder / "config" / "Corvane" / "user.reg"; }

  TempFolder folder;
  RegistryKey machine{"HKEY_LOCAL_MACHINE"};
  std::recursive_mutex lock;
  // Counts calls of the change callback; the user-hive writes below leave it unchanged.
  int machineChanges = 0;

 private:
  std::unique_ptr<SimRegistry> registry_;
};

TEST_F(SimRegistryTest, MissingKeysAndValuesAnswerNothingAndChangeNothing) {
  SimRegistry& reg = registry();
  // A dump of the whole machine hive, compared at the end to show that nothing changed.
  const std::string before = dumpHive(machine);
  const std::string missingKey = kServices + "\\NoSuch";
  EXPECT_FALSE(reg.keyExists(HKLM, missingKey));
  EXPECT_EQ(reg.valueKind(HKLM, missingKey, "Type"), std::nullopt);
  EXPECT_EQ(reg.valueKind(HKLM, kServices + "\\Tcpip", "NoSuch"), std::nullopt);
  EXPECT_EQ(reg.readText(HKLM, missingKey, "DisplayName"), std::nullopt);
  EXPECT_EQ(reg.readBytes(HKLM, kServices + "\\Tcpip", "NoSuch", 100), std::nullopt);
  EXPECT_TRUE(reg.subkeyNames(HKLM, missingKey).empty());
  EXPECT_TRUE(reg.values(HKLM, missingKey).empty());
  // Writing a value does not create a missing key.
  EXPECT_FALSE(reg.writeText(HKLM, missingKey, "DisplayName", "x"));
  EXPECT_FALSE(reg.deleteKeyTree(HKLM, missingKey));
  EXPECT_FALSE(reg.deleteKeyTree(HKLM, missingKey + "\\Deeper"));
  // Exporting a missing key fails and creates no file.
  EXPECT_FALSE(reg.exportKey(HKLM, missingKey, folder / "x.reg", RegFileFormat::Version5));
  EXPECT_FALSE(std::filesystem::exists(folder / "x.reg"));
  EXPECT_EQ(dumpHive(machine), before);
  EXPECT_EQ(machineChanges, 0);
}

TEST_F(SimRegistryTest, ReadsKindsTextsAndBytesWithoutRegardToCase) {
  SimRegistry& reg = registry();
  const std::string key = "system\\currentcontrolset\\SERVICES\\tcpip";
  EXPECT_TRUE(reg.keyExists(HKLM, key));
  EXPECT_EQ(reg.valueKind(HKLM, key, "type"), RegKind::Dword);
  EXPECT_EQ(reg.valueKind(HKLM, key, "IMAGEPATH"), RegKind::ExpandString);
  EXPECT_EQ(reg.readText(HKLM, key, "displayname"), "TCP/IP Protocol Driver");
  EXPECT_EQ(reg.readText(HKLM, key, "ImagePath"), "%SystemRoot%\\tcpip.sys");  // unexpanded
  EXPECT_EQ(reg.readText(HKLM, key, "Type"), std::nullopt);                    // not a text
  EXPECT_EQ(reg.readText(HKLM, key, "DependOnGroup"), std::nullopt);
  EXPECT_EQ(reg.readBytes(HKLM, key, "Type", 4), dwordData(1));
  EXPECT_EQ(reg.readBytes(HKLM, key, "DependOnGroup", 100), multiStringData({"PNP_TDI"}));
}

TEST_F(SimRegistryTest, ReadBytesFailsForValuesLargerThanTheBuffer) {
  machine.create(kServices).setValue({"Big", RegKind::Binary, std::string(8192, 'x')});
  SimRegistry& reg = registry();
  // A buffer of exactly the value's 8192 bytes is enough; one byte less, or none, fails.
  EXPECT_EQ(reg.readBytes(HKLM, kServices, "Big", 8192)->size(), 8192u);
  EXPECT_EQ(reg.readBytes(HKLM, kServices, "Big", 8191), std::nullopt);
  EXPECT_EQ(reg.readBytes(HKLM, kServices, "Big", 0), std::nullopt);
}

TEST_F(SimRegistryTest, ListsSubkeysAsTheRegistryDoesAndValuesInOrder) {
  SimRegistry& reg = registry();
  // Names compare as if upper-cased. '_' (0x5F) sorts after 'T' (0x54) but before 't' (0x74), so
  // _Last comes last, and creation order plays no part.
  EXPECT_EQ(reg.subkeyNames(HKLM, kServices),
            (std::vector<std::string>{"atapi", "Beep", "Tcpip", "_Last"}));
  const std::vector<RegValue> values = reg.values(HKLM, kServices + "\\Tcpip");
  // Values keep the order they were set in: Type first, DependOnGroup fourth.
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0].name, "Type");
  EXPECT_EQ(values[3].name, "DependOnGroup");
  EXPECT_EQ(values[3].kind, RegKind::MultiString);
}

TEST_F(SimRegistryTest, WritesNotifyTheOwnerAndKeepTheStoredNames) {
  SimRegistry& reg = registry();
  // Key and value names match regardless of case, and the write keeps the spelling already stored.
  EXPECT_TRUE(reg.writeText(HKLM, kServices + "\\TCPIP", "displayname", "Renamed"));
  EXPECT_EQ(machineChanges, 1);
  const RegValue* value = machine.find(kServices + "\\Tcpip")->value("DisplayName");
  EXPECT_EQ(value->name, "DisplayName");
  EXPECT_EQ(value->data, stringData("Renamed"));

  // An empty text is still a string value, not a missing one.
  EXPECT_TRUE(reg.writeText(HKLM, kServices + "\\Tcpip", "Description", ""));
  EXPECT_EQ(reg.valueKind(HKLM, kServices + "\\Tcpip", "Description"), RegKind::String);
  EXPECT_EQ(reg.readText(HKLM, kServices + "\\Tcpip", "Description"), "");
  EXPECT_EQ(machineChanges, 2);

  // The intermediate key New is created too, and the call counts as one change.
  EXPECT_TRUE(reg.createKey(HKLM, "SOFTWARE\\New\\Deep"));
  EXPECT_TRUE(reg.keyExists(HKLM, "SOFTWARE\\New"));
  EXPECT_EQ(machineChanges, 3);
  EXPECT_TRUE(reg.createKey(HKLM, "software\\new\\DEEP"));  // already there: no change
  EXPECT_EQ(machineChanges, 3);
  EXPECT_EQ(reg.subkeyNames(HKLM, "SOFTWARE\\New"), std::vector<std::string>{"Deep"});
}

TEST_F(SimRegistryTest, RefusesNamesAFileCannotHold) {
  SimRegistry& reg = registry();
  EXPECT_FALSE(reg.writeText(HKLM, kServices + "\\Tcpip", "two\nlines", "x"));
  EXPECT_FALSE(reg.createKey(HKLM, "SOFTWARE\\bad\rname"));
  // A 256-character name is refused.
  EXPECT_FALSE(reg.createKey(HKLM, "SOFTWARE\\" + std::string(256, 'k')));
  std::string wide;  // 256 UTF-16 units in 128 characters
  for (int i = 0; i < 128; ++i)
    wide += "\U0001F600";
  EXPECT_FALSE(reg.createKey(HKLM, "SOFTWARE\\" + wide));
  // SOFTWARE plus 512 levels gives a path 513 keys deep.
  std::string deep = "SOFTWARE";
  for (int i = 0; i < 512; ++i)
    deep += "\\k";
  EXPECT_FALSE(reg.createKey(HKLM, deep));
  // None of the refused calls created even the first part of its path.
  EXPECT_EQ(machine.find("SOFTWARE"), nullptr);
  EXPECT_EQ(machineChanges, 0);
  // Texts may hold anything: line breaks are kept through the file.
  EXPECT_TRUE(reg.writeText(HKLM, kServices + "\\Tcpip", "Description", "two\r\nlines"));
}

TEST_F(SimRegistryTest, DeleteKeyTreeRemovesEverythingBelow) {
  SimRegistry& reg = registry();
  // The lower-case path finds Tcpip, and its Parameters and Interfaces subkeys go with it.
  EXPECT_TRUE(reg.deleteKeyTree(HKLM, kServices + "\\tcpip"));
  EXPECT_EQ(machineChanges, 1);
  EXPECT_FALSE(reg.keyExists(HKLM, kServices + "\\Tcpip\\Parameters\\Interfaces"));
  EXPECT_FALSE(reg.keyExists(HKLM, kServices + "\\Tcpip"));
  EXPECT_TRUE(reg.keyExists(HKLM, kServices + "\\Beep"));
  EXPECT_FALSE(reg.deleteKeyTree(HKLM, ""));  // the root stays
  EXPECT_FALSE(reg.deleteKeyTree(HKLM, "\\"));
  EXPECT_EQ(machineChanges, 1);
}

TEST_F(SimRegistryTest, TheUserHiveIsSavedToItsFileAndReadBack) {
  const std::string key = "Software\\Tavik\\Corvane";
  {
    SimRegistry& reg = registry();
    EXPECT_FALSE(reg.keyExists(HKCU, key));
    // User-hive changes are saved to the user file, its folders created on the way, and do not
    // reach the machine callback.
    EXPECT_TRUE(reg.createKey(HKCU, key));
    EXPECT_TRUE(reg.writeText(HKCU, key, "InstallDir", "/opt/Corvane \"ü\""));
    EXPECT_EQ(machineChanges, 0);
    EXPECT_FALSE(reg.keyExists(HKLM, key));
  }
  ASSERT_TRUE(std::filesystem::exists(userFile()));
  EXPECT_TRUE(TempFolder::readFile(userFile()).starts_with("REGEDIT4\r\n"));
  EXPECT_EQ(folder.entryCount(), 1u);  // only the config folder

  // A fresh registry with no callback reads the saved file; an empty userFileError means it
  // loaded.
  SimRegistry again(machine, lock, {}, userFile());
  EXPECT_EQ(again.userFileError(), "");
  EXPECT_EQ(again.readText(HKCU, "SOFTWARE\\TAVIK\\corvane", "installdir"), "/opt/Corvane \"ü\"");
  // The deletion is saved too, as a third registry opened on the file shows.
  EXPECT_TRUE(again.deleteKeyTree(HKCU, "Software\\Tavik"));
  EXPECT_FALSE(SimRegistry(machine, lock, {}, userFile()).keyExists(HKCU, "Software\\Tavik"));
}

TEST_F(SimRegistryTest, AnUnreadableUserFileIsReportedAndNeverOverwritten) {
  std::filesystem::create_directories(userFile().parent_path());
  const std::string bad = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\"x\"=\"open\r\n";
  TempFolder::writeFile(userFile(), bad);
  SimRegistry& reg = registry();
  EXPECT_EQ(reg.userFileError(),
            userFile().string() + ", line 4: the quoted text has no closing '\"'");
  EXPECT_FALSE(reg.keyExists(HKCU, "Software"));
  // While the file cannot be read, user-hive changes are refused, so no save can overwrite it.
  EXPECT_FALSE(reg.createKey(HKCU, "Software\\Tavik\\Corvane"));
  EXPECT_FALSE(reg.keyExists(HKCU, "Software\\Tavik\\Corvane"));
  EXPECT_EQ(TempFolder::readFile(userFile()), bad);
  EXPECT_TRUE(reg.createKey(HKLM, "SOFTWARE\\Still"));  // the machine is not affected
}

TEST_F(SimRegistryTest, AFailedUserSaveReportsFailureAndUndoesTheChange) {
  // A file where the config folder must go makes the save fail, and the created key must then be
  // gone again.
  TempFolder::writeFile(folder / "config", "a file where the folder should be");
  SimRegistry& reg = registry();
  EXPECT_FALSE(reg.createKey(HKCU, "Software\\Tavik\\Corvane"));
  EXPECT_FALSE(reg.keyExists(HKCU, "Software"));
}

TEST_F(SimRegistryTest, ExportKeyWritesTheKeyWithItsStoredNames) {
  SimRegistry& reg = registry();
  const std::filesystem::path file = folder / "Tcpip.reg";
  // Lookup is case-blind, yet the file carries the stored spelling of each name.
  ASSERT_TRUE(reg.exportKey(HKLM, "system\\currentcontrolset\\services\\TCPIP", file,
                            RegFileFormat::Version5));
  const std::string bytes = TempFolder::readFile(file);
  EXPECT_TRUE(bytes.starts_with("\xFF\xFE"));
  RegistryKey copy("HKEY_LOCAL_MACHINE");
  // Importing into an empty hive rebuilds the parent keys from SYSTEM down to Services.
  importRegFile(file, HKLM, copy);
  ASSERT_NE(copy.find(kServices + "\\Tcpip"), nullptr);
  EXPECT_EQ(copy.find(kServices)->children().front()->name(), "Tcpip");
  EXPECT_EQ(copy.find("SYSTEM")->name(), "SYSTEM");
  // Tcpip comes back with its values and subkeys unchanged.
  EXPECT_EQ(dumpHive(*copy.find(kServices + "\\Tcpip")),
            dumpHive(*machine.find(kServices + "\\Tcpip")));
  EXPECT_EQ(copy.find(kServices + "\\Beep"), nullptr);
  // A target folder that does not exist makes the export fail.
  EXPECT_FALSE(reg.exportKey(HKLM, kServices + "\\Tcpip", folder / "missing" / "x.reg",
                             RegFileFormat::Version5));
}

TEST(SimRegistryUserFile, FollowsTheBaseDirectoryRules) {
  // An absolute first argument is used as the config base; null, empty or relative falls back to
  // .config under the home folder.
  EXPECT_EQ(SimRegistry::userFileFor("/xdg", "/home/u"),
            std::filesystem::path("/xdg/Corvane/user.reg"));
  EXPECT_EQ(SimRegistry::userFileFor(nullptr, "/home/u"),
            std::filesystem::path("/home/u/.config/Corvane/user.reg"));
  EXPECT_EQ(SimRegistry::userFileFor("", "/home/u"),
            std::filesystem::path("/home/u/.config/Corvane/user.reg"));
  EXPECT_EQ(SimRegistry::userFileFor("relative", "/home/u"),
            std::filesystem::path("/home/u/.config/Corvane/user.reg"));
}

// The subkeys of a key are indexed; the index grows with them and follows removals.
TEST(RegistryKeyTree, FindsEachOfManySubkeysWithoutRegardToCaseAsTheyComeAndGo) {
  RegistryKey services("Services");
  constexpr int kCount = 1000;
  const auto name = [](int i) { return "Svc" + std::to_string(i); };
  for (int i = 0; i < kCount; ++i)
    services.create(name(i) + "\\Parameters");
  // Removes i = 0, 3, …, 999, which is 334 keys, each by its lower-case name.
  for (int i = 0; i < kCount; i += 3)
    EXPECT_TRUE(services.removeChild(common::toLowerAscii(name(i))));
  // Svc0 is already gone, so a second removal fails.
  EXPECT_FALSE(services.removeChild(name(0)));
  for (int i = 0; i < kCount; ++i) {
    const RegistryKey* key = services.find("SVC" + std::to_string(i));
    if (i % 3 == 0) {
      EXPECT_EQ(key, nullptr) << i;
    } else {
      ASSERT_NE(key, nullptr) << i;
      EXPECT_EQ(key->name(), name(i));
      EXPECT_NE(services.find(name(i) + "\\PARAMETERS"), nullptr) << i;
    }
  }
  // A new key keeps the spelling it was created with, and creating it again in another case
  // returns the same key.
  services.create("svc0");
  EXPECT_EQ(services.find("Svc0")->name(), "svc0");
  EXPECT_EQ(&services.create("SVC0"), services.find("svc0"));
  EXPECT_EQ(services.find(name(kCount)), nullptr);
  // 1000 − 333 = 667: the 666 survivors plus svc0.
  EXPECT_EQ(services.children().size(), static_cast<std::size_t>(kCount - kCount / 3));
}

}  // namespace
}  // namespace platform::sim
