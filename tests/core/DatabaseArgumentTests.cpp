// The one rule by which a path that names a database becomes its definition file.
#include "copying/DatabaseArgument.h"
#include "definitions/GedErrors.h"
#include "platform/Platform.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace Orvinder {
namespace {

namespace fs = std::filesystem;

// The test's folder as the current folder, for relative paths and the empty one.
class TCurrentFolder {
public:
    explicit TCurrentFolder(const fs::path& Folder) : Before(fs::current_path()) {
        fs::current_path(Folder);
    }
    ~TCurrentFolder() { fs::current_path(Before); }

private:
    fs::path Before;
};

TEST(LocateDefinitionFile, AFolderStandsForItsControlGedAndAFileNamedSoForItself) {
    const Testing::TTempFolder Folder;
    Folder.WriteFile("Real/control.ged", "0 HEAD\r\n");
    Folder.WriteFile("Other/other.ged", "0 HEAD\r\n");
    Folder.WriteFile("Other/control.gbk", "0 HEAD\r\n");
    Folder.WriteFile("Upper/CONTROL.Ged", "0 HEAD\r\n");
    Folder.WriteFile("Empty/notes.txt", "");
    fs::create_directories(Folder.Path() / "Nested/control.ged");
    const TCurrentFolder Here(Folder.Path());
    // Paths as the program holds them, with the system's own separators.
    const auto Full = [&](const std::string& Name) {
        return PathString((fs::current_path() / FileSystemPath(Name)).make_preferred());
    };
    struct TCase {
        std::string Argument;
        std::string File;  // the path found, or where the rule looked
        std::string Error; // the reason it cannot be opened; empty when it can
    };
    const TCase Cases[] = {
        {"Real", "Real/control.ged", ""},
        {Full("Real"), "Real/control.ged", ""},
        {"Real/control.ged", "Real/control.ged", ""},
        {"./Empty/../Real/", "Real/control.ged", ""},
        {"Real/control.ged/", "Real/control.ged", ""},
        {"Upper/CONTROL.Ged", "Upper/CONTROL.Ged", ""},
        {"Other/other.ged", "Other/other.ged", std::string(NotADatabase)},
        {"Other/control.gbk", "Other/control.gbk", std::string(NotADatabase)},
        {"Empty/notes.txt", "Empty/notes.txt", std::string(NotADatabase)},
        {"Empty/missing.txt", "Empty/missing.txt", "No such file or directory"},
        {"Missing", "Missing", "No such file or directory"},
        {"Missing/control.ged", "Missing/control.ged", "No such file or directory"},
        {"Empty", "Empty/control.ged", "No such file or directory"},
        {"Nested", "Nested/control.ged", "Is a directory"},
        {"", "control.ged", "No such file or directory"},
    };
    for (const TCase& Case : Cases) {
        const std::string File = Full(Case.File);
        if (Case.Error.empty()) {
            EXPECT_EQ(LocateDefinitionFile(Case.Argument), File) << Case.Argument;
            EXPECT_EQ(FindDefinitionFile(Case.Argument), File) << Case.Argument;
            continue;
        }
        try {
            LocateDefinitionFile(Case.Argument);
            ADD_FAILURE() << "no error for \"" << Case.Argument << '"';
        } catch (const TInputOutputError& Error) {
            EXPECT_EQ(std::string(Error.what()), "Cannot open file " + File + ": " + Case.Error)
                << Case.Argument;
        }
        EXPECT_EQ(FindDefinitionFile(Case.Argument), std::nullopt) << Case.Argument;
    }
}

} // namespace
} // namespace Orvinder
