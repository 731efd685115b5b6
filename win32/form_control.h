// The shape of the Win32 control table that win32/make_form.py writes from the form.
#pragma once

#include <array>

#include <windows.h>

// The standard control that stands for each kind of the form description.
enum class ControlKind { GroupBox, Bevel, Label, PushButton, CheckBox, LineEdit, Memo, Panel, ProgressBar, ListView };

struct FormWindow {
  const wchar_t* caption;
  int left, top;            // screen position as designed
  int clientWidth, clientHeight;
  const wchar_t* fontFace;
};

// One control; positions are in pixels in the form's client area.
template <typename Controls>
struct FormControl {
  HWND Controls::*handle;  // where the window keeps the control
  int id;
  const wchar_t* name;
  ControlKind kind;
  const wchar_t* parent;   // the group box it sits in, or empty for the form itself
  int left, top, width, height;
  const wchar_t* caption;
  bool enabled;
  bool visible;
  bool tabStop;
};

// A tooltip: the control it explains and its text, whose line feeds break its lines.
template <typename Controls>
struct FormTooltip {
  HWND Controls::*handle;
  const wchar_t* text;
};
