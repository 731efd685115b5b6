// Lays the Qt window's controls out for its size, by the one rule the windows share.
#pragma once

#include <vector>

#include <QSize>

#include "form/form_layout.h"

class QWidget;

class GrowingLayout {
 public:
  // Takes the designed size of the form and the designed place of each of its controls that
  // follows the form's growth; the form must stand as its description made it.
  explicit GrowingLayout(QWidget* form);

  QSize Designed() const { return designed_; }
  // Places those controls for the form's size now.
  void Apply() const;

 private:
  struct Control {
    QWidget* widget;
    FormRect designed;
  };

  QWidget* form_;
  QSize designed_;
  std::vector<Control> controls_;
};
