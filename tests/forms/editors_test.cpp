/*
 * Tests the service properties dialog and the additional-description editor that the main window
 * opens. Each test starts with every extra-description file holding only "[iniend]", except file
 * index 3, which gets XpDescriptions. File 3 is the running system's file because OsKind is XP,
 * and the editors are created only after the files are loaded. WhileModal drives each modal
 * dialog. A zero timer queued before the modal call fires inside the dialog's own event loop,
 * inspects the dialog and closes it. Afterwards the tests check the files on disk and the program
 * state the dialogs left behind.
 */
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "corvane/catalogue/extra_descriptions_file.h"
#include "corvane/editors/Form_edit.h"
#include "corvane/editors/Form_servedit.h"
#include "forms_fixture.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

// INI-like text with CRLF line ends. The spooler section has a lower-case header and three empty
// lines before its text. The tests show these come back as "Spools.\n\nSecond paragraph.\n", with
// the leading empty lines dropped and the inner one kept.
const char* const XpDescriptions =
    "[print spooler]\r\n\r\n\r\nSpools.\r\n\r\nSecond paragraph.\r\n\r\n[Alerter]\r\nAlerts."
    "\r\n\r\n[iniend]\r\n";

class EditorsTest : public FormsTest {
 protected:
  // The order matters: FillExtraDescFiles supplies the paths that are written, file 3 is
  // overwritten after the blank ones, loading runs only once every file exists, and CreateEditors
  // comes last.
  EditorsTest() {
    FillExtraDescFiles(program);
    program.OsKind = OsKindWindowsXP;
    fs::create_directories(folder / "descriptions");
    for (const std::string& file : program.ExtraDescFiles) {
      TempFolder::writeFile(file, "[iniend]\r\n");
    }
    TempFolder::writeFile(program.ExtraDescFiles[3], XpDescriptions);
    LoadExtraDescriptions(program);
    form->CreateEditors();
  }

  // Runs `open`, which shows `dialog` modally; `whileOpen` looks at it and closes it. False when
  // the dialog never showed.
  bool WhileModal(QDialog* dialog, const std::function<void()>& open,
                  const std::function<void()>& whileOpen) {
    // The timer fires only when an event loop runs, normally inside the modal exec that open()
    // starts. If open() shows nothing, the dialog is not visible when the timer fires, whileOpen
    // is skipped, and the function returns false.
    bool shown = false;
    QTimer::singleShot(0, dialog, [&] {
      shown = dialog->isVisible();
      if (shown) {
        whileOpen();
      }
    });
    open();
    // The lambda captures `shown` by reference. Processing events here makes a timer that open()
    // never reached fire now, before `shown` goes out of scope.
    QCoreApplication::processEvents();
    return shown;
  }

  // The whole text of extra-description file k as it is on disk.
  std::string Contents(std::size_t k) const {
    return TempFolder::readFile(fs::path(program.ExtraDescFiles[k]));
  }
};

