// The Qt application of the window: where every event enters, and where memory running out
// in the handling of one is answered.
#pragma once

#include <QApplication>

// A handler that runs out of memory leaves the event half handled; the window is told so
// and goes on, where the exception would leave the toolkit's code and end the program. The
// runs in the background answer it themselves, taking their work back first.
class TabuvexApplication : public QApplication {
 public:
  TabuvexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override;
};
