#include "platform/sim/simulated_machine.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "common/atomic_file.h"
#include "common/ini_document.h"
#include "common/text.h"
#include "platform/sim/reg_file.h"
#include "platform/sim/sim_ini_lines.h"
#include "platform/sim/sim_machine_error.h"
#include "platform/sim/sim_service_behaviour.h"

extern char** environ;

namespace platform::sim {

namespace {

constexpr std::size_t kMaxServicesFileBytes = 16u * 1024 * 1024;

std::filesystem::path registryFile(const std::filesystem::path& folder) {
  return folder / "registry.reg";
}
// services.ini's loader reads "[name]" back as the same name.
bool readsBackAsSection(const std::string& name) {
  const std::vector<IniLine> lines = iniLines("[" + name + "]");
  return lines.size() == 1 && lines[0].kind == IniLine::Kind::Header && lines[0].section == name;
}

std::filesystem::path servicesFile(const std::filesystem::path& folder) {
  return folder / "services.ini";
}

// "5.1" or "4.10.2222" as numbers; missing parts are 0.
std::vector<std::uint32_t> versionNumbers(const std::string& text) {
  std::vector<std::uint32_t> numbers;
  for (const std::string_view part : common::split(text, '.')) {
    const auto number = common::parseDecimal(common::trim(part));
    numbers.push_back(
        number && *number >= 0 && *number <= 0xFFFFFFFF ? static_cast<std::uint32_t>(*number) : 0);
  }
  numbers.resize(std::max<std::size_t>(numbers.size(), 3), 0);
  return numbers;
}

// A program named as on Windows, as a Linux program: "...\Lorvin.exe" runs ".../Lorvin" when
// only that exists.
std::string linuxProgram(const std::string& program) {
  const std::filesystem::path path = linuxPathOf(program);
  const std::string text = path.string();
  constexpr std::string_view kExe = ".exe";
  std::error_code error;
  if (text.find('/') != std::string::npos && text.size() > kExe.size() &&
      common::equalsIgnoreCase(std::string_view(text).substr(text.size() - kExe.size()), kExe) &&
      !std::filesystem::exists(path, error)) {
    const std::string bare = text.substr(0, text.size() - kExe.size());
    if (std::filesystem::exists(bare, error))
      return bare;
  }
  return text;
}

// Starts the program; 0 and its process id, or the error number.
int spawn(const std::string& program, const std::vector<std::string>& arguments, pid_t& pid) {
  const std::string file = linuxProgram(program);
  std::vector<std::string> words{file};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  return posix_spawnp(&pid, file.c_str(), nullptr, nullptr, argv.data(), environ);
}

void waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string readRegistryFile(const std::filesystem::path& folder) {
  const std::filesystem::path path = registryFile(folder);
  try {
    return common::readFile(path, kMaxRegFileBytes);
  } catch (const common::FileError& failure) {
    throw MachineFileError(path.string(), 0, failure.what());
  }
}

// services.ini's behaviours; none when the file is missing.
ServiceBehaviours readServiceBehaviours(const std::filesystem::path& folder) {
  const std::filesystem::path path = servicesFile(folder);
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    return {};
  return parseServiceBehaviours(readMachineTextFile(path, path.string(), kMaxServicesFileBytes),
                                path.string());
}

}  // namespace

std::filesystem::path linuxPathOf(const std::string& windowsPath) {
  std::string path = windowsPath;
  for (char& c : path)
    if (c == '\\')
      c = '/';
  if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':')
    path.erase(0, 2);
  return path;
}

std::vector<std::string> commandLineArguments(const std::string& commandLine) {
  std::vector<std::string> arguments;
  std::string current;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (c == '\\') {
      std::size_t slashes = 0;
      while (i < commandLine.size() && commandLine[i] == '\\') {
        ++slashes;
        ++i;
      }
      if (i < commandLine.size() && commandLine[i] == '"') {
        // 2n backslashes and a quote: n backslashes and the quote's usual meaning; 2n+1: n
        // backslashes and a literal quote.
        current.append(slashes / 2, '\\');
        if (slashes % 2 == 1) {
          current.push_back('"');
        } else {
          quoted = !quoted;
        }
      } else {
        current.append(slashes, '\\');
        --i;
      }
      inWord = true;
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord)
        arguments.push_back(std::move(current));
      current.clear();
      inWord = false;
    } else {
      current.push_back(c);
      inWord = true;
    }
  }
  if (inWord)
    arguments.push_back(std::move(current));
  return arguments;
}

