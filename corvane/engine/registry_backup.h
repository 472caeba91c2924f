// Saving a service's registry key to a .reg file with the registry editor, alone
// (ReqBackupRegEntry) or before deleting the service (ReqUninstall).
#pragma once

#include <string>

namespace corvane {

class batch;

// InstallDir + "\registry entries\" (with the platform's separator). Part of the installation:
// the program writes into it but never creates it.
std::string RegistryBackupFolder(const std::string& installDir);

// The backup file's name for a service key: the key name and ".reg", with every character that a
// file name cannot hold written as "%" and two upper-case hexadecimal digits of its byte: control
// characters, the separators "/" and "\", < > : " | ? * and "%" itself (so that two names never
// share a file). A name whose part before the first "." (trailing blanks ignored) is a device name
// of the platform (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, any letter case) has its first
// character written so too. Every other character, letters beyond ASCII included, stays.
std::string RegistryBackupFileName(const std::string& keyName);

// The registry editor's arguments: the export switch, the backup file in double quotes and the
// service's key under HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services in double quotes.
std::string RegistryExportCommandLine(const std::string& backupFile, const std::string& keyName);

// The registry editor's arguments for a silent import of the backup file.
std::string RegistryImportCommandLine(const std::string& backupFile);

// The whole ReqBackupRegEntry request, ending quietly.
void BackupRegEntryRequest(batch& worker);

// The whole ReqUninstall request: stop with dependents, back up, delete, end with refresh. A
// backup that could not be written aborts it before the deletion.
void UninstallRequest(batch& worker);

// The whole ReqReinstall request for ProgramState::ReinstallFrom (taken and cleared): the backup
// file, which must be in the backup folder, is imported by the registry editor, and the service
// is looked up again; ends with refresh. A service of the same name that is installed already is
// left alone.
void ReinstallRequest(batch& worker);

}  // namespace corvane
