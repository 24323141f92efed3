// The few places where the system the program runs on shows: how paths are held
// in strings, how a file is opened by such a path, how definition-file text
// becomes part of a file name, and how big buffers get their memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// Whether ReadAt reads here. Not on Windows, where a handle's reads move its
// position: a file is read there in order only.
bool ReadsAtOffsets();
// Reads up to Size bytes of File from Offset on into Buffer, past the stream's own
// buffer and without moving its position, so that several threads may read parts
// of one file at once. The number of bytes read, fewer than Size only at the end
// of the file; nothing, with errno set, on a read error, and with errno ENOSYS
// where ReadsAtOffsets is false.
std::optional<std::size_t> ReadAt(std::FILE* File, std::uint64_t Offset, char* Buffer,
                                  std::size_t Size);

// Whether the two paths name one file by the system's identity of files: device
// and file number on POSIX systems, volume serial number and file index on
// Windows, after symbolic links. Nothing when either cannot be examined.
std::optional<bool> HaveOneIdentity(const std::string& Left, const std::string& Right);

// Text from a definition file as it goes into a file name, or nothing when it
// cannot. Definition files hold bytes in the code page of the program that wrote
// them: on Windows the system's ANSI code page, converted here to UTF-8; on POSIX
// systems the bytes are used as they are.
std::optional<std::string> FileNameText(std::string_view DefinitionText);

// A hint for a buffer of several megabytes that is about to be filled: where the
// system offers large pages on request (Linux with transparent huge pages set to
// "madvise" or "always"), the buffer's whole 2 MiB pieces are asked for in them,
// so that filling it costs one page fault per 2 MiB rather than one per 4 KiB.
// Nothing else changes: the memory is freed as it was allocated, and where the
// system has no such pages or says no, this does nothing.
void PreferLargePages(void* Buffer, std::size_t Size);

// Called first thing by a program's main, before any thread starts: sets up the C
// library's allocator for the blocks of a big build, a few hundred kilobytes
// each, allocated at once by several threads and freed together. Where the
// allocator maps each such block on its own (glibc, above 128 KiB), every one
// costs a system call to map it, page faults to fill it and a system call to
// unmap it that stops every processor the program ran on, and the threads of a
// build wait for each other's calls; a million lines make some hundred of them,
// about a fifth of the build. On glibc, blocks of up to 16 MiB therefore come from
// the allocator's heaps, which keep up to 32 MiB freed for the next build; bigger
// buffers are mapped on their own, as before. Elsewhere this does nothing.
void PrepareAllocator();

} // namespace Orvinder