OsVersion SimSystemInfo::version() {
  OsVersion version;
  constexpr const char* kNtKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  if (registry_.keyExists(RegRoot::LocalMachine, kNtKey)) {
    const auto numbers = versionNumbers(
        registry_.readText(RegRoot::LocalMachine, kNtKey, "CurrentVersion").value_or(""));
    version.major = numbers[0];
    version.minor = numbers[1];
    version.build = versionNumbers(
        registry_.readText(RegRoot::LocalMachine, kNtKey, "CurrentBuildNumber").value_or(""))[0];
    version.ntFamily = true;
    return version;
  }
  const auto numbers =
      versionNumbers(registry_
                         .readText(RegRoot::LocalMachine,
                                   "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "VersionNumber")
                         .value_or(""));
  version.major = numbers[0];
  version.minor = numbers[1];
  version.build = numbers[2];
  return version;
}

bool SimProcesses::startDetached(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 std::string& errorText) {
  pid_t pid = 0;
  const int error = spawn(program, arguments, pid);
  if (error != 0) {
    errorText = std::strerror(error);
    return false;
  }
  std::thread([pid] { waitFor(pid); }).detach();  // reaps it when it ends
  return true;
}

bool SimProcesses::runAndWait(const std::string& program, const std::string& commandLine,
                              std::string& errorText) {
  const std::string name = baseName(program);
  if (common::equalsIgnoreCase(name, "regedit.exe") || common::equalsIgnoreCase(name, "regedit"))
    return runRegistryEditor(commandLine, errorText);
  pid_t pid = 0;
  const int error = spawn(program, commandLineArguments(commandLine), pid);
  if (error != 0) {
    errorText = std::strerror(error);
    return false;
  }
  waitFor(pid);
  return true;
}

// "/e file key": exports the key, as the registry editor of the platform writes it. Like the
// real one it ends without writing anything when the key does not exist. "/s file": imports the
// file into the local machine's hive; a file that is missing or malformed fails with the reason.
bool SimProcesses::runRegistryEditor(const std::string& commandLine, std::string& errorText) {
  const std::vector<std::string> arguments = commandLineArguments(commandLine);
  const auto isSwitch = [&](char letter) {
    return common::equalsIgnoreCase(arguments[0], std::string("/") + letter) ||
           common::equalsIgnoreCase(arguments[0], std::string("-") + letter);
  };
  if (arguments.size() == 2 && isSwitch('s')) {
    if (!registry_.importFile(RegRoot::LocalMachine, linuxPathOf(arguments[1]), errorText)) {
      errorText = "the registry editor cannot import " + arguments[1] + ": " + errorText;
      return false;
    }
    return true;
  }
  if (arguments.size() != 3 || !isSwitch('e')) {
    errorText =
        "the simulated registry editor only exports a key (/e \"file\" \"key\") or imports a "
        "file (/s \"file\")";
    return false;
  }
  const std::string& key = arguments[2];
  const std::size_t separator = key.find('\\');
  const std::string rootText = key.substr(0, separator);
  const std::string path =
      separator == std::string::npos ? std::string() : key.substr(separator + 1);
  std::optional<RegRoot> root;
  if (common::equalsIgnoreCase(rootText, "HKEY_LOCAL_MACHINE") ||
      common::equalsIgnoreCase(rootText, "HKLM"))
    root = RegRoot::LocalMachine;
  else if (common::equalsIgnoreCase(rootText, "HKEY_CURRENT_USER") ||
           common::equalsIgnoreCase(rootText, "HKCU"))
    root = RegRoot::CurrentUser;
  if (root)
    registry_.exportKey(*root, path, linuxPathOf(arguments[1]), RegFileFormat::Version5);
  return true;
}

SimulatedMachine::SimulatedMachine(const std::filesystem::path& folder, Clock& clock,
                                   const std::filesystem::path& userRegistryFile)
    : folder_(folder), clock_(clock), folderLock_(folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder_, error))
    throw MachineFileError(folder_.string(), 0, "the machine folder does not exist");

  // The registry's lock before the folder's, in the order every change takes them.
  std::lock_guard registryLock(hklmLock_);
  std::unique_lock held(folderLock_);
  registryStamp_ = fileStampOf(registryFile(folder_));
  importRegFile(readRegistryFile(folder_), registryFile(folder_).string(), RegRoot::LocalMachine,
                hklm_);
  servicesStamp_ = fileStampOf(servicesFile(folder_));
  ServiceBehaviours behaviours = readServiceBehaviours(folder_);
  eventLogs_ = std::make_unique<SimEventLogs>(
      folder_ / "eventlogs", [this](const std::string& problem) { report(problem); }, &folderLock_);

  // Everything is loaded: from here on changes are written back.
  registry_ = std::make_unique<SimRegistry>(
      hklm_, hklmLock_, [this] { saveRegistry(); }, userRegistryFile,
      [this] { return holdFolder(); });
  ScmChangeListener listener;
  listener.registryChanged = [this] { return saveRegistry(); };
  listener.runStateChanged = [this](const std::string& name, std::uint32_t state) {
    keepRunState(name, state);
  };
  listener.serviceRemoved = [this](const std::string& name) { keepRunState(name, std::nullopt); };
  listener.eventWritten = [this](const ScmEvent& event) { writeSystemEvent(event); };
  listener.holdFolder = [this] { return holdFolder(); };
  scm_ = std::make_unique<SimScm>(hklm_, hklmLock_, clock_, std::move(behaviours), listener);
  systemInfo_ = std::make_unique<SimSystemInfo>(*registry_);
  processes_ = std::make_unique<SimProcesses>(*registry_);
}

