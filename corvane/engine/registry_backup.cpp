/*
 * Backs up, deletes and restores a service's registry key by running the registry editor and
 * checking what it left on disk. Every backup path is built the same way, RegistryBackupFolder of
 * the program folder plus RegistryBackupFileName of the key, and is refused unless it resolves to
 * a file directly inside that folder. BackupRegEntryRequest and UninstallRequest first resolve the
 * selected service into the request, so RequestServiceName names the key, then export it; the
 * uninstall stops the service beforehand and deletes it only after the export is confirmed.
 * ReinstallRequest takes its service and file from ProgramState::ReinstallFrom instead, imports
 * the file and journals the outcome.
 */
#include "corvane/engine/registry_backup.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "common/text.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/engine/Thread_batch.h"
#include "corvane/engine/journal_change.h"
#include "corvane/engine/service_start_stop.h"

namespace corvane {

namespace {

const char* const RegistryEditor = "regedit.exe";
const char* const ServicesKey = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\";

// Builds the path from the bytes as UTF-8 through std::u8string, so a name with non-ASCII letters
// is not read in the platform's narrow code page.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// What is at a path before the export, to tell afterwards whether the editor wrote it.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  // Member-by-member comparison: the same size and write time before and after the export count as
  // a file the editor did not write.
  bool operator==(const FileStamp&) const = default;
};

// Empty when nothing regular is at the path (missing, a folder, unreadable) or its size or time
// cannot be read; the error_code overloads keep a failing query from throwing.
std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    return std::nullopt;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(file, error);
  stamp.written = std::filesystem::last_write_time(file, error);
  if (error)
    return std::nullopt;
  return stamp;
}

// Bytes 0x80 and above pass, so the UTF-8 bytes of a non-ASCII letter stay as they are; a NUL byte
// is below 0x20 and is encoded.
bool NeedsEncoding(unsigned char c) {
  return c < 0x20 ||
         std::string_view("/\\<>:\"|?*%").find(static_cast<char>(c)) != std::string_view::npos;
}

