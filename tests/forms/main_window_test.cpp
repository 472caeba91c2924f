/*
 * Drives the main window from a fixture catalogue of seven entries and checks what the list,
 * status bar, filters, sorting, refreshes, close prompts and drawing show. Most tests first call
 * ShowAndWaitForFirstRequest so the asynchronous first refresh has filled the list. Later requests
 * go through LaunchRequest or FillViews, and WaitForCompletion waits for them. The fixture's
 * request flags (Busy, WorkerIdle, Closing), scripted dialog answers and controllable clock let
 * each test see the worker, the questions asked and the time. Edits to program.catalogue or
 * program.FullRefresh only reach the views once FillViews runs.
 */
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>

#include "corvane/catalogue/catalogue_lookups.h"
#include "forms_fixture.h"

namespace corvane::testing {
namespace {

using NameList = std::vector<std::string>;

// Before the window shows, the first request is already pending and the page control is locked.
// After it, four of the seven entries are listed under the default filter, and the first row,
// Alerter, is selected with its details filled.
TEST_F(FormsTest, TheFirstRequestFillsTheList) {
  EXPECT_FALSE(form->PageControl->isEnabled());
  EXPECT_TRUE(request.Busy);
  ShowAndWaitForFirstRequest();

  EXPECT_EQ(Names(), (NameList{"Alerter", "Browser", "Fs_Rec", "Spooler"}));
  EXPECT_EQ(Controls(*form).ListCount->text(), "4");
  EXPECT_EQ(Controls(*form).ServNo->text(), "7");
  EXPECT_TRUE(form->PageControl->isEnabled());
  EXPECT_FALSE(Controls(*form).RefreshMsg->isVisible());
  EXPECT_TRUE(Controls(*form).Panel->isVisible());
  EXPECT_FALSE(Controls(*form).EventPanel->isVisible());
  EXPECT_EQ(form->StatusBar->panelText(0), "Windows XP ver: 5.1.2600");
  EXPECT_EQ(form->StatusBar->panelText(1).trimmed(), "");
  EXPECT_EQ(form->SelectedServiceName(), "Alerter");
  // The Executable box mirrors column 5 of the selected row, which is row 0 here.
  EXPECT_EQ(Controls(*form).Executable->text(), form->ServListModel().row(0).texts[5].c_str());
  EXPECT_TRUE(Controls(*form).Description->toPlainText().contains("What Alerter does."));
  EXPECT_TRUE(dialogs.asked.empty());
  // A refresh does not open the console.
  EXPECT_FALSE(console->isVisible());

  const QtServiceListModel& model = form->ServListModel();
  // Column 6 carries the Desktop Interactive flag, and row 3 (Spooler) shows yes, aligned right.
  EXPECT_EQ(model.headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), "Desktop Interactive");
  EXPECT_TRUE(model.data(model.index(3, 6), Qt::TextAlignmentRole).value<Qt::Alignment>() &
              Qt::AlignRight);
  EXPECT_EQ(model.data(model.index(3, 6), Qt::DisplayRole).toString(), "yes");
  // Columns 0 and 5 start at the default width of 300 when no settings were read.
  EXPECT_EQ(Controls(*form).ServList->header()->sectionSize(0), 300);
  EXPECT_EQ(Controls(*form).ServList->header()->sectionSize(5), 300);
}

// Each filter is triggered from the event-log page, so the test also proves that a filter returns
// the window to page 0. ServNo keeps the catalogue total of 7 while ListCount follows the filter.
TEST_F(FormsTest, FilterMenuItemsSwitchPageAndRefillFully) {
  ShowAndWaitForFirstRequest();
  struct Case {
    int item;
    NameList names;
  };
  // Item 3 lists all seven entries, ordered by display name, which is why Cdrom (CD-ROM Driver)
  // comes before Browser (Computer Browser).
  const Case cases[] = {
      {2, {"Beep", "Cdrom"}},  // kernel drivers, by display name: Beep, CD-ROM Driver
      {1, {"Fastfat"}},
      {3, {"Alerter", "Beep", "Cdrom", "Browser", "Fastfat", "Fs_Rec", "Spooler"}},
      {0, {"Alerter", "Browser", "Fs_Rec", "Spooler"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* item = form->ServFilterItems[static_cast<std::size_t>(c.item)];
    // Item i answers to Ctrl+(i+1), so item 2 is Ctrl+3.
    EXPECT_EQ(item->shortcut(), QKeySequence(QString("Ctrl+%1").arg(c.item + 1)));
    form->PageControl->setCurrentIndex(2);
    WaitForCompletion();  // the page's first look loads the event logs
    item->trigger();
    WaitForCompletion();
    EXPECT_EQ(form->PageControl->currentIndex(), 0);
    EXPECT_EQ(Names(), c.names);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(Controls(*form).ServFilterButtons[static_cast<std::size_t>(c.item)]->isChecked());
    EXPECT_EQ(Controls(*form).ListCount->text().toInt(), static_cast<int>(c.names.size()));
    EXPECT_EQ(Controls(*form).ServNo->text(), "7");
  }
}

// The last three toolbar entries are SpeedButtons[6], a separator and the Settings button, in that
// order.
TEST_F(FormsTest, TheSettingsSpeedButtonEndsTheToolBarBehindADivider) {
  ShowAndWaitForFirstRequest();
  ASSERT_NE(form->SpeedButton8, nullptr);
  EXPECT_EQ(form->SpeedButton8->text(), "Settings");
  EXPECT_EQ(form->SpeedButton8->toolTip(), "Show settings window");
  EXPECT_TRUE(form->SpeedButton8->isEnabled());
  const QList<QAction*> items = form->ToolBar->actions();
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(form->ToolBar->widgetForAction(items.back()), form->SpeedButton8);
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_EQ(form->ToolBar->widgetForAction(items[items.size() - 3]), form->SpeedButtons[6]);
}

// Shortcuts reach the window only while it is active, so the test waits for activation before
// sending Ctrl+3 to the list. That key selects filter item 2, the two kernel drivers.
TEST_F(FormsTest, ShortcutKeysReachTheFilterItems) {
  ShowAndWaitForFirstRequest();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(Controls(*form).ServList, Qt::Key_3, Qt::ControlModifier);
  WaitForCompletion();
  EXPECT_EQ(Names(), (NameList{"Beep", "Cdrom"}));
  EXPECT_TRUE(form->ServFilterItems[2]->isChecked());
}

TEST_F(FormsTest, HeaderClicksSortWithEachColumnsOwnDirection) {
  ShowAndWaitForFirstRequest();
  QHeaderView* header = Controls(*form).ServList->header();
  // Clicks 10 pixels into the column's section, halfway down the header.
  const auto click = [&](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
  };
  // States: Alerter stopped, Browser, Fs_Rec and Spooler running.
  click(3);
  EXPECT_EQ(Names(), (NameList{"Browser", "Fs_Rec", "Spooler", "Alerter"}));
  // A second click on the same column reverses the order, putting the stopped Alerter first.
  click(3);
  EXPECT_EQ(Names(), (NameList{"Alerter", "Browser", "Fs_Rec", "Spooler"}));
  // Name (column 1) sorts alphabetically and becomes the stored sort column.
  click(1);
  EXPECT_EQ(Names(), (NameList{"Alerter", "Browser", "Fs_Rec", "Spooler"}));
  EXPECT_EQ(program.ServSortColumn, 1);
  click(3);  // Status keeps its descending direction
  EXPECT_EQ(Names(), (NameList{"Alerter", "Browser", "Fs_Rec", "Spooler"}));
  EXPECT_EQ(program.ServSortColumn, 3);
  // Returning to Status reuses the direction its second click left: the list reports it as not
  // ascending and the header shows it as descending.
  EXPECT_FALSE(form->ServListModel().list().ascending(3));
  EXPECT_EQ(header->sortIndicatorSection(), 3);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(FormsTest, ColumnDragRecordsEveryPosition) {
  ShowAndWaitForFirstRequest();
  // Moving logical column 6 to visual place 0 shifts columns 0 to 5 one place right. The array is
  // indexed by logical column, so it reads 1 to 6 and then 0.
  Controls(*form).ServList->header()->moveSection(6, 0);
  EXPECT_EQ(form->ServColumnPositions(), (std::array<int, 7>{1, 2, 3, 4, 5, 6, 0}));
}

// With FullRefresh false, FillViews only adds rows: AppMgmt appears, Alerter stays even though it
// left the catalogue, and Browser keeps its old text because only the case changed. A full fill
// then drops Alerter, shows the new case and moves the selection to the first row.
TEST_F(FormsTest, QuickFillAddsNewServicesAndKeepsRemovedOnesUntilAFullFill) {
  ShowAndWaitForFirstRequest();
  Controls(*form).ServList->setCurrentIndex(form->ServListModel().index(3, 0));  // Spooler
  Catalogue& catalogue = program.catalogue;
  // Alerter leaves, a new service arrives, Browser's display name changes case only.
  ServiceRecord added = catalogue.ServiceTable[0];
  added.ServiceName = "AppMgmt";
  added.DisplayName = "Application Management";
  std::size_t alerter = 0;
  for (std::size_t i = 0; i < catalogue.ServiceCount; ++i) {
    if (catalogue.ServiceTable[i].ServiceName == "Alerter") {
      alerter = i;
    }
    if (catalogue.ServiceTable[i].ServiceName == "Browser") {
      catalogue.ServiceTable[i].DisplayName = "COMPUTER BROWSER";
    }
  }
  catalogue.ServiceTable[alerter] = added;
  // Re-indexed after the table edits, before FillViews reads the catalogue.
  IndexCatalogue(catalogue);

  program.FullRefresh = false;
  form->FillViews();
  EXPECT_EQ(Names(), (NameList{"Alerter", "AppMgmt", "Browser", "Fs_Rec", "Spooler"}));
  EXPECT_EQ(form->ServListModel().row(2).texts[0], "Computer Browser");
  EXPECT_EQ(Controls(*form).ListCount->text(), "5");
  EXPECT_EQ(form->SelectedServiceName(), "Spooler");  // the selection follows the re-sort

  program.FullRefresh = true;
  form->FillViews();
  EXPECT_EQ(Names(), (NameList{"AppMgmt", "Browser", "Fs_Rec", "Spooler"}));
  EXPECT_EQ(form->ServListModel().row(1).texts[0], "COMPUTER BROWSER");
  EXPECT_EQ(form->SelectedServiceName(), "AppMgmt");
}

// With no entries the list shows a single error row, which ListCount counts as 1 while ServNo
// reports 0.
TEST_F(FormsTest, AnEmptyCatalogueShowsTheErrorRow) {
  ShowAndWaitForFirstRequest();
  program.catalogue.ServiceCount = 0;
  program.FullRefresh = true;
  form->FillViews();
  EXPECT_EQ(form->ServListModel().rowCount(), 1);
  EXPECT_EQ(form->ServListModel().data(form->ServListModel().index(0, 0), Qt::DisplayRole),
            " - error retrieving service list - ");
  EXPECT_EQ(Controls(*form).ListCount->text(), "1");
  EXPECT_EQ(Controls(*form).ServNo->text(), "0");
}

// LaunchRequest returns true only when the worker was idle, so a second launch of either kind
// during the run returns false, and no dialog is shown.
TEST_F(FormsTest, ARequestWhileOneRunsIsDropped) {
  ShowAndWaitForFirstRequest();
  program.FullRefresh = true;
  program.RefreshAllViews = true;
  ASSERT_TRUE(form->LaunchRequest(ReqRefreshAll, {program.FullRefresh, program.RefreshAllViews}));
  ASSERT_FALSE(request.WorkerIdle);
  EXPECT_FALSE(form->LaunchRequest(ReqRefresh, {program.FullRefresh, program.RefreshAllViews}));
  EXPECT_FALSE(form->LaunchRequest(ReqRefreshAll, {program.FullRefresh, program.RefreshAllViews}));
  // The commands of the launcher are disabled while it runs.
  EXPECT_FALSE(form->mRefresh->isEnabled());
  EXPECT_FALSE(form->Refresh->isEnabled());
  WaitForCompletion();
  EXPECT_TRUE(form->mRefresh->isEnabled());
  EXPECT_TRUE(dialogs.asked.empty());
}

// Answering No to the close question makes close() return false, keeps the window and lets the
// refresh finish. The later close, with the worker idle, asks nothing, so the count of questions
// stays at 1.
TEST_F(FormsTest, CloseWhileARequestRunsAsksAndNoKeepsEverythingRunning) {
  ShowAndWaitForFirstRequest();
  dialogs.answers.push_back(DialogResult::No);
  program.FullRefresh = true;
  program.RefreshAllViews = true;
  ASSERT_TRUE(form->LaunchRequest(ReqRefreshAll, {program.FullRefresh, program.RefreshAllViews}));
  ASSERT_FALSE(request.WorkerIdle);
  EXPECT_FALSE(form->close());
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text, "Terminate current operation and exit ?");
  EXPECT_EQ(dialogs.asked[0].icon, DialogIcon::Warning);
  EXPECT_EQ(dialogs.asked[0].buttons, DialogButtons::YesNo);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(request.Closing);
  WaitForCompletion();
  EXPECT_EQ(Names(), (NameList{"Alerter", "Browser", "Fs_Rec", "Spooler"}));

  // With nothing running the close needs no question.
  EXPECT_TRUE(form->close());
  EXPECT_EQ(dialogs.asked.size(), 1u);
  EXPECT_TRUE(request.Closing);
  EXPECT_FALSE(form->isVisible());
}

// Answering Yes lets close() succeed in the middle of a request, sets Closing and hides both the
// window and the console.
TEST_F(FormsTest, CloseWhileARequestRunsAndYesStopsTheWorker) {
  ShowAndWaitForFirstRequest();
  dialogs.answers.push_back(DialogResult::Yes);
  program.FullRefresh = true;
  program.RefreshAllViews = true;
  ASSERT_TRUE(form->LaunchRequest(ReqRefreshAll, {program.FullRefresh, program.RefreshAllViews}));
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(request.Closing);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(console->isVisible());
}

// DrawStatusProgress(0) draws only a frame and blanks panel 1 with ten spaces. A value below 99
// fills the bar in proportion, and 99 wipes the panel back to the button face.
TEST_F(FormsTest, DrawStatusProgressDrawsTheBarBelow99AndWipesItAt99) {
  form->show();
  WaitForCompletion();
  QtStatusBar& bar = *form->StatusBar;
  // A point 40 pixels right of panel 0's width, which lies inside the bar drawn at 98.9.
  const QPoint inBar(QtStatusBar::PanelWidths[0] + 40, bar.height() / 2);
  const QColor cream(255, 251, 240);

  form->DrawStatusProgress(0);
  EXPECT_EQ(bar.progress(), QtStatusBar::Progress::Frame);
  EXPECT_EQ(bar.panelText(1), QString(10, ' '));

  form->DrawStatusProgress(98.9);
  EXPECT_EQ(bar.progress(), QtStatusBar::Progress::Bar);
  // Left 205, right 205 + trunc(93 * 0.989) = 296 (exclusive), top 5, bottom H - 4.
  EXPECT_EQ(bar.barRect(), QRect(QPoint(205, 5), QPoint(295, bar.height() - 5)));
  QImage picture = bar.grab().toImage();
  EXPECT_EQ(QColor(picture.pixel(inBar)), cream);
  EXPECT_EQ(QColor(picture.pixel(QtStatusBar::PanelWidths[0] + 4, 8)), QColor(Qt::black));

  form->DrawStatusProgress(99);
  EXPECT_EQ(bar.progress(), QtStatusBar::Progress::Wiped);
  picture = bar.grab().toImage();
  const QColor face = bar.palette().color(QPalette::Button);
  EXPECT_EQ(QColor(picture.pixel(inBar)), face);
  EXPECT_EQ(QColor(picture.pixel(QtStatusBar::PanelWidths[0] + 4, 8)), face);
}

// The clock starts at 09:05:03.070, shown as .0 because the tenth is truncated. Adding 60930 ms
// reaches 09:06:04.000, and 999 ms more gives 09:06:04.999, shown as .9 rather than rounded up to
// the next second.
TEST_F(FormsTest, TheClockShowsTenthsOfASecond) {
  clock.advance(((9 * 60 + 5) * 60 + 3) * 1000 + 70);
  form->TenthSecTickTimer();
  EXPECT_EQ(form->StatusBar->panelText(2), "09:05:03.0");
  clock.advance(930 + 60 * 1000);
  form->TenthSecTickTimer();
  EXPECT_EQ(form->StatusBar->panelText(2), "09:06:04.0");
  clock.advance(999);
  form->TenthSecTickTimer();
  EXPECT_EQ(form->StatusBar->panelText(2), "09:06:04.9");
}

// The event-log page shows its menu and the event panel and disables SpeedDependencies. Leaving
// the page hides that menu again.
TEST_F(FormsTest, EventLogPageShowsItsMenuAndDisablesTheTreeButtons) {
  ShowAndWaitForFirstRequest();
  form->PageControl->setCurrentIndex(2);
  EXPECT_TRUE(form->EventLogMenu->menuAction()->isVisible());
  EXPECT_TRUE(Controls(*form).EventPanel->isVisible());
  EXPECT_FALSE(Controls(*form).Panel->isVisible());
  EXPECT_FALSE(Controls(*form).SpeedDependencies->isEnabled());
  // The page's first look loads the logs; the page change waits for that request.
  form->PageControl->setCurrentIndex(0);
  WaitForCompletion();
  EXPECT_FALSE(form->EventLogMenu->menuAction()->isVisible());
  EXPECT_TRUE(Controls(*form).Panel->isVisible());
}

// emCopyClick copies the whole description when nothing is selected, and otherwise only the
// selection, here the first four characters.
TEST_F(FormsTest, CopyTakesTheSelectionOrTheWholeDescription) {
  ShowAndWaitForFirstRequest();
  Controls(*form).Description->setFocus();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->emCopyClick();
  EXPECT_EQ(QApplication::clipboard()->text(), Controls(*form).Description->toPlainText());
  QTextCursor cursor = Controls(*form).Description->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  Controls(*form).Description->setTextCursor(cursor);
  form->emCopyClick();
  EXPECT_EQ(QApplication::clipboard()->text(), "Desc");
}

// Every image must draw at least one pixel with non-zero alpha, and images in the same group must
// differ. This keeps states, start types, tools, event kinds and tree rows apart at 16 pixels.
TEST_F(FormsTest, ImagesTellTheStatesApart) {
  const auto picture = [](int index) { return QtImageList::drawBase(index, 16); };
  const auto drawn = [](const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) > 0) {
          return true;
        }
      }
    }
    return false;
  };
  const std::vector<std::vector<int>> groups = {
      {image::StateStopped, image::StateRunning, image::StatePaused, image::StateOther},
      {image::StartOther, image::StartAutomatic, image::StartDisabled, image::StartManual},
      {image::ToolStart, image::ToolRestart, image::ToolPause, image::ToolStop},
      {image::AuditFailure, image::EventError, image::EventInformation, image::EventWarning,
       image::AuditSuccess},
      {image::Group, image::Service, image::NothingToShow, image::GroupOutsideOrder,
       image::ServiceNotInstalled, image::EmptyGroup, image::TreeDriver, image::RowService,
       image::InvalidSnapshotEntry},
      {image::RowService, image::RowDriver},
  };
  for (const std::vector<int>& group : groups) {
    for (std::size_t a = 0; a < group.size(); ++a) {
      EXPECT_TRUE(drawn(picture(group[a]))) << group[a];
      for (std::size_t b = a + 1; b < group.size(); ++b) {
        // Service and RowService are the one pair allowed to look alike.
        if (!(group[a] == image::Service && group[b] == image::RowService)) {
          EXPECT_NE(picture(group[a]), picture(group[b])) << group[a] << " " << group[b];
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvane::testing
