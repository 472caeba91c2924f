// Every message box, confirmation and file, colour and font dialog of Corvane goes through this
// seam. The program shows real dialogs; tests script the answers and look at what was asked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

enum class DialogIcon { None, Error, Warning, Information, Question };
enum class DialogButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryIgnore };
enum class DialogResult { Ok, Cancel, Yes, No, Retry, Ignore };
// The window a dialog belongs to and shows above; Application is the application's own box.
enum class BoxOwner { MainWindow, Console, SnapshotWindow, Application };

struct FileDialogRequest {
  std::string title;
  std::string initialFolder;
  std::string fileName;
  std::string defaultExtension;
  std::string filter;  // "Settings file (*.ini)|*.ini"
  BoxOwner owner = BoxOwner::MainWindow;
};

// A list of what a command is about to do, for the user to confirm before it runs.
struct ListDialogRequest {
  std::string caption;
  // Above the list.
  std::string text;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  // Stands in place of the list when there are no rows; the dialog then only informs.
  std::string emptyText;
  BoxOwner owner = BoxOwner::MainWindow;
};

struct FontChoice {
  std::string family;
  int pointSize = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint32_t color = 0;  // 0x00BBGGRR
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A box with the text, caption, icon and buttons exactly as given. Closing it answers Cancel
  // (or No when there is no Cancel button, Ignore for Retry and Ignore).
  virtual DialogResult messageBox(const std::string& text, const std::string& caption,
                                  DialogIcon icon, DialogButtons buttons,
                                  BoxOwner owner = BoxOwner::MainWindow) = 0;
  // A plain message: the application's title, no icon, one OK button.
  virtual void showMessage(const std::string& text, BoxOwner owner = BoxOwner::MainWindow) = 0;
  virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;
  // The list with OK and Cancel (OK alone when there are no rows); true for OK.
  virtual bool confirmList(const ListDialogRequest& request) = 0;
  virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial) = 0;
  virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) = 0;
  // The font dialog with an Apply button: `apply` runs with the dialog's font at each press.
  // Without a dialog of its own, a seam offers the plain font dialog.
  virtual std::optional<FontChoice> chooseFontWithApply(
      const FontChoice& initial, const std::function<void(const FontChoice&)>& apply) {
    static_cast<void>(apply);
    return chooseFont(initial);
  }
};

// The seam where no person sits at a screen: lists, file, colour and font dialogs are cancelled.
class HeadlessDialogs : public Dialogs {
 public:
  std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }
  bool confirmList(const ListDialogRequest&) override { return false; }
  std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
  std::optional<FontChoice> chooseFont(const FontChoice&) override { return std::nullopt; }
};

}  // namespace corvane
