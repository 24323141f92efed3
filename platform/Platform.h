// The few places where the system the program runs on shows: how paths are held
// in strings, how a file is opened by such a path, whether two paths name one
// file, which drives there are, where the user's data folder is, and how
// definition-file text becomes part of a file name. It opens a file for its caller
// but reads and writes none itself.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// Paths are held in std::string. On Windows they are UTF-8 and become UTF-16 at
// each system call, so that any folder name works whatever the code page; on
// POSIX systems they are the bytes the system uses.

// Path as std::filesystem holds it. Never build a std::filesystem::path from a
// std::string directly: on Windows that would read the string in the ANSI code page.
std::filesystem::path FileSystemPath(std::string_view Path);
// The path in the program's own form; the inverse of FileSystemPath.
std::string PathString(const std::filesystem::path& Path);

// Opens the file for reading, in binary mode. Null on failure, with errno set.
std::FILE* OpenForReading(const std::string& Path);

// Whether the two paths name one file by the system's identity of files: device
// and file number on POSIX systems, volume serial number and file index on
// Windows, after symbolic links. Nothing when either cannot be examined.
std::optional<bool> HaveOneIdentity(const std::string& Left, const std::string& Right);

// The root folders of the system's drives, ready or not, in the order of their
// letters ("C:\", "D:\", ...): on Windows every drive letter in use, as the
// system's own drive boxes list them; other systems have no drive letters and give
// none.
std::vector<std::string> DriveRoots();

// The path absolute, with every symbolic link on the way followed and "." and ".."
// taken out, as the system names the file in the end: two paths of one file through
// links give one text. On Windows the name the file system holds, in the case it
// holds it. Where the file cannot be examined, the absolute path cleaned lexically.
std::string ResolvedPath(const std::string& Path);

// The folder where Orvinder keeps the user's data, as Qt's application data folder
// of a program named Orvinder: $XDG_DATA_HOME/Orvinder (when that is an absolute
// path) or ~/.local/share/Orvinder on POSIX systems, %APPDATA%\Orvinder on
// Windows. Nothing when the environment names no such folder (no HOME, no APPDATA).
// The folder may not exist yet.
std::optional<std::string> ProgramDataFolder();

// Text from a definition file as it goes into a file name, or nothing when it
// cannot. Definition files hold bytes in the code page of the program that wrote
// them: on Windows the system's ANSI code page, converted here to UTF-8; on POSIX
// systems the bytes are used as they are.
std::optional<std::string> FileNameText(std::string_view DefinitionText);

} // namespace Orvinder
