// Where the Windows program keeps the user's choices: beside itself, or in the user's folder.
#pragma once

#include <string>

// tabuvex.ini beside tabuvex.exe when that file is there, or when the program's folder is the
// user's to write and not under Program Files (a program unzipped into a folder of its own
// carries its settings with it); otherwise %APPDATA%\Tabuvex\tabuvex.ini. Never the
// registry: an installed program's folder is not written, so nothing is redirected.
std::wstring SettingsFilePath();
