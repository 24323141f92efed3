// TSettings: the window's settings file, whose failed writes never stop the program.
#pragma once

#include "ErrorReport.h"
#include "IniFile.h"

#include <string>
#include <string_view>

namespace Orvinder {

// The sections and keys of the settings file. The chooser's key is its role.
namespace SettingsKeys {
inline constexpr std::string_view Form = "Form";
inline constexpr std::string_view Left = "Left";
inline constexpr std::string_view Top = "Top";
// The window's outer size, and whether it was maximised (1) or not (0).
inline constexpr std::string_view Width = "Width";
inline constexpr std::string_view Height = "Height";
inline constexpr std::string_view Maximised = "Maximised";
inline constexpr std::string_view StartFolder = "StartFolder";
// The key of the folder last chosen for a plan file, beside the choosers' roles.
inline constexpr std::string_view PlanRole = "Plan";
// How many versions of each destination the history keeps.
inline constexpr std::string_view History = "History";
inline constexpr std::string_view Versions = "Versions";
} // namespace SettingsKeys

// The settings file as the window and the chooser use it. Reads come from the
// file as it is now. A write that fails is reported once per run by the error
// report, later failures silently, and the caller always goes on: a choice or
// the closing of the window is never stopped by a settings file that cannot be
// written. It owns its TIniFile; the error report is used, not owned.
class TSettings {
public:
    TSettings(std::string FilePath, TErrorReport& Errors);

    const std::string& FileName() const { return IniFile.FileName(); }

    std::string ReadString(std::string_view Section, std::string_view Key,
                           std::string_view Default) const {
        return IniFile.ReadString(Section, Key, Default);
    }
    int ReadInteger(std::string_view Section, std::string_view Key, int Default) const {
        return IniFile.ReadInteger(Section, Key, Default);
    }

    void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
    void WriteInteger(std::string_view Section, std::string_view Key, int Value);

private:
    template <typename TWrite>
    void Tolerate(TWrite&& Write);

    TIniFile IniFile;
    TErrorReport& Errors;
    bool WriteFailureReported = false;
};

} // namespace Orvinder
