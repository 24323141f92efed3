// Settings writes that report their first failure and never stop the caller.
#include "Settings.h"

#include "definitions/GedErrors.h"

namespace Orvinder {

// Sends each settings write through Tolerate, which catches TInputOutputError, shows only the
// first one in the object's lifetime and lets the caller go on, while other exceptions still pass
// through.
TSettings::TSettings(std::string FilePath, TErrorReport& Errors)
    : IniFile(std::move(FilePath)), Errors(Errors) {}

template <typename TWrite>
void TSettings::Tolerate(TWrite&& Write) {
    try {
        Write();
    } catch (const TInputOutputError& Error) {
        if (!WriteFailureReported) {
            // Set before the report, so a write that fails while the error is being shown stays
            // silent.
            WriteFailureReported = true;
            Errors.ShowError(Error.what());
        }
    }
}

void TSettings::WriteString(std::string_view Section, std::string_view Key,
                            std::string_view Value) {
    Tolerate([&] { IniFile.WriteString(Section, Key, Value); });
}

void TSettings::WriteInteger(std::string_view Section, std::string_view Key, int Value) {
    Tolerate([&] { IniFile.WriteInteger(Section, Key, Value); });
}

} // namespace Orvinder