// Opens properties from the pop-up menu for Spooler (type 0x110, automatic, running) and checks
// how each control is filled and enabled.
TEST_F(EditorsTest, PropertiesShowTheSelectedServiceAndEscapeCloses) {
  ShowAndWaitForFirstRequest();
  SelectServiceRow(*form, "Spooler");
  TServEdit* dialog = form->ServEdit;
  ASSERT_TRUE(form->PopupItems[PopupProperties]->isEnabled());
  const bool shown = WhileModal(
      dialog, [&] { form->PopupItems[PopupProperties]->trigger(); },
      [&] {
        EXPECT_EQ(dialog->windowTitle(), "Print Spooler");
        EXPECT_EQ(dialog->size(), QSize(642, 461));
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(dialog->ServName->text(), "Spooler");
        EXPECT_TRUE(dialog->ServName->font().bold());
        EXPECT_EQ(dialog->DispName->text(), "Print Spooler");
        EXPECT_EQ(dialog->ServType->currentText(), "win32 own process");
        EXPECT_FALSE(dialog->ServType->isEnabled());
        EXPECT_TRUE(dialog->Cdi->isChecked());
        EXPECT_TRUE(dialog->Cdi->isEnabled());
        EXPECT_EQ(dialog->StartType->currentText(), "automatic");
        EXPECT_EQ(dialog->CurrentStatus->currentText(), "running");
        EXPECT_EQ(dialog->ErrorCtrl->currentText(), "error_normal\t");
        EXPECT_TRUE(dialog->ErrorCtrl->isEnabled());
        EXPECT_FALSE(dialog->BSave->isEnabled());
        EXPECT_TRUE(dialog->AccountLocal->isChecked());
        EXPECT_FALSE(dialog->ServAccount->isEnabled());
        EXPECT_FALSE(dialog->ServPass2->isEnabled());
        EXPECT_FALSE(dialog->ComboBox4->isEnabled());
        EXPECT_EQ(dialog->ComboBox4->itemText(3), "RESTART THE COMPUTER");
        // Typed changes are dropped.
        dialog->DispName->setText("Typed over");
        QTest::keyClick(dialog->DispName, Qt::Key_Escape);
      });
  EXPECT_TRUE(shown);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Linear search of the catalogue table by service name. If names repeat, the last match wins.
  const ServiceRecord* record = nullptr;
  for (std::size_t i = 0; i < program.catalogue.ServiceCount; ++i) {
    if (program.catalogue.ServiceTable[i].ServiceName == "Spooler") {
      record = &program.catalogue.ServiceTable[i];
    }
  }
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->DisplayName, "Print Spooler");
  EXPECT_EQ(Controls(*form).ServList->currentIndex().data().toString(), "Print Spooler");
}

