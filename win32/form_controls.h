// Makes, scales and fits the controls of a window from its generated control table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <windows.h>

#include "win32/form_control.h"
#include "win32/form_scale.h"

// What a control that could not be made leaves: the program cannot go on without it.
[[noreturn]] void CreationFailed(const wchar_t* name);

// The form's font at a DPI; Windows puts a Japanese Gothic in its place where the face is
// missing.
HFONT CreateFormFont(const FormWindow& window, UINT dpi);

// One control of a table, a child of parent, at its designed place.
HWND CreateFormControl(HWND parent, ControlKind kind, int id, const wchar_t* name, const wchar_t* caption,
                       RECT place, bool enabled, bool visible, bool tabStop);

// Every control of a table, kept in controls.
template <typename Controls, std::size_t Count>
void CreateFormControls(HWND parent, Controls& controls, const FormControl<Controls> (&table)[Count]) {
  for (const FormControl<Controls>& control : table)
    controls.*control.handle =
        CreateFormControl(parent, control.kind, control.id, control.name, control.caption,
                          RECT{control.left, control.top, control.left + control.width, control.top + control.height},
                          control.enabled, control.visible, control.tabStop);
}

// Every control of a table placed for a DPI, in a font.
template <typename Controls, std::size_t Count>
void ScaleFormControls(const Controls& controls, const FormControl<Controls> (&table)[Count], UINT dpi, HFONT font) {
  for (const FormControl<Controls>& control : table) {
    const HWND handle = controls.*control.handle;
    ::SetWindowPos(handle, nullptr, Scaled(control.left, dpi), Scaled(control.top, dpi), Scaled(control.width, dpi),
                   Scaled(control.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

// Labels as wide as their captions, and check boxes as their box, a gap and their caption.
void FitToText(HWND label, const std::wstring& text);
void FitCheckBox(HWND box, UINT dpi);

// A progress bar that moves without a measure, or stops.
void SetMarquee(HWND bar, bool on);
// A progress bar at how many of kProgressSteps (form/form_view.h) are done, or moving without a
// measure for a run of unknown size.
void ShowProgressSteps(HWND bar, std::optional<int> stepsDone);
