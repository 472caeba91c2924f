/*
 * Builds Lorvin's browser window in code: a button band, an address band, a QtWebBrowser as
 * central widget, a status bar and a half-second timer. FormCreate runs after construction. It
 * applies the command line (offline mode, stay-on-top, caption, home and start pages, placement)
 * and starts the marker watch that the timer polls. The first show navigates to the start page,
 * and the buttons and the browser's completion signals keep the address field in step. Closing
 * stops the timer and saves the placement in settings.ini in the install folder.
 */
#include "lorvin/Form_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>

#include "common/ini_document.h"
#include "common/screen_rect.h"
#include "lorvin/lorvin_install_dir.h"

namespace lorvin {

namespace {

// Thirty seconds, in the milliseconds that setToolTipDuration takes.
constexpr int TooltipShowMs = 30000;

// The Home button's picture: a house.
QIcon homeIcon() {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(60, 60, 60), 2));
  painter.setBrush(QColor(200, 60, 40));
  painter.drawPolygon(QPolygonF({QPointF(3, 16), QPointF(16, 4), QPointF(29, 16)}));
  painter.setBrush(QColor(245, 235, 200));
  painter.drawRect(QRectF(7, 16, 18, 13));
  painter.setBrush(QColor(110, 70, 30));
  painter.drawRect(QRectF(13, 20, 6, 9));
  return QIcon(picture);
}

std::string helpPage(const std::string& installDir, const std::string& name) {
  return JoinPath(JoinPath(installDir, "help"), name);
}

}  // namespace

TMainForm::TMainForm() {
  setObjectName("MainForm");
  setWindowTitle(DefaultCaption);
  setMinimumSize(640, 480);
  move(307, 223);
  resize(710, 494);

  QStyle* look = style();
  // This order fixes the indexes used by addButton and FormCreate: 4 is the Follow Link picture, 5
  // the house, and 6 the help icon.
  ImageList = {
      look->standardIcon(QStyle::SP_ArrowBack),       look->standardIcon(QStyle::SP_ArrowForward),
      look->standardIcon(QStyle::SP_BrowserStop),     look->standardIcon(QStyle::SP_BrowserReload),
      look->standardIcon(QStyle::SP_CommandLink),     homeIcon(),
      look->standardIcon(QStyle::SP_DialogHelpButton)};

  ButtonBand = addToolBar("Buttons");
  ButtonBand->setMovable(false);
  BBack = addButton(ButtonBand, 0, "Back");
  BForward = addButton(ButtonBand, 1, "Forward");
  BStop = addButton(ButtonBand, 2, "Stop");
  BRefresh = addButton(ButtonBand, 3, "Refresh");
  // Index 5, because 4 is the Go button's picture on the address band.
  BHome = addButton(ButtonBand, 5, "Home");
  connect(BBack, &QToolButton::clicked, this, &TMainForm::BBackClick);
  connect(BForward, &QToolButton::clicked, this, &TMainForm::BForwardClick);
  connect(BStop, &QToolButton::clicked, this, &TMainForm::BStopClick);
  connect(BRefresh, &QToolButton::clicked, this, &TMainForm::BRefreshClick);
  connect(BHome, &QToolButton::clicked, this, &TMainForm::BHomeClick);

  AddressBand = addToolBar("Address");
  AddressBand->setMovable(false);
  Address = new QLineEdit("about:blank", AddressBand);
  Address->setObjectName("Address");
  AddressBand->addWidget(Address);
  BGo = addButton(AddressBand, 4, "Follow Link");
  connect(BGo, &QToolButton::clicked, this, &TMainForm::BGoClick);
  // Enter in the address field acts like the Go button.
  connect(Address, &QLineEdit::returnPressed, this, &TMainForm::BGoClick);

  WebBrowser = new QtWebBrowser(this);
  WebBrowser->setObjectName("WebBrowser");
  setCentralWidget(WebBrowser);
  connect(WebBrowser, &QtWebBrowser::NavigateComplete2, this,
          &TMainForm::WebBrowserNavigateComplete2);
  connect(WebBrowser, &QtWebBrowser::DocumentComplete, this,
          &TMainForm::WebBrowserDocumentComplete);
  // The address of a link under the pointer.
  connect(WebBrowser, qOverload<const QUrl&>(&QTextBrowser::highlighted), this,
          [this](const QUrl& link) { StatusBar->showMessage(link.toDisplayString()); });

  StatusBar = statusBar();
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(true);

  Timer = new QTimer(this);
  Timer->setInterval(500);
  connect(Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);
  Timer->start();

  // Set here so that FormCreate's command-line errors appear as modal boxes over this window.
  showMessage = [this](const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
  };
}

