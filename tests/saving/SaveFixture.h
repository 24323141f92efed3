// A destination database in a temporary folder, a session on it, and the recorded file system.
#pragma once

#include "RecordingFileSystem.h"
#include "copying/CopySession.h"
#include "paths/PathRules.h"
#include "platform/Platform.h"
#include "saving/Save.h"
#include "support/GedBuilder.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/TreeText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// For readable failures.
void PrintTo(const TSaveResult& Result, std::ostream* Stream);

} // namespace Orvinder

namespace Orvinder::Testing {

using Strings = std::vector<std::string>;

// Two records, ALPHA with a picture, a report and a table; GAMMA a plain group,
// DELTA a group whose field needs the record BETA.
inline const Strings SaveSource = {
    "0 HEAD",       "0 @ALPHA@ RECORD", "1 FIELD text",      "1 @Card@ PICTURE c",
    "2 CONT c1",    "0 @BETA@ RECORD",  "1 FIELD date",      "0 @GAMMA@ GROUP",
    "1 FIELD text", "0 @DELTA@ GROUP",  "1 FIELD BETA",      "0 @Monthly@ REPORT",
    "1 OF ALPHA",   "1 LINE x",         "0 @Listing@ TABLE", "1 OF ALPHA",
    "1 COLUMN a",
};
// New records go behind OLD, new groups before SEX.
inline const Strings SaveDest = {"0 HEAD", "0 @OLD@ RECORD", "1 FIELD text", "0 @SEX@ CHOICE"};

class SaveFixture : public testing::Test {
protected:
    // Writes both databases (the destination's definition file with the bits 0640)
    // and chooses them, source first.
    void Load(const Strings& SourceText = SaveSource, const Strings& DestText = SaveDest) {
        SourcePath = Folder.WriteFile("Source/control.ged", FileBytes(SourceText));
        DestPath = Folder.WriteFile("Dest/control.ged", FileBytes(DestText));
        // Fixed bits, so that the steps that keep them read the same everywhere.
        std::filesystem::permissions(DestPath, std::filesystem::perms(0640));
        Session.SourceChosen(SourcePath);
        ASSERT_TRUE(Session.MayChooseDestination());
        Session.DestinationChosen(DestPath);
        ASSERT_TRUE(Dialogs.Shown().empty());
    }

    // Selects and clicks the source node at Path, then presses "Copy >>".
    void Copy(const std::string& Path) { CopyNode(NodeAt(Session.SourceTree(), Path)); }
    void CopyNode(TTreeNode Node) {
        ASSERT_NE(Node, NoNode) << "no such source node";
        Session.SourceTree().Select(Node);
        Session.SourceSelected();
        ASSERT_TRUE(Session.CanCopy())
            << "Copy >> disabled for " << Session.SourceTree().Text(Node);
        Session.Copy();
    }

    TSaveResult Save() { return SaveChanges(Session, Files); }

    std::string DestFolder() const { return PathString(Folder.Path() / "Dest"); }
    // Name in the destination's folder, with the system's own separators as the
    // program writes paths.
    std::string InDest(const std::string& Name) const {
        return PathString((FileSystemPath(DestFolder()) / FileSystemPath(Name)).make_preferred());
    }
    // The back-up's path as the save names it: beside the definition file.
    std::string BackUpPath() const {
        return PathString(FileSystemPath(DestPath).replace_extension(".gbk"));
    }
    std::string ReadDest(const std::string& Name) const {
        return ReadWholeFile(FileSystemPath(InDest(Name)));
    }
    // The names in the destination's folder, sorted.
    Strings DestNames() const;
    // The file's identity on its device: equal for two names of one file.
    unsigned long long FileNumber(const std::string& Name) const;

    TTempFolder Folder;
    TScriptedDialogs Dialogs;
    TCopySession Session{Dialogs};
    TRecordingFileSystem Files{PathString(Folder.Path() / "Dest")};
    std::string SourcePath;
    std::string DestPath;
};

// What Permissions reports for the destination's definition file as Load leaves
// it, as steps show it: the bits 0640 on POSIX; on Windows its attributes, of
// which a new file takes over none.
inline constexpr std::string_view DestBits = HostPathStyle == TPathStyle::Windows ? "0000" : "0640";

// SaveDest as a save writes it after a copy of ALPHA, and after one of BETA or
// GAMMA behind that.
inline const std::string SavedAlpha =
    FileBytes({"0 HEAD ", "0 @OLD@ RECORD ", "1 FIELD text", "0 @ALPHA@ RECORD ", "1 FIELD text",
               "1 @Card@ PICTURE c", "2 CONT c1", "0 @SEX@ CHOICE "});
inline const std::string SavedAlphaAndBeta = FileBytes(
    {"0 HEAD ", "0 @OLD@ RECORD ", "1 FIELD text", "0 @ALPHA@ RECORD ", "1 FIELD text",
     "1 @Card@ PICTURE c", "2 CONT c1", "0 @BETA@ RECORD ", "1 FIELD date", "0 @SEX@ CHOICE "});
inline const std::string SavedAlphaAndGamma = FileBytes(
    {"0 HEAD ", "0 @OLD@ RECORD ", "1 FIELD text", "0 @ALPHA@ RECORD ", "1 FIELD text",
     "1 @Card@ PICTURE c", "2 CONT c1", "0 @GAMMA@ GROUP ", "1 FIELD text", "0 @SEX@ CHOICE "});

// The steps that make the data files of the record type Name, in order.
Strings RecordTypeSteps(const std::string& Name);

// The three data files of a new record type.
inline const std::string IndexBytes(256, '\xFF');
inline const std::string DataBytes(8064, '\xFF');
inline const std::string SpaceBytes = std::string(2, '\0') + std::string(254, '\xFF');

} // namespace Orvinder::Testing
