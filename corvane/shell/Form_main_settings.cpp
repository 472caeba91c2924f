// The main window's part of the settings: what it stores into them, applies from them and
// writes at its close.
#include <QActionGroup>
#include <QHeaderView>
#include <QLayout>
#include <QSignalBlocker>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "common/atomic_file.h"
#include "common/ini_document.h"
#include "corvane/base/QtColumnLayout.h"
#include "corvane/base/QtPanes.h"
#include "corvane/base/program_state.h"
#include "corvane/catalogue/service_list.h"
#include "corvane/shell/Form_console.h"
#include "corvane/shell/Form_main.h"
#include "corvane/shell/Form_settings.h"
#include "corvane/shell/QtWindowBounds.h"
#include "corvane/snapshot/Form_script.h"

namespace corvane {

namespace {

// The snapshot window's columns.
constexpr WidthLimits SnapShotColumnLimits[] = {{100, 600}, {30, 600}, {30, 600}, {30, 600}};

}  // namespace

void TMainForm::SpeedButton8Click() {
  if (SettingsDialog == nullptr) {
    return;
  }
  // A window manager keeps a dialog in the layer of the window it stands for: over the
  // stay-on-top console while that is shown, so that the console never covers the modal dialog.
  QWidget* below = this;
  if (console_ != nullptr && console_->isVisible()) {
    below = console_;
  }
  // winId() makes both native windows exist, so windowHandle() returns a window when the transient
  // parent is set.
  SettingsDialog->winId();
  below->winId();
  SettingsDialog->windowHandle()->setTransientParent(below->windowHandle());
  SettingsDialog->exec();
}

void TMainForm::StoreWindowSettings() {
  Settings& settings = program_.settings;
  // Bounds are stored only when the window is not maximised, so the saved normal geometry keeps
  // its size; the state is recorded on its own.
  if (!isMaximized()) {
    settings.Main = BoundsOf(*this);
  }
  // Minimised is tested first, so a window that is both minimised and maximised is saved as
  // minimised.
  settings.MainState = isMinimized()   ? MainStateMinimized
                       : isMaximized() ? MainStateMaximized
                                       : MainStateNormal;
  settings.Panel4Height = details_->height();
  settings.Panel2Width = details_->PaneWidth();
  // The console and snapshot bounds are taken only when those windows exist; otherwise the values
  // already in the settings remain.
  if (console_ != nullptr) {
    settings.Console = BoundsOf(*console_);
  }
  if (recForm_ != nullptr) {
    settings.RecForm = BoundsOf(*recForm_);
  }
}

// Copies both lists' columns, the snapshot columns if that window exists, the current page, both
// pages' checked filter codes and the given console visibility into the settings. Nothing is
// written to disk here.
void TMainForm::StoreViewSettings(bool consoleVisible) {
  Settings& settings = program_.settings;
  servicePage_->StoreColumns(settings.ServListColumns);
  eventPage_->StoreColumns(settings.EventLogColumns);
  if (recForm_ != nullptr) {
    storeColumns(recForm_->SnapShot->header(), settings.SnapShotColumns);
  }
  settings.ActivePage = PageControl->currentIndex();
  settings.ServiceList = servicePage_->CheckedFilterCode();
  settings.EventList = eventPage_->CheckedFilterCode();
  settings.LastState = consoleVisible;
}

void TMainForm::ApplyColumnSettings() {
  Settings& settings = program_.settings;
  servicePage_->ApplyColumns(settings.ServListColumns);
  eventPage_->ApplyColumns(settings.EventLogColumns);
  if (recForm_ != nullptr) {
    // Snapshot widths are clamped by field index, which must be 0 to 3. Field 0 is kept within 100
    // to 600 and the others within 30 to 600, so a saved width of 10 for field 1 becomes 30.
    applyColumns(recForm_->SnapShot, settings.SnapShotColumns, [](int field, int width) {
      const WidthLimits& limits = SnapShotColumnLimits[field];
      return std::clamp(width, limits.minimum, limits.maximum);
    });
  }
}

void TMainForm::ApplyColors(const std::array<ColorCode, ColorItemCount>& colors) {
  servicePage_->ApplyColours(colors);
  groupsPage_->ApplyColours(colors);
  eventPage_->ApplyColours(colors);
  details_->ApplyColours(colors);
}

void TMainForm::ApplySnapshotWindowSettings() {
  if (recForm_ != nullptr) {
    PlaceOnScreen(*recForm_, program_.settings.RecForm);
    recForm_->ApplyOnlyDifferences->setChecked(program_.settings.ApplyOnlyDifferences);
  }
}

void TMainForm::ApplyPageSettings() {
  const Settings& settings = program_.settings;
  // A page the window does not have leaves the page as it is.
  if (settings.ActivePage >= 0 && settings.ActivePage < PageControl->count()) {
    PageControl->setCurrentIndex(settings.ActivePage);
  }
  // The saved filter codes are applied only when CustomPanel is set. Either way, the menu items
  // are then marked from the pages' current filters.
  if (settings.CustomPanel) {
    servicePage_->CheckFilterCode(settings.ServiceList);
    eventPage_->CheckFilterCode(settings.EventList);
  }
  servicePage_->MarkFilterItems(ServFilterItems);
  eventPage_->MarkFilterItems(EventFilterItems);
}

void TMainForm::ApplyWindowSettings() {
  const Settings& settings = program_.settings;
  // Both states are cleared first, so that PlaceOnScreen sets the normal geometry; the saved state
  // is added back at the end.
  setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  PlaceOnScreen(*this, settings.Main);
  // The splitters learn their new extent before the details area is sized.
  centralWidget()->layout()->activate();
  setSecondPane(Splitter1, settings.Panel4Height);
  details_->SetPaneWidth(settings.Panel2Width);
  if (settings.MainState == MainStateMinimized) {
    setWindowState(windowState() | Qt::WindowMinimized);
  } else if (settings.MainState == MainStateMaximized) {
    setWindowState(windowState() | Qt::WindowMaximized);
  }
}

// When a reset was requested, the file is deleted and nothing is written, and a failed delete is
// reported. Otherwise the window and view values are gathered into the settings and written, and
// an IniError from the write is shown in a message box.
void TMainForm::WriteSettingsAtClose(bool consoleWasVisible) {
  const std::filesystem::path file = settingsFilePath(program_.InstallDir);
  if (program_.settings.ResetRequested) {
    if (!deleteSettingsFile(file)) {
      dialogs_.messageBox("Unable to delete the settings file:\n" + common::pathText(file), "error",
                          DialogIcon::Error, DialogButtons::Ok);
    }
    return;
  }
  StoreWindowSettings();
  StoreViewSettings(consoleWasVisible);
  try {
    writeCloseSettings(file, program_.settings);
  } catch (const common::IniError& failure) {
    dialogs_.messageBox(std::string("Error writing settings file:\n") + failure.what(), "error",
                        DialogIcon::Error, DialogButtons::Ok);
  }
}

}  // namespace corvane
