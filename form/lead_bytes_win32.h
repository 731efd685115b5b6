// The bytes that begin a double-byte character in a Windows code page.
#pragma once

#include <windows.h>

#include "form/input_path.h"

// As the system knows them.
LeadByteSet LeadBytesOf(UINT codePage);
