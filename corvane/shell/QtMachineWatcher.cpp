/*
 * Watches a machine folder and its eventlogs subfolder, with their files, and passes each change
 * to a QtChangeNotice, which merges notices and decides whether to refresh. Every change first
 * rebuilds the watch list, so files created or replaced since the last pass are covered as well.
 */
#include "corvane/shell/QtMachineWatcher.h"

#include <QDir>
#include <QStringList>

namespace corvane {

QtMachineWatcher::QtMachineWatcher(const std::filesystem::path& folder,
                                   std::function<bool()> changedOutside,
                                   std::function<bool()> refresh, int settleMs, QObject* parent)
    : QObject(parent),
      folder_(folder),
      notice_(std::move(changedOutside), std::move(refresh), settleMs) {
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &QtMachineWatcher::Changed);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &QtMachineWatcher::Changed);
  Watch();
}

// The folders, and every file in them: a file replaced by renaming is watched anew.
void QtMachineWatcher::Watch() {
  QStringList paths;
  // A folder that does not exist is skipped; a later pass adds it once it exists and a change is
  // seen.
  for (const std::filesystem::path& path : {folder_, folder_ / "eventlogs"}) {
    const QDir folder(QString::fromStdString(path.string()));
    if (!folder.exists())
      continue;
    paths << folder.absolutePath();
    for (const QString& name : folder.entryList(QDir::Files))
      paths << folder.absoluteFilePath(name);
  }
  // Only paths not yet watched are added, so repeated passes do not register a path twice.
  const QStringList watched = watcher_.files() + watcher_.directories();
  QStringList added;
  for (const QString& path : paths)
    if (!watched.contains(path))
      added << path;
  if (!added.isEmpty())
    watcher_.addPaths(added);
}

void QtMachineWatcher::Changed() {
  // The watch list is rebuilt before the notice, so that files that appeared are watched before
  // the refresh.
  Watch();
  notice_.Noticed();
}

}  // namespace corvane
