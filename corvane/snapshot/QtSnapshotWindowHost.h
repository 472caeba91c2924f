// What the snapshot window asks of the main window: its images, the service list it finds
// entries in and takes its look from, the details it refreshes, and the requests it submits.
#pragma once

#include <QWidget>
#include <cstdint>

#include "corvane/base/QtImages.h"
#include "corvane/catalogue/Qt_service_list_model.h"
#include "corvane/engine/request_launcher.h"

namespace corvane {

class SnapshotWindowHost {
 public:
  virtual ~SnapshotWindowHost() = default;
  virtual QtImageList& Images() = 0;
  virtual QtServiceListModel& ServListModel() = 0;
  // The service list, whose colours and font size the snapshot list takes on.
  virtual const QWidget& ServListLook() const = 0;
  // Switches to the service list and selects and centres `row`; -1 clears the selection and the
  // details and says "Service not available !".
  virtual void RevealSnapshotService(int row) = 0;
  virtual void RefreshSelectionDetails() = 0;
  virtual bool LaunchRequest(std::int32_t code, RefreshFlags flags) = 0;
  // Gives the console's button the focus when the console is visible and the button enabled.
  virtual void FocusConsoleButton() = 0;
};

}  // namespace corvane
