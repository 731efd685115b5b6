// The question closing asks about a changed pane, in the application's message box.
#pragma once

#include "form/form_view.h"

class QWidget;

CloseAnswer AskBeforeCloseBox(QWidget* parent);
