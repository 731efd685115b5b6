// Splits the path that the open dialog gave, in the system's code page.
#pragma once

#include <string_view>

#include <windows.h>

#include "form/input_path.h"

// The pieces come back in UTF-8. The split runs on the path's bytes in the system's ANSI
// code page, stepping over its double-byte characters; a path that holds a character the
// code page cannot spell is split in UTF-8 instead, whose multibyte characters hold no
// byte below 128, so that no name is ever cut wrongly or lost.
InputPathParts SplitChosenPath(std::wstring_view path);

// The bytes that begin a double-byte character in the code page, as the system knows them.
LeadByteSet LeadBytesOf(UINT codePage);
