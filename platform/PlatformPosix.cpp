// Paths and definition-file text on POSIX systems: bytes, used as they are.
#include "Platform.h"

#include <cerrno>
#include <cstdint>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Orvinder {

std::filesystem::path FileSystemPath(std::string_view Path) {
    return std::filesystem::path(Path);
}

std::string PathString(const std::filesystem::path& Path) {
    return Path.string();
}

std::FILE* OpenForReading(const std::string& Path) {
    return std::fopen(Path.c_str(), "rb");
}

bool ReadsAtOffsets() {
    return true;
}

std::optional<std::size_t> ReadAt(std::FILE* File, std::uint64_t Offset, char* Buffer,
                                  std::size_t Size) {
    const int Descriptor = fileno(File);
    std::size_t Done = 0;
    while (Done < Size) {
        const ssize_t Got =
            pread(Descriptor, Buffer + Done, Size - Done, static_cast<off_t>(Offset + Done));
        if (Got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (Got == 0) {
            break;
        }
        Done += static_cast<std::size_t>(Got);
    }
    return Done;
}

std::optional<bool> HaveOneIdentity(const std::string& Left, const std::string& Right) {
    std::error_code Error;
    const bool Equivalent = std::filesystem::equivalent(Left, Right, Error);
    if (Error) {
        return std::nullopt;
    }
    return Equivalent;
}

std::optional<std::string> FileNameText(std::string_view DefinitionText) {
    return std::string(DefinitionText);
}

void PrepareAllocator() {
#ifdef __GLIBC__
    constexpr int MappedFrom = 16 << 20;
    constexpr int KeptFreed = 32 << 20;
    // A refusal leaves the allocator as it was, which works as well, only slower.
    (void)mallopt(M_MMAP_THRESHOLD, MappedFrom);
    (void)mallopt(M_TRIM_THRESHOLD, KeptFreed);
#endif
}

void PreferLargePages([[maybe_unused]] void* Buffer, [[maybe_unused]] std::size_t Size) {
#ifdef MADV_HUGEPAGE
    // Only the large pages wholly inside the buffer: the advice covers whole pages,
    // and the memory around the buffer belongs to someone else.
    constexpr std::uintptr_t LargePage = std::uintptr_t(2) << 20;
    const auto Begin = reinterpret_cast<std::uintptr_t>(Buffer);
    const std::uintptr_t First = (Begin + LargePage - 1) & ~(LargePage - 1);
    const std::uintptr_t Last = (Begin + Size) & ~(LargePage - 1);
    if (First < Last) {
        // A refusal (no such pages, or an older kernel) leaves ordinary pages, which
        // work as well, only slower to fill.
        (void)madvise(reinterpret_cast<void*>(First), Last - First, MADV_HUGEPAGE);
    }
#endif
}

} // namespace Orvinder