// Trace for "com3 .svc": the part before the dot is "com3 ", the blank is dropped, and "com3"
// matches COM with a digit 1 to 9, so it is a device name; "COM0" and "COMX" are not. A name
// without a dot is its own stem, since find returns npos and substr takes the whole.
bool IsDeviceName(std::string_view keyName) {
  std::string_view stem = keyName.substr(0, keyName.find('.'));
  while (!stem.empty() && stem.back() == ' ')
    stem.remove_suffix(1);
  static constexpr std::array<std::string_view, 4> Plain = {"CON", "PRN", "AUX", "NUL"};
  for (const std::string_view device : Plain) {
    if (common::equalsIgnoreCase(stem, device))
      return true;
  }
  return stem.size() == 4 &&
         (common::equalsIgnoreCase(stem.substr(0, 3), "COM") ||
          common::equalsIgnoreCase(stem.substr(0, 3), "LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// High nibble first, then low: ':' (0x3A) appends "%3A" and '%' (0x25) appends "%25".
void AppendEncoded(std::string& text, unsigned char c) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  text += '%';
  text += Hex[c >> 4];
  text += Hex[c & 0xF];
}

// Reads RequestServiceName, so it names the right file only after the request has resolved its
// service.
std::string BackupFileOf(batch& worker) {
  return RegistryBackupFolder(worker.Context().program.InstallDir) +
         RegistryBackupFileName(worker.Request().RequestServiceName);
}

// The file, with every link and ".." resolved, is directly in the folder (which need not exist).
// A link that leads nowhere cannot be resolved and is not inside.
bool IsInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::error_code error;
  // Without its final separator, which a folder that does not exist would keep.
  const std::filesystem::path folderPath = folder.has_filename() ? folder : folder.parent_path();
  // weakly_canonical resolves the part that exists and appends the rest normalised, so a folder
  // that is not there yet can still be compared.
  const std::filesystem::path resolvedFolder = std::filesystem::weakly_canonical(folderPath, error);
  if (error)
    return false;
  const std::filesystem::path resolvedFile = std::filesystem::weakly_canonical(file, error);
  if (error || std::filesystem::is_symlink(std::filesystem::symlink_status(resolvedFile, error)))
    return false;
  // Only the file's immediate parent is compared, so a file in a subfolder of the backup folder is
  // refused as well.
  return resolvedFile.parent_path() == resolvedFolder;
}

// Runs the registry editor's export of the request's service. False, with the reason, when the
// backup file would not be in the backup folder, or the editor could not be run or did not write
// the backup file: a backup that is not there is not reported as saved.
bool ExportServiceKey(batch& worker, std::string& errorText) {
  const std::string& keyName = worker.Request().RequestServiceName;
  // The key is passed inside double quotes on the editor's command line, where a quote of its own
  // would end the argument early.
  if (keyName.find('"') != std::string::npos) {
    errorText = "a double quote in the service name cannot be passed to the registry editor";
    return false;
  }
  const std::string backupFolder = RegistryBackupFolder(worker.Context().program.InstallDir);
  const std::string backupFile = BackupFileOf(worker);
  // Checked before the editor runs, so the editor is never given a path that resolves outside the
  // folder.
  if (!IsInsideFolder(PathOf(backupFile), PathOf(backupFolder))) {
    errorText = "the backup file " + backupFile + " leads outside " + backupFolder;
    return false;
  }
  // Taken before the export: an absent file gives nothing and an earlier backup gives its stamp,
  // so an old backup the editor left unchanged is not taken for a new one.
  const std::optional<FileStamp> before = StampOf(PathOf(backupFile));
  const std::string commandLine = RegistryExportCommandLine(backupFile, keyName);
  // On failure the reason is whatever runAndWait left in errorText.
  if (!worker.Context().processes.runAndWait(RegistryEditor, commandLine, errorText))
    return false;
  const std::optional<FileStamp> after = StampOf(PathOf(backupFile));
  // Refused when the file is still absent, or present with exactly the stamp it had before.
  if (!after || after == before) {
    errorText = "the registry editor did not write " + backupFile;
    return false;
  }
  return true;
}

// Error box owned by the main window, with the service's display name and the reason.
void ShowBackupError(batch& worker, const std::string& errorText) {
  worker.ShowMessageBox(
      BoxOwner::MainWindow,
      "Unable to save reg entry!\nService name: " + worker.Request().RequestDisplayName +
          "\nWhen trying to run regedit encountered error:   \n" + errorText,
      "Error", DialogIcon::Error);
}

}  // namespace

// Ends with a separator so RegistryBackupFileName's result can be appended directly, as
// BackupFileOf does.
std::string RegistryBackupFolder(const std::string& installDir) {
  return installDir + PathSeparator + "registry entries" + PathSeparator;
}

std::string RegistryBackupFileName(const std::string& keyName) {
  std::string name;
  // Room for the key and ".reg"; each encoded character takes three bytes and grows the string
  // beyond it.
  name.reserve(keyName.size() + 4);
  for (std::size_t i = 0; i < keyName.size(); ++i) {
    const auto c = static_cast<unsigned char>(keyName[i]);
    // The device test runs only for the first character, as i == 0 short-circuits it. Examples:
    // "AUX" gives "%41UX.reg", "a/b" gives "a%2Fb.reg", "50%" gives "50%25.reg".
    if (NeedsEncoding(c) || (i == 0 && IsDeviceName(keyName)))
      AppendEncoded(name, c);
    else
      name += keyName[i];
  }
  return name + ".reg";
}

std::string RegistryImportCommandLine(const std::string& backupFile) {
  return " /s \"" + backupFile + "\"";
}

// Example: file F and key "Spooler" give  /e "F"
// "HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Spooler", with the leading blank.
std::string RegistryExportCommandLine(const std::string& backupFile, const std::string& keyName) {
  return " /e \"" + backupFile + "\" \"" + ServicesKey + keyName + "\"";
}

