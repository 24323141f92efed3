// TIniFile: single values of a settings file in the Windows profile-file format.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QString;

namespace Orvinder {

// Reads and writes single values of a settings file made of "[Section]" lines
// and "key=value" lines, the way the Windows profile functions do: lines are
// trimmed, whole-line ";" comments, names matched without regard to case, the
// first section and the first key of a name winning. Each call opens, uses and
// closes the file. A write changes that one value where it stands, keeps every
// other byte and replaces the file atomically; a failed write throws
// TInputOutputError "Unable to write to <path>". It knows nothing of the window's
// keys or of reporting errors.
class TIniFile {
public:
    explicit TIniFile(std::string FilePath);

    const std::string& FileName() const { return Path; }

    // A missing or unreadable file, section or key gives Default; a matching pair
    // of quotes around the value is stripped.
    std::string ReadString(std::string_view Section, std::string_view Key,
                           std::string_view Default) const;
    // The value as a whole number (see ParseProfileInteger), else Default.
    int ReadInteger(std::string_view Section, std::string_view Key, int Default) const;

    void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
    // Written in decimal.
    void WriteInteger(std::string_view Section, std::string_view Key, int Value);

private:
    [[noreturn]] void ThrowUnableToWrite() const;

    std::string Path;
};

// The value of Key in the first Section of Text, or nothing when either is missing.
std::optional<std::string> FindProfileValue(std::string_view Text, std::string_view Section,
                                            std::string_view Key);

// Text with Key of the first Section set to Value. An existing key keeps its line,
// its spelling and everything up to its "="; a missing key goes after the last
// line of its section that is neither blank nor a comment; a missing section goes
// at the end. New lines end with NewLine.
std::string SetProfileValue(std::string_view Text, std::string_view Section, std::string_view Key,
                            std::string_view Value, std::string_view NewLine);

// The line ending Text already uses, else the host's.
std::string_view LineEndingOf(std::string_view Text);

// The whole trimmed value as a 32-bit integer: decimal, or hexadecimal after "0x",
// "0X" or "$", with an optional sign. Anything else, an overflow included, gives
// nothing.
std::optional<int> ParseProfileInteger(std::string_view Value);

// Where the settings file lives: the executable's path with the extension ".INI",
// unless that file is missing and the program is installed (IsInstalled, so that
// even the superuser writes nothing into "bin/" or "Program Files") or no file can
// be made in its folder. Then, on Windows, the executable's name with ".INI" in the
// folder "Orvinder" of the user's application data (ConfigHome, %APPDATA%, when it
// is an absolute path, else Home\AppData\Roaming); elsewhere "Orvinder.INI" in the
// folder "Orvinder" of the user's configuration folder (ConfigHome,
// $XDG_CONFIG_HOME, when it is an absolute path, else Home/.config).
QString SettingsFilePath(const QString& ExecutablePath, const QString& ConfigHome,
                         const QString& Home);

} // namespace Orvinder
