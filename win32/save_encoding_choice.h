// The save dialog's 文字コード choice, added below the system's dialog as its text editor adds it.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include "text/save_encoding.h"

// Sets the dialog up to show the choice with `chosen` chosen, and to leave the user's choice
// there when the dialog is accepted; `chosen` must outlive the dialog. The template comes
// from the program's resources (IDD_SAVE_ENCODING).
void AddSaveEncodingChoice(OPENFILENAMEW& dialog, SaveEncoding& chosen);