void BackupRegEntryRequest(batch& worker) {
  // Resolved first, since the console lines, the backup path and the export all read the request's
  // names.
  worker.ResolveSelectedService();
  worker.ConsoleProgressToMinimum();
  const RequestState& request = worker.Request();
  worker.ConsoleWrite("\nservice: " + request.RequestDisplayName);
  worker.ConsoleWrite("\noperation: backup");
  worker.ConsoleWrite("\ncalling regedit ...");
  std::string errorText;
  if (!ExportServiceKey(worker, errorText)) {
    ShowBackupError(worker, errorText);
    // Both outcomes end quietly, without the refresh that the uninstall ends with.
    worker.EndQuietly();
    return;
  }
  const std::string& installDir = worker.Context().program.InstallDir;
  worker.ShowMessageBox(BoxOwner::MainWindow,
                        "Service name: " + request.RequestDisplayName +
                            "\nReg entry saved in: " + RegistryBackupFolder(installDir) + "   ",
                        "Reg entry saved", DialogIcon::Information);
  worker.ConsoleWrite("\nentry saved in: " + BackupFileOf(worker));
  worker.ConsoleWrite("\nservice successfully backed up");
  worker.ConsoleWrite("\n");
  worker.EndQuietly();
}

void UninstallRequest(batch& worker) {
  const WorkerContext& context = worker.Context();
  RequestState& request = worker.Request();
  worker.ResolveSelectedService();
  worker.ConsoleProgressToMinimum();
  worker.ConsoleWrite("\nservice: " + request.RequestDisplayName);
  worker.ConsoleWrite("\noperation: uninstall");
  worker.ConsoleWrite("\nattempting to stop service");
  const std::string name = request.RequestServiceName;
  // A stop that fails (-1) is only reported; the uninstall still goes on to the backup and the
  // deletion.
  if (StopWithDependents(worker, name, true) == -1)
    worker.ConsoleWrite("\nservice not stopped.");

  worker.ConsoleWrite("\nbacking up...");
  context.clock.sleep(MinPollInterval);
  std::string errorText;
  // A failed export ends quietly before any deletion, so the service is never deleted without a
  // backup file seen to be written.
  if (!ExportServiceKey(worker, errorText)) {
    ShowBackupError(worker, errorText);
    worker.ConsoleWrite("\nunable to save reg entry. uninstall aborted");
    worker.ConsoleWrite("\n");
    worker.EndQuietly();
    return;
  }
  worker.ConsoleWrite("\nentry saved in: " + BackupFileOf(worker));
  worker.ConsoleWrite("\nuninstalling...");

  platform::Scm& scm = context.scm;
  // Opened with delete access only, on the request's manager connection; the handle is kept in the
  // request and closed at the end.
  request.ServiceHandle = scm.openService(request.ScmHandle, name, platform::access::Delete);
  if (request.ServiceHandle == 0)
    worker.ConsoleWrite("\nerror opening service");
  if (!scm.deleteService(request.ServiceHandle)) {
    worker.ConsoleWrite("\nerror uninstalling service");
  } else {
    // Journaled only after a deletion that succeeded, with the backup file's path as the extra.
    JournalChange(worker, ChangeKind::Uninstall, name, request.RequestDisplayName, InstalledWord,
                  UninstalledWord, BackupFileOf(worker));
    // After the deletion the request's manager connection is closed and, one poll interval later,
    // replaced by a new full-access one; ScmAvailable follows whether it opened.
    if (request.ScmHandle != 0)
      scm.closeServiceHandle(request.ScmHandle);
    context.clock.sleep(MinPollInterval);
    request.ScmHandle = scm.openSCManager(platform::access::ScManagerAll);
    request.ScmAvailable = request.ScmHandle != 0;
    if (!request.ScmAvailable) {
      worker.ShowMessageBox(BoxOwner::Application,
                            "Fatal error:\nunable to reconnect to SCManager !\nPress 'Ok' to "
                            "terminate.",
                            "Fatal error", DialogIcon::None);
      // A failed reconnection is fatal: once the box is closed, termination runs on the
      // user-interface thread.
      worker.OnUiThread([&] { context.host.TerminateApplication(); });
    } else {
      worker.ConsoleWrite("\nservice successfully uninstalled");
    }
  }
  // Closed on every path past the backup and zeroed so the request holds no stale handle.
  if (request.ServiceHandle != 0)
    scm.closeServiceHandle(request.ServiceHandle);
  request.ServiceHandle = 0;
  worker.ConsoleProgressToMaximum();
  worker.ConsoleWrite("\n");
  // Ends with a refresh whether or not the deletion worked, unlike the aborted backup above.
  worker.EndWithRefresh();
}

