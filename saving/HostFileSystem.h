// THostFileSystem: the save's file operations for the system the program is built for.
#pragma once

#ifdef _WIN32
#include "saving/WindowsFileSystem.h"
#else
#include "saving/PosixFileSystem.h"
#endif

namespace Orvinder {

#ifdef _WIN32
using THostFileSystem = TWindowsFileSystem;
#else
using THostFileSystem = TPosixFileSystem;
#endif

} // namespace Orvinder
