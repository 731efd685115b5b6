// Identifiers shared by the resource script and the code that uses its resources.
#pragma once

// The save dialog's 文字コード template: the template itself, its label and its combo box.
#define IDD_SAVE_ENCODING 100
#define IDC_SAVE_ENCODING_LABEL 1101
#define IDC_SAVE_ENCODING 1102
