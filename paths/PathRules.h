// Path rules: which separators a path style has, a database's root text and the folder names
// that tell databases apart, plain file names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// The rules a path is read by. The program follows its host's rules; the other
// style is there so that both can be tested on either host.
enum class TPathStyle { Posix, Windows };

#ifdef _WIN32
inline constexpr TPathStyle HostPathStyle = TPathStyle::Windows;
#else
inline constexpr TPathStyle HostPathStyle = TPathStyle::Posix;
#endif

// The root node's text: the name of the folder that holds the definition file.
// Empty for a file in a volume's root folder.
std::string RootText(std::string_view FilePath, TPathStyle Style = HostPathStyle);

// For each file, a name of the folder that holds it which tells it apart from the
// others: its root text, or where another file's folder has that name too, as
// much of the folder's path as it takes (the folders above it up to the first
// that differs, written as the path writes them). Files of one folder keep its
// root text.
std::vector<std::string> DistinctFolderNames(const std::vector<std::string>& FilePaths,
                                             TPathStyle Style = HostPathStyle);

// Whether Name can be used as a file name in the destination's folder as it stands:
// not empty, no separator or control character, short enough for a data file's
// extension, and under Windows rules no reserved character, trailing dot or space,
// or device name. Name is text as paths hold it (UTF-8 on Windows).
bool IsPlainFileName(std::string_view Name, TPathStyle Style = HostPathStyle);

} // namespace Orvinder
