// The path rules of the host and of Windows: a database's root text and plain file names.
#include "PathRules.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Orvinder {
namespace {

// A record-type name with ".ind", ".dat" or ".spc" behind it must still fit the
// 255 bytes that file systems allow for one name.
constexpr std::size_t LongestRecordTypeName = 251;

bool IsDeviceName(std::string_view Name) {
    // "NUL", "nul.txt" and "NUL .x" all name the device: only the part before the
    // first dot counts, without its trailing spaces.
    std::string_view Stem = Name.substr(0, Name.find('.'));
    while (!Stem.empty() && Stem.back() == ' ') {
        Stem.remove_suffix(1);
    }
    // Windows matches device names without regard to case, ASCII letters only.
    std::string Upper(Stem);
    for (char& Character : Upper) {
        if (Character >= 'a' && Character <= 'z') {
            Character = static_cast<char>(Character - 'a' + 'A');
        }
    }
    static constexpr std::array<std::string_view, 4> Devices = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view Device : Devices) {
        if (Upper == Device) {
            return true;
        }
    }
    if (!Upper.starts_with("COM") && !Upper.starts_with("LPT")) {
        return false;
    }
    // A port's number is a digit, or a superscript one, two or three (in UTF-8).
    const std::string_view Number = std::string_view(Upper).substr(3);
    static constexpr std::array<std::string_view, 3> Superscripts = {"\xC2\xB9", "\xC2\xB2",
                                                                     "\xC2\xB3"};
    return (Number.size() == 1 && Number[0] >= '0' && Number[0] <= '9') ||
           std::find(Superscripts.begin(), Superscripts.end(), Number) != Superscripts.end();
}

std::string_view Separators(TPathStyle Style) {
    return Style == TPathStyle::Windows ? "\\:" : "/";
}

// The path of the folder that holds the file: all before its name, without the
// slash that ends it unless that is all there is of its kind.
std::string_view FolderOf(std::string_view FilePath, TPathStyle Style) {
    const std::string_view Ends = Separators(Style);
    const char Slash = Style == TPathStyle::Windows ? '\\' : '/';
    std::string_view Directory;
    const std::size_t Last = FilePath.find_last_of(Ends);
    if (Last != std::string_view::npos) {
        Directory = FilePath.substr(0, Last + 1);
        const bool DropSlash = FilePath[Last] == Slash && Last > 0 &&
                               Ends.find(FilePath[Last - 1]) == std::string_view::npos;
        if (DropSlash) {
            Directory.remove_suffix(1);
        }
    }
    return Directory;
}

} // namespace

std::string RootText(std::string_view FilePath, TPathStyle Style) {
    const std::string_view Directory = FolderOf(FilePath, Style);
    const std::size_t NameStart = Directory.find_last_of(Separators(Style));
    return std::string(NameStart == std::string_view::npos ? Directory
                                                           : Directory.substr(NameStart + 1));
}

std::vector<std::string> DistinctFolderNames(const std::vector<std::string>& FilePaths,
                                             TPathStyle Style) {
    const std::string_view Ends = Separators(Style);
    // For each path, its names from the shortest on: the root text, then the
    // folder's path from each folder above it that starts after a separator.
    std::vector<std::vector<std::string>> Names;
    for (const std::string& FilePath : FilePaths) {
        std::vector<std::string>& Own = Names.emplace_back(1, RootText(FilePath, Style));
        const std::string_view Directory = FolderOf(FilePath, Style);
        for (std::size_t Start = Directory.size(); Start-- > 0;) {
            const bool Begins =
                Ends.find(Directory[Start]) == std::string_view::npos &&
                (Start == 0 || Ends.find(Directory[Start - 1]) != std::string_view::npos);
            if (Begins && Directory.size() - Start > Own.back().size()) {
                Own.emplace_back(Directory.substr(Start));
            }
        }
    }
    // Every name that the path of another folder shares takes its next longer one,
    // until none is shared or the paths that share one have no longer name. One
    // folder named twice keeps its shortest name: nothing tells it apart.
    std::vector<std::size_t> Chosen(FilePaths.size(), 0);
    for (bool Changed = true; Changed;) {
        Changed = false;
        std::vector<std::size_t> Longer;
        for (std::size_t Index = 0; Index < Names.size(); ++Index) {
            const std::string& Name = Names[Index][Chosen[Index]];
            for (std::size_t Other = 0; Other < Names.size(); ++Other) {
                if (Other != Index && Names[Other][Chosen[Other]] == Name &&
                    FolderOf(FilePaths[Other], Style) != FolderOf(FilePaths[Index], Style) &&
                    Chosen[Index] + 1 < Names[Index].size()) {
                    Longer.push_back(Index);
                    break;
                }
            }
        }
        for (const std::size_t Index : Longer) {
            ++Chosen[Index];
            Changed = true;
        }
    }
    std::vector<std::string> Result;
    for (std::size_t Index = 0; Index < Names.size(); ++Index) {
        Result.push_back(Names[Index][Chosen[Index]]);
    }
    return Result;
}

bool IsPlainFileName(std::string_view Name, TPathStyle Style) {
    if (Name.empty() || Name == "." || Name == ".." || Name.size() > LongestRecordTypeName) {
        return false;
    }
    for (const char Character : Name) {
        const auto Byte = static_cast<unsigned char>(Character);
        if (Byte < 0x20 || Byte == 0x7F || Character == '/' || Character == '\\') {
            return false;
        }
    }
    if (Style == TPathStyle::Windows) {
        if (Name.find_first_of("<>:\"|?*") != std::string_view::npos || Name.back() == ' ' ||
            Name.back() == '.' || IsDeviceName(Name)) {
            return false;
        }
    }
    return true;
}

} // namespace Orvinder
