// Lays the Qt window's controls out for its size, by the one rule the windows share.
#include "ui/growing_layout.h"

#include <string>

#include <QWidget>

// Records the form's size and the place of each control that does not stay put, nested ones
// included; Apply then works out the form's growth and places them. It starts from the designed
// places each time, so repeated calls do not add up.
GrowingLayout::GrowingLayout(QWidget* form) : form_(form), designed_(form->size()) {
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    if (FollowOf(widget->objectName().toStdString()) == FormFollow::kStays) continue;
    const QRect place = widget->geometry();
    controls_.push_back({widget, {place.x(), place.y(), place.width(), place.height()}});
  }
}

void GrowingLayout::Apply() const {
  const FormSize growth =
      GrowthOf({designed_.width(), designed_.height()}, {form_->width(), form_->height()});
  for (const Control& control : controls_) {
    const QWidget* parent = control.widget->parentWidget();
    // Geometry is relative to the parent widget both when read and when set, hence kParent.
    const FormRect place = PlaceControl(control.widget->objectName().toStdString(),
                                        parent ? parent->objectName().toStdString() : std::string(),
                                        control.designed, growth, FormCoordinates::kParent);
    control.widget->setGeometry(place.left, place.top, place.width, place.height);
  }
}
