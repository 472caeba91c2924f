/*
 * Sets the name Qt reports for the application, leaving the display name unset.
 */
#include "corvane/shell/QtApplicationName.h"

#include <QCoreApplication>

namespace corvane {

void NameApplication() {
  QCoreApplication::setApplicationName("Corvane");
}

}  // namespace corvane