TEST_F(EditorsTest, DoubleClickAndEnterOpenPropertiesOfDriversAndOddTypes) {
  ShowAndWaitForFirstRequest();
  // Shows every kind of service so that the driver rows below exist for SelectServiceRow.
  form->mAllClick();
  WaitForCompletion();
  struct Case {
    const char* name;
    const char* type;
    bool cdiEnabled;
    bool enterKey;
  };
  // The three drivers cover the kernel, file system and raw type 8 cases. Type 8 is shown as the
  // plain number "8", and only that case leaves Cdi enabled. The Fastfat case opens with Enter and
  // the others with a double-click.
  const Case cases[] = {
      {"Cdrom", "kernel driver", false, false},
      {"Fastfat", "file system driver", false, true},
      {"Fs_Rec", "8", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectServiceRow(*form, c.name);
    const bool shown = WhileModal(
        form->ServEdit,
        [&] {
          if (c.enterKey) {
            QTest::keyClick(Controls(*form).ServList, Qt::Key_Return);
          } else {
            form->ServListDblClick();
          }
        },
        [&] {
          EXPECT_EQ(form->ServEdit->ServName->text(), c.name);
          EXPECT_EQ(form->ServEdit->ServType->currentText(), c.type);
          EXPECT_EQ(form->ServEdit->Cdi->isEnabled(), c.cdiEnabled);
          EXPECT_FALSE(form->ServEdit->Cdi->isChecked());
          form->ServEdit->BCancel->click();
        });
    EXPECT_TRUE(shown);
  }
}

TEST_F(EditorsTest, AnUnknownStateAddsOneItemAtEveryOpening) {
  ShowAndWaitForFirstRequest();
  Catalogue& catalogue = program.catalogue;
  ServiceRecord* alerter = nullptr;
  for (std::size_t i = 0; i < catalogue.ServiceCount; ++i) {
    if (catalogue.ServiceTable[i].ServiceName == "Alerter") {
      alerter = &catalogue.ServiceTable[i];
    }
  }
  ASSERT_NE(alerter, nullptr);
  // State 0 is not one of the combo's seven states. Each FormShow adds one item for it, so two
  // openings give 7 + 2 items. FormShow returns false for a name the catalogue lacks.
  alerter->State = 0;
  TServEdit* dialog = form->ServEdit;
  EXPECT_TRUE(dialog->FormShow("Alerter", QIcon(), "Alerter"));
  EXPECT_TRUE(dialog->FormShow("Alerter", QIcon(), "Alerter"));
  EXPECT_EQ(dialog->CurrentStatus->currentText(), "exception: 0");
  EXPECT_EQ(dialog->CurrentStatus->count(), 7 + 2);
  EXPECT_FALSE(dialog->FormShow("Gone", QIcon(), "Gone"));
}

TEST_F(EditorsTest, PropertiesDoNotOpenForAServiceTheCatalogueNoLongerHas) {
  ShowAndWaitForFirstRequest();
  SelectServiceRow(*form, "Browser");
  // Renames only the catalogue entry, so the list still shows Browser's row. PropertiesClick then
  // finds no matching record and shows nothing.
  for (std::size_t i = 0; i < program.catalogue.ServiceCount; ++i) {
    if (program.catalogue.ServiceTable[i].ServiceName == "Browser") {
      program.catalogue.ServiceTable[i].ServiceName = "Renamed";
    }
  }
  const bool shown = WhileModal(
      form->ServEdit, [&] { form->PropertiesClick(); }, [&] { form->ServEdit->close(); });
  EXPECT_FALSE(shown);
}

TEST_F(EditorsTest, EditOpensTheSectionAndSaveWritesTheRunningSystemsFile) {
  ShowAndWaitForFirstRequest();
  SelectServiceRow(*form, "Spooler");
  // The main window is made active and its Description given focus before emEdit triggers. This is
  // the state in which Edit applies to the selected service.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  Controls(*form).Description->setFocus();
  TFormEdit* editor = form->FormEdit;
  const bool shown = WhileModal(
      editor, [&] { form->emEdit->trigger(); },
      [&] {
        EXPECT_EQ(editor->windowTitle(), "Edit Additional Description");
        EXPECT_EQ(editor->Description->toPlainText(), "Spools.\n\nSecond paragraph.\n");
        EXPECT_EQ(editor->CIni->currentText(), "extradescXP.ini");
        EXPECT_TRUE(editor->CIni->isEnabled());
        EXPECT_FALSE(editor->SaveAll->isChecked());
        editor->Description->setPlainText("Spools print jobs.\nNote: new.");
        editor->Save->click();
      });
  EXPECT_TRUE(shown);
  EXPECT_FALSE(editor->isVisible());
  // Only file 3 changes. The section is written with CRLF and one empty line before the next
  // header, and the old leading empty lines are gone. File 0 keeps its lone "[iniend]".
  EXPECT_EQ(Contents(3),
            "[print spooler]\r\nSpools print jobs.\r\nNote: new.\r\n\r\n[Alerter]\r\nAlerts.\r\n"
            "\r\n[iniend]\r\n");
  EXPECT_EQ(Contents(0), "[iniend]\r\n");
  EXPECT_EQ(program.ExtraDescriptions.Lines.at(2), "Note: new.");
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(EditorsTest, SaveInAllWritesEveryFileAndEscapeSavesNothing) {
  ShowAndWaitForFirstRequest();
  SelectServiceRow(*form, "Browser");
  TFormEdit* editor = form->FormEdit;
  // Browser has no section yet, so the editor opens empty. Escape drops the typed text, and file 3
  // stays exactly XpDescriptions.
  bool shown = WhileModal(
      editor, [&] { editor->Execute("Computer Browser"); },
      [&] {
        EXPECT_EQ(editor->Description->toPlainText(), "");
        editor->Description->setPlainText("Typed, then dropped.");
        QTest::keyClick(editor->Description, Qt::Key_Escape);
      });
  EXPECT_TRUE(shown);
  EXPECT_EQ(Contents(3), XpDescriptions);

  shown = WhileModal(
      editor, [&] { editor->Execute("Computer Browser"); },
      [&] {
        // Picking file 0 and then Save in all disables the file box. The save writes the Browser
        // section into all four files. In the three blank files it becomes the only section. In
        // file 3 it is added after Alerter, before "[iniend]".
        editor->CIni->setCurrentIndex(0);
        editor->SaveAll->click();
        EXPECT_FALSE(editor->CIni->isEnabled());
        editor->Description->setPlainText("Browses.");
        editor->Save->click();
      });
  EXPECT_TRUE(shown);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(Contents(k), "[Computer Browser]\r\nBrowses.\r\n\r\n[iniend]\r\n");
  }
  EXPECT_NE(Contents(3).find("[Alerter]\r\nAlerts.\r\n\r\n[Computer Browser]\r\nBrowses.\r\n\r\n"
                             "[iniend]"),
            std::string::npos);
  EXPECT_GE(program.ExtraDescriptions.indexOf("[computer browser]"), 0);

  // "Save in all" keeps its state; the file box returns to the running system's file.
  shown = WhileModal(
      editor, [&] { editor->Execute("Computer Browser"); },
      [&] {
        EXPECT_TRUE(editor->SaveAll->isChecked());
        EXPECT_FALSE(editor->CIni->isEnabled());
        EXPECT_EQ(editor->CIni->currentIndex(), 3);
        editor->reject();
      });
  EXPECT_TRUE(shown);
}

// The typed text contains a header line of another service. Save shows one "error" dialog, keeps
// the editor open with the text untouched, and leaves file 3 unchanged.
TEST_F(EditorsTest, ATextThatCannotBeSavedKeepsTheEditorOpen) {
  ShowAndWaitForFirstRequest();
  TFormEdit* editor = form->FormEdit;
  bool stillOpen = false;
  const bool shown = WhileModal(
      editor, [&] { editor->Execute("Alerter"); },
      [&] {
        editor->Description->setPlainText("Mine.\n[Print Spooler]\nTaken over.");
        editor->Save->click();
        stillOpen = editor->isVisible();
        EXPECT_EQ(editor->Description->toPlainText(), "Mine.\n[Print Spooler]\nTaken over.");
        editor->reject();
      });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].caption, "error");
  EXPECT_EQ(Contents(3), XpDescriptions);
}

