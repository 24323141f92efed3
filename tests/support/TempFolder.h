// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Orvinder::Testing {

class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return Root; }
    // Writes Bytes to the file Name below the folder (folders made as needed);
    // Name and the path returned are as the program holds paths (UTF-8 on Windows).
    std::string WriteFile(const std::string& Name, std::string_view Bytes) const;

private:
    std::filesystem::path Root;
};

std::string ReadWholeFile(const std::filesystem::path& Path);

} // namespace Orvinder::Testing
