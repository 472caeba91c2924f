/*
 * Names the application and registers Tahoma font files with Qt's font database, but only where
 * they exist.
 */
#include "corvane/shell/QtApplicationSetup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>

namespace corvane {

void NameApplication() {
  QCoreApplication::setApplicationName("Corvane");
}

void LoadDesignFont() {
  for (const char* file :
       {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    // A file that is absent is skipped, so the fonts stay as they were.
    if (QFile::exists(file)) {
      QFontDatabase::addApplicationFont(file);
    }
  }
}

}  // namespace corvane
