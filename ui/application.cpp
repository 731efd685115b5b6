// The Qt application of the window: where every event enters, and where memory running out
// in the handling of one is answered.
#include "ui/application.h"

#include <cstdio>
#include <new>

#include "engine/run_outcome.h"
#include "ui/error_box.h"

bool TabuvexApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    try {
      ShowErrorBox(activeWindow(), kOutOfMemoryMessage);
    } catch (const std::bad_alloc&) {
      // Not even the box could be made.
      std::fputs("tabuvex: メモリが不足しています\n", stderr);
    }
    return false;
  }
}
