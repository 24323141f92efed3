// File facts that each system reports its own way, for tests.
#pragma once

#include <string>

namespace Orvinder::Testing {

// The file's number on its volume: equal for two names of one file. Throws
// std::runtime_error when the file cannot be examined.
unsigned long long FileNumber(const std::string& Path);

// Makes Link a symbolic link to the file Target (relative to Link's folder, or
// absolute); the system's reason when it cannot, empty when it did.
std::string MakeFileLink(const std::string& Target, const std::string& Link);

// Whether Path itself is a symbolic link (not the file it leads to).
bool IsFileLink(const std::string& Path);

// Whether the tests run as the super-user, whom permission bits do not stop.
bool RunsAsSuperUser();

// An absolute path written the POSIX way ("/d/First/control.ged") as the host
// writes it: on Windows on drive C: with backslashes.
std::string HostPath(std::string PosixPath);

// Sets (or, for an empty Value, removes) the environment variable of this process,
// which every program it starts inherits.
void SetEnvironment(const std::string& Name, const std::string& Value);

// Points the user's data folder of this process, and of every program it starts,
// at Folder ($XDG_DATA_HOME on POSIX systems, %APPDATA% on Windows), so that no
// test ever writes to the real one.
void SetUserDataFolder(const std::string& Folder);

} // namespace Orvinder::Testing