namespace {

// Why the backup cannot be imported, or nothing.
std::optional<std::string> ReinstallRefusal(batch& worker, const ReinstallSource& source) {
  const std::string backupFolder = RegistryBackupFolder(worker.Context().program.InstallDir);
  // Checks in order and returns the first reason: a quote that would break the quoted import
  // argument or a path outside the folder, then a missing file, then a service of that name in the
  // catalogue, compared ignoring letter case.
  if (source.backupFile.find('"') != std::string::npos ||
      !IsInsideFolder(PathOf(source.backupFile), PathOf(backupFolder)))
    return "the backup file " + source.backupFile + " is not in " + backupFolder;
  if (!StampOf(PathOf(source.backupFile)))
    return "the backup file " + source.backupFile + " does not exist";
  if (findRecordByServiceName(worker.Services(), source.serviceName, LetterCase::Ignored) >= 0)
    return "a service named " + source.serviceName + " is installed";
  return std::nullopt;
}

}  // namespace

void ReinstallRequest(batch& worker) {
  ProgramState& program = worker.Context().program;
  // Taken and cleared before any check, so a refused or failed import never leaves its source
  // behind for the next reinstall request.
  const ReinstallSource source = program.ReinstallFrom.value_or(ReinstallSource{});
  program.ReinstallFrom.reset();
  worker.ConsoleProgressToMinimum();
  worker.ConsoleWrite("\nservice: " + source.displayName);
  worker.ConsoleWrite("\noperation: reinstall");
  // A refusal goes to the console only; nothing is imported and the request still ends with
  // refresh.
  if (const std::optional<std::string> refusal = ReinstallRefusal(worker, source)) {
    worker.ConsoleWrite("\nerror: " + *refusal + "; nothing imported");
    worker.ConsoleWrite("\n");
    worker.EndWithRefresh();
    return;
  }
  worker.ConsoleWrite("\nimporting " + source.backupFile + " ...");
  std::string errorText;
  if (!worker.Context().processes.runAndWait(
          RegistryEditor, RegistryImportCommandLine(source.backupFile), errorText)) {
    worker.ConsoleWrite("\nerror: unable to import reg entry: " + errorText);
    worker.ConsoleWrite("\n");
    worker.EndWithRefresh();
    return;
  }
  // The catalogue is read again so that the lookup below sees the imported key if the manager
  // already lists it.
  worker.RefreshCatalogue();
  // A manager that reads the Services key only when the system starts (Windows) lists the service
  // after a restart.
  const bool listed =
      findRecordByServiceName(worker.Services(), source.serviceName, LetterCase::Ignored) >= 0;
  worker.ConsoleWrite(listed ? "\nservice successfully reinstalled"
                             : "\nreg entry imported: the service is back once the system has "
                               "restarted");
  // Journaled whenever the import ran, as installed or as installed after restart, with the backup
  // file as the extra.
  JournalChange(worker, ChangeKind::Reinstall, source.serviceName, source.displayName,
                UninstalledWord, listed ? InstalledWord : InstalledAfterRestartWord,
                source.backupFile);
  worker.ConsoleWrite("\n");
  worker.EndWithRefresh();
}

}  // namespace corvane
