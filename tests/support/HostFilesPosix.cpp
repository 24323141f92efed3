// File numbers and the super-user on POSIX systems.
#include "HostFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvinder::Testing {

unsigned long long FileNumber(const std::string& Path) {
    struct stat Status {};
    if (::stat(Path.c_str(), &Status) != 0) {
        throw std::runtime_error("cannot examine " + Path);
    }
    return Status.st_ino;
}

std::string MakeFileLink(const std::string& Target, const std::string& Link) {
    return ::symlink(Target.c_str(), Link.c_str()) == 0 ? "" : std::strerror(errno);
}

bool IsFileLink(const std::string& Path) {
    struct stat Status {};
    return ::lstat(Path.c_str(), &Status) == 0 && S_ISLNK(Status.st_mode);
}

bool RunsAsSuperUser() {
    return ::geteuid() == 0;
}

std::string HostPath(std::string PosixPath) {
    return PosixPath;
}

void SetEnvironment(const std::string& Name, const std::string& Value) {
    const int Result = Value.empty() ? ::unsetenv(Name.c_str())
                                     : ::setenv(Name.c_str(), Value.c_str(), 1);
    if (Result != 0) {
        throw std::runtime_error("cannot set " + Name);
    }
}

void SetUserDataFolder(const std::string& Folder) {
    SetEnvironment("XDG_DATA_HOME", Folder);
}

} // namespace Orvinder::Testing
