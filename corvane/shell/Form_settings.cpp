/*
 * Builds the modal settings dialog with three tabbed pages, and moves values between its controls,
 * the shared program settings, the main window and the console. ReadSettings runs once: it stores
 * the main window's current state, reads the file into the settings and applies them to the main
 * window, the console and the dialog's boxes. FormShow refreshes the controls each time the dialog
 * appears. Save copies the boxes into the settings, applies them and writes the file; Cancel puts
 * back the console font's family; Defaults marks the settings for reset and closes the main
 * window. The console font itself lives in the console's display document and is read back from
 * there.
 */
#include "corvane/shell/Form_settings.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include "common/ini_document.h"
#include "corvane/base/QtColors.h"
#include "corvane/base/program_state.h"
#include "corvane/shell/Form_console.h"
#include "corvane/shell/Form_main.h"
#include "corvane/shell/QtWindowBounds.h"

namespace corvane {

namespace {

// The question resetClick asks; only OK goes on with the reset.
const char* const ResetQuestion =
    "You chose to revert to the default settings \nand lose all customizations. If you press "
    "'Ok'\nCorvane will close now and the next time \nyou will start it defaults will be in use.";

// The lines of a note, one below the other.
QLabel* note(QWidget* parent, std::initializer_list<const char*> lines) {
  QStringList text;
  for (const char* line : lines) {
    // Each line is trimmed, so the trailing spaces of the callers' fragments disappear and only
    // the explicit line breaks remain.
    text << QString(line).trimmed();
  }
  auto* label = new QLabel(text.join('\n'), parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

QIcon swatch(const QColor& colour) {
  // The 24 by 12 size matches the list's icon size. The frame is drawn to width-1 and height-1 so
  // that its right and bottom edges stay inside the pixmap.
  QPixmap picture(24, 12);
  picture.fill(colour);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
  return QIcon(picture);
}

// The interval box: a text left that is not a number within its range stands for its minimum.
class IntervalSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  // Qt calls fixup when editing ends with text the validator does not accept. With the range of 5
  // to 600 set below, text such as "2" is replaced by "5".
  void fixup(QString& input) const override { input = QString::number(minimum()); }
};

}  // namespace

// Builds the three pages and the button bar, and fixes the dialog's size. It then registers itself
// as the main window's SettingsDialog, so SpeedButton8Click can open it, and runs FormCreate last.
// Cancel and Escape both reach the overridden reject.
TSettings::TSettings(TMainForm& mainForm, TConsole& console, Dialogs& dialogs,
                     ProgramState& program)
    : QDialog(&mainForm, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::MSWindowsFixedSizeDialogHint),
      mainForm_(mainForm),
      console_(console),
      dialogs_(dialogs),
      program_(program) {
  setObjectName("Settings");
  setWindowTitle("Settings");
  setFont(QFont("Tahoma", 8));
  setModal(true);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  PageControl->tabBar()->setStyleSheet("QTabBar::tab { width: 80px; }");
  buildDisplayPage();
  buildConsolePage();
  buildOperationPage();

  reset = new QPushButton("&Defaults", this);
  reset->setObjectName("reset");
  ok = new QPushButton("&Save", this);
  ok->setObjectName("ok");
  ok->setDefault(true);
  cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("cancel");
  connect(reset, &QPushButton::clicked, this, &TSettings::resetClick);
  connect(ok, &QPushButton::clicked, this, &TSettings::okClick);
  connect(cancel, &QPushButton::clicked, this, &TSettings::reject);

  auto* bar = new QHBoxLayout;
  bar->addWidget(reset);
  bar->addStretch();
  bar->addWidget(ok);
  bar->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(PageControl, 1);
  layout->addLayout(bar);
  // The designed size, or what the texts need in a wider font than the designed one.
  setFixedSize(sizeHint().expandedTo(QSize(490, 337)));
  ok->setFocus();

  // The remembered font starts as the console's current font, so a Cancel before any font choice
  // puts back the same family.
  rememberedFont_ = consoleFont();
  mainForm_.SettingsDialog = this;
  FormCreate();
}

void TSettings::buildDisplayPage() {
  Display = new QWidget(PageControl);
  Display->setObjectName("Display");
  auto* columns = new QHBoxLayout(Display);

  auto* colours = new QVBoxLayout;
  colours->addWidget(note(Display, {"To change a color double click a list item."}));
  List = new QListWidget(Display);
  List->setObjectName("List");
  List->setIconSize(QSize(24, 12));
  for (const ColorItemSpec& item : ColorItems) {
    List->addItem(item.listText);
  }
  // Room for the longest item and its swatch.
  List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The width is the widest item text, plus the 24-pixel swatch, a 16-pixel margin and both frame
  // edges; with no horizontal scroll bar, this width is what keeps each text visible.
  List->setFixedWidth(List->sizeHintForColumn(0) + List->iconSize().width() + 16 +
                      2 * List->frameWidth());
  connect(List, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { ListDblClick(List->row(item)); });
  colours->addWidget(List, 1);
  columns->addLayout(colours);

  auto* options = new QVBoxLayout;
  CheckBox2 = checkBox(Display, "CheckBox2", "Save active panel and filters settings");
  options->addWidget(CheckBox2);
  options->addWidget(
      note(Display,
           {"The program can remember both active ", "panel and filter settings for the next ",
            "session. However, reading 'System' section ",
            "from 'EventLog' (which is usualy big) and all ",
            "services may take a long time, so by ", "default 'ServiceList' page is filtered by ",
            "services and 'EventLog' page shows events ", "in the 'Application' section."}));
  options->addSpacing(8);
  auto* refresh = new QHBoxLayout;
  AutoRefresh = checkBox(Display, "AutoRefresh", "AutoRefresh every");
  SpinEdit = new IntervalSpinBox(Display);
  SpinEdit->setObjectName("SpinEdit");
  // Each change of text is stored into the settings by SpinEditChange.
  SpinEdit->setRange(5, 600);
  connect(SpinEdit, &QSpinBox::textChanged, this, [this] { SpinEditChange(); });
  refresh->addWidget(AutoRefresh);
  refresh->addWidget(SpinEdit);
  refresh->addWidget(new QLabel("seconds", Display));
  refresh->addStretch();
  options->addLayout(refresh);
  options->addWidget(note(
      Display, {"Auto refresh is a processor consuming ", "feature, so use it with caution."}));
  options->addStretch();
  columns->addLayout(options, 1);
  PageControl->addTab(Display, "Display");
}

void TSettings::buildConsolePage() {
  ConsolePage = new QWidget(PageControl);
  ConsolePage->setObjectName("Console");
  auto* layout = new QVBoxLayout(ConsolePage);
  AutoHide = checkBox(ConsolePage, "AutoHide", "AutoHide Console");
  connect(AutoHide, &QCheckBox::clicked, this, &TSettings::AutoHideClick);
  layout->addWidget(AutoHide);
  layout->addWidget(
      note(ConsolePage,
           {"By default the console is shown only when ", "necessary and hid afterwards. However ",
            "you may wish to prevent the console from ", "being hidden away, and this can be done ",
            "unchecking the above box."}));
  layout->addSpacing(8);
  SaveConsole = checkBox(ConsolePage, "SaveConsole", "Save Console position and size");
  layout->addWidget(SaveConsole);
  layout->addWidget(
      note(ConsolePage, {"If unchecked the console will be centered ",
                         "on the Corvane main window and will have ", "the default size."}));
  layout->addSpacing(8);
  layout->addWidget(new QLabel("Change console font:", ConsolePage));
  ChangeFont = new QPushButton(ConsolePage);
  ChangeFont->setObjectName("ChangeFont");
  connect(ChangeFont, &QPushButton::clicked, this, &TSettings::ChangeFontClick);
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(ChangeFont);
  fontRow->addStretch();
  layout->addLayout(fontRow);
  layout->addStretch();
  PageControl->addTab(ConsolePage, "Console");
}

void TSettings::buildOperationPage() {
  Operation = new QWidget(PageControl);
  Operation->setObjectName("Operation");
  auto* columns = new QHBoxLayout(Operation);
  auto* left = new QVBoxLayout;
  FullTree = checkBox(Operation, "FullTree", "Full dependencies/dependents tree");
  connect(FullTree, &QCheckBox::clicked, this, &TSettings::AutoHideClick);
  left->addWidget(FullTree);
  left->addWidget(
      note(Operation,
           {"If checked will force Corvane to display ", "all subdependencies/subdependents and ",
            "create a full tree. This may be annoying ",
            "since the program interface will be frozen ", "during the tree construction."}));
  left->addSpacing(8);
  CheckBox3 = checkBox(Operation, "CheckBox3", "Show warnings");
  left->addWidget(CheckBox3);
  left->addWidget(note(Operation, {"This controls the warning level. If you think ",
                                   "you know what you're doing, uncheck this ", "box."}));
  left->addStretch();
  columns->addLayout(left);

  auto* right = new QVBoxLayout;
  CheckBox1 = checkBox(Operation, "CheckBox1", "AutoRefresh EventLog");
  right->addWidget(CheckBox1);
  right->addWidget(note(
      Operation,
      {"If the EventLog has many entries, reading ", "it may take a long time, especialy on a ",
       "computer having a low speed processor. ", "You may choose not to have EventLog ",
       "updated every time other lists are ", "updated."}));
  right->addStretch();
  columns->addLayout(right);
  PageControl->addTab(Operation, "Operation");
}

void TSettings::FormCreate() {
  // A main window that does not fit on the screen is maximised at the top left corner.
  if (const QScreen* screen = mainForm_.screen()) {
    const QRect area = screen->geometry();
    if (mainForm_.y() + mainForm_.height() > area.height() ||
        mainForm_.x() + mainForm_.width() > area.width()) {
      mainForm_.move(0, 0);
      mainForm_.setWindowState(mainForm_.windowState() | Qt::WindowMaximized);
    }
  }
  PageControl->setCurrentIndex(0);
  if (program_.ShowMainFormAtStart) {
    mainForm_.show();
  }
}

void TSettings::ReadSettings() {
  // Runs only once: the flag is set before anything else, so a failure later cannot lead to a
  // second read.
  if (settingsRead_) {
    return;
  }
  settingsRead_ = true;
  Settings& settings = program_.settings;
  // The window's state, its view settings and its current bounds are put into, or given to, the
  // settings before the file is read. Afterwards the values are applied in a fixed order: columns,
  // snapshot window, console, pages, then the main window's state and size.
  settings.MainState = mainForm_.isMaximized()   ? MainStateMaximized
                       : mainForm_.isMinimized() ? MainStateMinimized
                                                 : MainStateNormal;
  mainForm_.StoreViewSettings(console_.isVisible());
  const WindowBounds mainNow = BoundsOf(mainForm_);
  const ReadOutcome outcome =
      readSettings(settingsFilePath(program_.InstallDir), settings, mainNow);

  mainForm_.ApplyColumnSettings();
  mainForm_.ApplySnapshotWindowSettings();
  PlaceOnScreen(console_, settings.Console);
  console_.AutoHide = settings.AutoHide;
  // With auto-hide off, the console's visibility from the last session is restored; with it on,
  // the console is left as it is.
  if (!settings.AutoHide) {
    console_.setVisible(settings.LastState);
  }
  mainForm_.ApplyPageSettings();
  mainForm_.ApplyWindowSettings();
  SaveConsole->setChecked(settings.SaveSettings);
  AutoHide->setChecked(settings.AutoHide);

  CheckBox1->setChecked(settings.AutoRefreshEventLog);
  CheckBox2->setChecked(settings.CustomPanel);
  CheckBox3->setChecked(settings.ShowWarnings);
  AutoRefresh->setChecked(settings.AutoRefreshEnabled != 0);
  // The main window gets the auto-refresh switch and the interval as they were read, before the
  // spin box clamps the interval to its range.
  mainForm_.SetAutoRefresh(settings.AutoRefreshEnabled != 0, settings.AutoRefreshInterval);
  {
    // The box holds the interval within its range; the variable keeps what the file said.
    const QSignalBlocker quiet(SpinEdit);
    SpinEdit->setValue(settings.AutoRefreshInterval);
  }

  // The console font is rebuilt from the saved fields and becomes the remembered font, so a later
  // Cancel puts back its family.
  QFont font(QString::fromStdString(settings.FontName), settings.FontSize);
  font.setBold(settings.FontBold);
  font.setItalic(settings.FontItalic);
  font.setUnderline(settings.FontUnderline);
  font.setStrikeOut(settings.FontStrikeOut);
  setConsoleFont(font);
  rememberedFont_ = font;
  ApplyColors();

  // A read error is reported only after everything else has been applied.
  if (!outcome.ok()) {
    dialogs_.messageBox(outcome.error, "error", DialogIcon::Error, DialogButtons::Ok);
  }
}

// Gathers the window bounds and the console font into the settings; okClick has already set the
// other fields. Any IniError from the write goes up to okClick, which catches it.
void TSettings::WriteSettings() {
  Settings& settings = program_.settings;
  mainForm_.StoreWindowSettings();
  const QFont font = consoleFont();
  settings.FontName = font.family().toStdString();
  settings.FontSize = font.pointSize();
  settings.FontBold = font.bold();
  settings.FontItalic = font.italic();
  settings.FontUnderline = font.underline();
  settings.FontStrikeOut = font.strikeOut();
  writeSavedSettings(settingsFilePath(program_.InstallDir), settings);
}

void TSettings::ApplyColors() {
  // Any standard exception raised while the views take the colours becomes an error message
  // instead of leaving the dialog.
  try {
    mainForm_.ApplyColors(program_.settings.Colors);
  } catch (const std::exception&) {
    dialogs_.messageBox("Exception error while applying color changes !", "error",
                        DialogIcon::Error, DialogButtons::Ok);
  }
}

void TSettings::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Runs on every show, after the base showEvent.
void TSettings::FormShow() {
  // Centred on the main window.
  move(mainForm_.geometry().center() - rect().center());
  Settings& settings = program_.settings;
  // The interval is read back from the timer in milliseconds: 30000 ms gives 30 seconds. A timer
  // with interval 0 gives 0, which the box clamps to 5, and SpinEditChange then stores 5.
  settings.AutoRefreshInterval = mainForm_.Timer->interval() / 1000;
  {
    const QSignalBlocker quiet(SpinEdit);
    SpinEdit->setValue(settings.AutoRefreshInterval);
  }
  SpinEditChange();
  // The timer runs only when auto-refresh is on and its interval is positive.
  if (settings.AutoRefreshEnabled != 0 && mainForm_.Timer->interval() > 0) {
    mainForm_.Timer->start();
  } else {
    mainForm_.Timer->stop();
  }
  CheckBox1->setChecked(settings.AutoRefreshEventLog);
  CheckBox2->setChecked(settings.CustomPanel);
  CheckBox3->setChecked(settings.ShowWarnings);
  AutoRefresh->setChecked(settings.AutoRefreshEnabled != 0);
  FullTree->setChecked(settings.FullTree);
  const QFont font = consoleFont();
  // The font button names the console font, for instance "Tahoma, size: 8".
  ChangeFont->setText(QString("%1, size: %2").arg(font.family()).arg(font.pointSize()));
  List->setCurrentRow(0);
  colourSwatches();
  ok->setFocus();
}

// Each colour code is converted with QPalette::Base as its role. The result is kept in the item's
// user data, where SwatchColor reads it, and is drawn as the item's icon.
void TSettings::colourSwatches() {
  const std::array<ColorCode, ColorItemCount>& colors = program_.settings.Colors;
  for (int item = 0; item < ColorItemCount; ++item) {
    const QColor colour = qtColor(colors[static_cast<std::size_t>(item)], QPalette::Base);
    QListWidgetItem* entry = List->item(item);
    entry->setData(Qt::UserRole, colour);
    entry->setIcon(swatch(colour));
  }
}

QColor TSettings::SwatchColor(int item) const {
  return List->item(item)->data(Qt::UserRole).value<QColor>();
}

void TSettings::ListDblClick(int item) {
  // Only the first AppliedColorCount items can be changed. A double click on a later item, or on
  // no item (-1), does nothing.
  if (item < 0 || item >= AppliedColorCount) {
    return;
  }
  ColorCode& colour = program_.settings.Colors[static_cast<std::size_t>(item)];
  if (const std::optional<std::uint32_t> chosen = dialogs_.chooseColor(rgbOf(colour))) {
    // The top byte of the chosen value is cleared, so only its 24 colour bits are stored.
    colour = *chosen & 0x00FFFFFF;
  }
  // The swatches are redrawn even when the chooser was cancelled.
  colourSwatches();
}

void TSettings::SpinEditChange() {
  // Text that is not a number stores 5, the box's minimum; otherwise the box's value, always
  // within 5 to 600, is stored.
  bool isNumber = false;
  SpinEdit->cleanText().toInt(&isNumber);
  program_.settings.AutoRefreshInterval = isNumber ? SpinEdit->value() : 5;
}

// The console takes the new auto-hide value at once, without waiting for Save.
void TSettings::AutoHideClick() {
  program_.settings.AutoHide = AutoHide->isChecked();
  console_.AutoHide = program_.settings.AutoHide;
}

QFont TSettings::consoleFont() const {
  return console_.Display->document()->defaultFont();
}

void TSettings::setConsoleFont(const QFont& font) {
  console_.SetConsoleFont(font);
}

// The chooser can apply fonts while it is open, through ChFontApply. OK applies the final choice;
// Cancel puts back the whole font remembered here, size and style included.
void TSettings::ChangeFontClick() {
  const QFont current = consoleFont();
  rememberedFont_ = current;
  FontChoice initial;
  initial.family = current.family().toStdString();
  initial.pointSize = current.pointSize();
  initial.bold = current.bold();
  initial.italic = current.italic();
  initial.underline = current.underline();
  initial.strikeOut = current.strikeOut();
  const std::optional<FontChoice> chosen =
      dialogs_.chooseFontWithApply(initial, [this](const FontChoice& font) { ChFontApply(font); });
  if (chosen) {
    ChFontApply(*chosen);
  } else {
    setConsoleFont(rememberedFont_);
  }
}

void TSettings::ChFontApply(const FontChoice& choice) {
  // A point size of 0 or less becomes 8.
  QFont font(QString::fromStdString(choice.family), choice.pointSize > 0 ? choice.pointSize : 8);
  font.setBold(choice.bold);
  font.setItalic(choice.italic);
  font.setUnderline(choice.underline);
  font.setStrikeOut(choice.strikeOut);
  setConsoleFont(font);
}

// Copies every box into the settings and applies the values before writing, so a failed write
// leaves the new values in effect. The interval is already in the settings, from SpinEditChange.
void TSettings::okClick() {
  Settings& settings = program_.settings;
  settings.AutoRefreshEventLog = CheckBox1->isChecked();
  settings.CustomPanel = CheckBox2->isChecked();
  settings.ShowWarnings = CheckBox3->isChecked();
  settings.AutoRefreshEnabled = AutoRefresh->isChecked() ? 1 : 0;
  settings.AutoHide = AutoHide->isChecked();
  settings.SaveSettings = SaveConsole->isChecked();
  settings.FullTree = FullTree->isChecked();
  console_.AutoHide = settings.AutoHide;
  mainForm_.SetAutoRefresh(settings.AutoRefreshEnabled != 0, settings.AutoRefreshInterval);
  ApplyColors();
  try {
    WriteSettings();
  } catch (const common::IniError& failure) {
    // The new values are in effect; the dialog stays open.
    dialogs_.messageBox(failure.what(), "error", DialogIcon::Error, DialogButtons::Ok);
    return;
  }
  accept();
}

// Both the Cancel button and Escape end up here.
void TSettings::reject() {
  cancelClick();
}

void TSettings::cancelClick() {
  // The dialog closes first; then the family of the font remembered at the last read or font
  // change is put back.
  QDialog::reject();
  // Only the name goes back; the size and style stay as chosen.
  QFont font = consoleFont();
  font.setFamily(rememberedFont_.family());
  setConsoleFont(font);
}

void TSettings::resetClick() {
  // Only OK goes on. ResetRequested is the flag WriteSettingsAtClose checks in order to delete the
  // settings file instead of writing it, and closing the main window follows at once.
  if (dialogs_.messageBox(ResetQuestion, "Corvane", DialogIcon::Warning, DialogButtons::OkCancel) !=
      DialogResult::Ok) {
    return;
  }
  program_.settings.ResetRequested = true;
  QDialog::reject();
  mainForm_.close();
}

}  // namespace corvane