TEST_F(EditorsTest, TheEditorsTextHasTheEditMenuWithCutAndPaste) {
  ShowAndWaitForFirstRequest();
  TFormEdit* editor = form->FormEdit;
  const bool shown = WhileModal(
      editor, [&] { editor->Execute("Alerter"); },
      [&] {
        EXPECT_EQ(editor->Description->toPlainText(), "Alerts.\n");
        // A right-button mouse-up on the text pops up the main window's EditMenu, showing Cut and
        // Paste but not Edit.
        editor->DescriptionMouseUp(Qt::RightButton, editor->mapToGlobal(QPoint(20, 20)));
        EXPECT_TRUE(form->EditMenu->isVisible());
        EXPECT_TRUE(form->emCut->isVisible());
        EXPECT_TRUE(form->emPaste->isVisible());
        EXPECT_FALSE(form->emEdit->isVisible());
        form->EditMenu->hide();

        // The menu is hidden and the editor is made active and focused before the clipboard
        // commands are called on the form.
        QCoreApplication::processEvents();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editor; }));
        editor->Description->setFocus();
        QTextCursor cursor = editor->Description->textCursor();
        // Selects characters 0 to 6, "Alerts". Cut leaves ".\n" and Paste puts the selection back
        // at the cursor. With no selection left after the paste, Copy puts the whole text on the
        // clipboard.
        cursor.setPosition(0);
        cursor.setPosition(6, QTextCursor::KeepAnchor);
        editor->Description->setTextCursor(cursor);
        form->emCutClick();
        EXPECT_EQ(QApplication::clipboard()->text(), "Alerts");
        EXPECT_EQ(editor->Description->toPlainText(), ".\n");
        form->emPasteClick();
        EXPECT_EQ(editor->Description->toPlainText(), "Alerts.\n");
        form->emCopyClick();
        EXPECT_EQ(QApplication::clipboard()->text(), "Alerts.\n");
        editor->reject();
      });
  EXPECT_TRUE(shown);
}

TEST_F(EditorsTest, TheEditMenusKeysWorkWithoutTheMenu) {
  ShowAndWaitForFirstRequest();
  SelectServiceRow(*form, "Spooler");
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  Controls(*form).Description->setFocus();

  // With the menu never shown, Ctrl+C on the main Description copies all of its text, and Ctrl+E
  // opens the editor on the selected service's section.
  QApplication::clipboard()->clear();
  QTest::keyClick(Controls(*form).Description, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), Controls(*form).Description->toPlainText());

  TFormEdit* editor = form->FormEdit;
  const bool shown = WhileModal(
      editor, [&] { QTest::keyClick(Controls(*form).Description, Qt::Key_E, Qt::ControlModifier); },
      [&] {
        EXPECT_EQ(editor->Description->toPlainText(), "Spools.\n\nSecond paragraph.\n");
        editor->reject();
      });
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace corvane::testing
