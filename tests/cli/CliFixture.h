// End-to-end fixture: orvinder-cli run on scratch copies of databases in a temporary folder.
#pragma once

#include "RunProgram.h"
#include "platform/Platform.h"
#include "support/HostFiles.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace Orvinder::Testing {

using Strings = std::vector<std::string>;

class CliTest : public testing::Test {
protected:
    // Every orvinder-cli of the test keeps its history in a folder of the test's own.
    CliTest() { SetUserDataFolder(PathString(DataFolder.Path())); }

    // Runs the built orvinder-cli with standard input from a plain file.
    static TProgramResult Cli(const Strings& Arguments, const std::string& Input = "") {
        return RunProgram(ORVINDER_CLI_PATH, Arguments, Input);
    }

    // Runs orvinder-cli copy from Source to Dest with the nodes and options after them.
    static TProgramResult Copy(const std::string& Source, const std::string& Dest,
                               const Strings& NodesAndOptions, const std::string& Input = "") {
        Strings Arguments = {"copy", Source, Dest};
        Arguments.insert(Arguments.end(), NodesAndOptions.begin(), NodesAndOptions.end());
        return Cli(Arguments, Input);
    }

    // A scratch copy of the example database Name; returns its folder.
    std::string Example(const std::string& Name) const { return Example(Name, Name); }

    // A scratch copy of the example database Name in the folder CopyName below the
    // temporary folder; returns that folder.
    std::string Example(const std::string& Name, const std::string& CopyName) const {
        const std::filesystem::path Target = Folder.Path() / CopyName;
        std::filesystem::copy(std::filesystem::path(ORVINDER_EXAMPLES_DIR) / Name, Target,
                              std::filesystem::copy_options::recursive);
        return PathString(Target);
    }

    // Writes Name/control.ged with the lines, each ended by CR LF; returns the folder.
    std::string Database(const std::string& Name, const Strings& Lines) const {
        return PathString(
            FileSystemPath(Folder.WriteFile(Name + "/control.ged", Joined(Lines))).parent_path());
    }

    // Name below the folder, with the system's own separators as the program
    // writes paths.
    std::string Path(const std::string& Name) const {
        return PathString((Folder.Path() / FileSystemPath(Name)).make_preferred());
    }

    // The lines of a file, split at CR LF; the file must end with one.
    Strings LinesOf(const std::string& Name) const {
        const std::string Bytes = ReadWholeFile(Folder.Path() / FileSystemPath(Name));
        Strings Lines;
        std::size_t Start = 0;
        for (std::size_t End; (End = Bytes.find("\r\n", Start)) != std::string::npos;
             Start = End + 2) {
            Lines.push_back(Bytes.substr(Start, End - Start));
        }
        EXPECT_EQ(Start, Bytes.size()) << Name << " does not end with CR LF";
        return Lines;
    }

    // Every file below the folder with its bytes, to show that nothing was written.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> Files;
        for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder.Path())) {
            if (Entry.is_regular_file()) {
                std::string Name =
                    PathString(std::filesystem::relative(Entry.path(), Folder.Path()));
                std::replace(Name.begin(), Name.end(), '\\', '/'); // as on POSIX
                Files[Name] = ReadWholeFile(Entry.path());
            }
        }
        return Files;
    }

    static std::string Joined(const Strings& Lines) {
        std::string Bytes;
        for (const std::string& Line : Lines) {
            Bytes += Line + "\r\n";
        }
        return Bytes;
    }

    // Apart from Folder, so that what a test finds below Folder is the databases'.
    TTempFolder DataFolder;
    TTempFolder Folder;
};

// The lines of a text, one per "\n"-ended line, for comparing printed output.
inline Strings OutputLines(const std::string& Text) {
    Strings Lines;
    std::size_t Start = 0;
    for (std::size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1) {
        Lines.push_back(Text.substr(Start, End - Start));
    }
    if (Start != Text.size()) {
        Lines.push_back(Text.substr(Start) + "<no line end>");
    }
    return Lines;
}

} // namespace Orvinder::Testing