QToolButton* TMainForm::addButton(QToolBar* band, int image, const QString& hint) {
  auto* button = new QToolButton(band);
  // image must be a valid index into ImageList, because the index is not range-checked.
  button->setIcon(ImageList[static_cast<std::size_t>(image)]);
  button->setToolTip(hint);
  button->setToolTipDuration(TooltipShowMs);
  button->setAutoRaise(true);
  band->addWidget(button);
  return button;
}

void TMainForm::FormCreate(const std::string& installDir,
                           const std::vector<std::string>& arguments) {
  InstallDir = installDir;
  const CommandLine line = ParseCommandLine(arguments, helpPage(InstallDir, "about Lorvin.html"));
  WebBrowser->SetOffline(!line.online);
  if (line.stayOnTop) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  HomePage = line.homePage;
  StartPage = line.startPage;
  if (line.captionGiven) {
    setWindowTitle(QString::fromStdString(line.caption));
    // A help caption also gives the window the help icon.
    if (IsHelpCaption(line.caption)) {
      setWindowIcon(ImageList[6]);
    }
  }
  // One box per malformed -pos: argument, and each box waits for OK before the next appears.
  for (int i = 0; i < line.malformedPositions; ++i) {
    showMessage(CommandLineErrorText);
  }
  UseSavedPlacement = line.useSavedPlacement;
  // Either the placement saved in settings.ini is read, with the current geometry handed in as
  // well, or the command line's position is applied.
  SetPlacement(UseSavedPlacement ? ReadPlacementFile(settingsFile(), CurrentPlacement())
                                 : line.position);

  // The watch is built only now, once InstallDir is known, and TimerTimer polls it on every tick.
  marker_ = MarkerWatch(PathOf(JoinPath(InstallDir, MarkerFileName)));
  marker_.Start();
}

// The placement is the client area's, the one kind of geometry that reads back as it was given
// whatever frame the window manager adds.
Placement TMainForm::CurrentPlacement() const {
  const QRect area = geometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

void TMainForm::SetPlacement(const Placement& placement) {
  setGeometry(placement.left, placement.top, placement.width, placement.height);
}

void TMainForm::FitOnMonitor() {
  const QScreen* monitor = screen();
  if (monitor == nullptr) {
    return;
  }
  // The frame margins are taken off the available area, so that the frame and not only the client
  // area fits on the monitor.
  const QMargins frame = windowHandle()->frameMargins();
  const QRect area = monitor->availableGeometry().marginsRemoved(frame);
  SetPlacement(
      common::FitInside(CurrentPlacement(), {area.x(), area.y(), area.width(), area.height()}));
}

std::filesystem::path TMainForm::settingsFile() const {
  return PathOf(JoinPath(InstallDir, "settings.ini"));
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only a show that the application asks for navigates. A spontaneous one from the window system
  // does not reload the start page.
  if (!event->spontaneous()) {
    FormShow();
  }
}

void TMainForm::FormShow() {
  // The address shows StartPage as given until a completion signal replaces it with the URL the
  // browser reports.
  WebBrowser->Navigate(QString::fromStdString(StartPage));
  Address->setText(QString::fromStdString(StartPage));
}

void TMainForm::BBackClick() {
  StatusBar->clearMessage();
  WebBrowser->GoBack();
}

void TMainForm::BForwardClick() {
  StatusBar->clearMessage();
  WebBrowser->GoForward();
}

void TMainForm::BStopClick() {
  StatusBar->clearMessage();
  WebBrowser->Stop();
}

void TMainForm::BRefreshClick() {
  StatusBar->clearMessage();
  WebBrowser->Refresh();
}

void TMainForm::BHomeClick() {
  WebBrowser->Navigate(QString::fromStdString(HomePage));
  Address->setText(QString::fromStdString(HomePage));
}

void TMainForm::BGoClick() {
  // Navigates to the field's text as typed, and the field is rewritten only when navigation
  // completes.
  WebBrowser->Navigate(Address->text());
}

void TMainForm::WebBrowserNavigateComplete2(const QString& url) {
  Address->setText(url);
  StatusBar->clearMessage();
}

void TMainForm::WebBrowserDocumentComplete(const QString& url) {
  Address->setText(url);
  StatusBar->clearMessage();
}

void TMainForm::TimerTimer() {
  // On each 500 ms tick, OnTimerTick uses the browser's busy state and the marker watch to decide
  // whether Stop is enabled and whether the window closes.
  const TimerTick tick = OnTimerTick(WebBrowser->Busy(), marker_);
  BStop->setEnabled(tick.stopEnabled);
  if (tick.closeWindow) {
    // close() goes through closeEvent, so a close driven by the timer also saves the placement.
    close();
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TMainForm::FormClose() {
  // The timer is stopped first so that no tick can call close() again during shutdown.
  Timer->stop();
  try {
    WritePlacementFile(settingsFile(), CurrentPlacement());
  } catch (const common::IniError&) {
    // An unreadable or unwritable settings file is left as it is; the placement is not kept.
  }
}

}  // namespace lorvin