SimulatedMachine::~SimulatedMachine() {
  std::lock_guard lock(hklmLock_);
  std::lock_guard held(folderLock_);
  if (registryUnsaved_)
    saveRegistry();
  if (!unsavedRunStates_.empty())
    saveRunStates();
}

std::unique_lock<FolderLock> SimulatedMachine::holdFolder() {
  std::unique_lock held(folderLock_);
  refreshFromFiles();
  return held;
}

// What another program wrote since this computer read or wrote the files. A change of its own
// not yet written keeps the hive as it is (the next write keeps it); a file that does not load
// now is reported once and the computer goes on with what it has.
void SimulatedMachine::refreshFromFiles() {
  std::lock_guard lock(hklmLock_);
  if (scm_ == nullptr)
    return;  // still opening
  try {
    const std::optional<FileStamp> registryNow = fileStampOf(registryFile(folder_));
    if (registryNow != registryStamp_ && !registryUnsaved_) {
      registryStamp_ = registryNow;
      RegistryKey hive(hklm_.name());
      importRegFile(readRegistryFile(folder_), registryFile(folder_).string(),
                    RegRoot::LocalMachine, hive);
      hklm_ = std::move(hive);
    }
    const std::optional<FileStamp> servicesNow = fileStampOf(servicesFile(folder_));
    if (servicesNow != servicesStamp_ && unsavedRunStates_.empty()) {
      servicesStamp_ = servicesNow;
      scm_->adoptBehaviours(readServiceBehaviours(folder_));
    }
  } catch (const std::exception& failure) {
    report(failure.what());
  }
}

bool SimulatedMachine::changedOnDisk() {
  {
    std::lock_guard lock(hklmLock_);
    if (fileStampOf(registryFile(folder_)) != registryStamp_ ||
        fileStampOf(servicesFile(folder_)) != servicesStamp_)
      return true;
  }
  return eventLogs_->changedOnDisk();
}

void SimulatedMachine::writeSystemEvent(const ScmEvent& event) {
  EventRecord record;
  const std::int64_t at = clock_.unixMilliseconds() - event.msAgo;
  record.timeGenerated = at / 1000 - (at % 1000 < 0 ? 1 : 0);
  record.eventId = event.eventId;
  record.eventType = event.type;
  record.categoryName = "None";
  record.sourceName = "Service Control Manager";
  record.computerName =
      registry_
          ->readText(RegRoot::LocalMachine,
                     "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName",
                     "ComputerName")
          .value_or("");
  record.strings = event.strings;
  eventLogs_->write("System", std::move(record));
}

// The whole hive, in the 8-bit format of the shipped computer. False (and kept for the next
// save) when it cannot be written; the file then is as it was.
bool SimulatedMachine::saveRegistry() {
  try {
    common::writeFileAtomically(
        registryFile(folder_),
        exportRegFile(hklm_, rootName(RegRoot::LocalMachine), RegFileFormat::Regedit4));
    registryStamp_ = fileStampOf(registryFile(folder_));
    registryUnsaved_ = false;
    return true;
  } catch (const std::exception&) {
    registryUnsaved_ = true;
    return false;
  }
}

void SimulatedMachine::keepRunState(const std::string& serviceName,
                                    std::optional<std::uint32_t> state) {
  unsavedRunStates_[serviceName] = state;
  saveRunStates();
}

// Writes every run state not yet in services.ini; what cannot be written now is written with the
// next change. A service whose name the file cannot hold is reported and left out for good, so
// that it never keeps the others from being written.
bool SimulatedMachine::saveRunStates() {
  for (auto unsaved = unsavedRunStates_.begin(); unsaved != unsavedRunStates_.end();) {
    if (readsBackAsSection(unsaved->first)) {
      ++unsaved;
      continue;
    }
    report("services.ini cannot hold the run state of " + quotedText(unsaved->first) +
           ": the name does not read back as a section name");
    unsaved = unsavedRunStates_.erase(unsaved);
  }
  try {
    common::IniDocument::modifyFile(servicesFile(folder_), [&](common::IniDocument& document) {
      for (const auto& [name, state] : unsavedRunStates_) {
        if (state)
          document.writeString(name, "State", stateWord(*state));
        else
          document.eraseSection(name);
      }
    });
    servicesStamp_ = fileStampOf(servicesFile(folder_));
    unsavedRunStates_.clear();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void SimulatedMachine::report(const std::string& problem) const {
  if (report_)
    report_(problem);
  else
    std::cerr << problem << std::endl;
}

}  // namespace platform::sim
