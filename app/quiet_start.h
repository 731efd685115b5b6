// Keeps the toolkit's notices about the machine off the terminal; real problems still show.
#pragma once

#include <optional>

#include <QTemporaryDir>

// Made before the application object and kept while it lives.
class QuietStart {
 public:
  QuietStart();
  ~QuietStart();
  QuietStart(const QuietStart&) = delete;
  QuietStart& operator=(const QuietStart&) = delete;

 private:
  // The toolkit wants a private runtime folder and warns when the session names none.
  std::optional<QTemporaryDir> runtimeDir_;
};
