// Definition files off the beaten track, through the session as the window uses it and
// through the save: a file cut short is never a destination, one looked at or copied
// from is read up to where it stops, with a warning; long values and a byte-order mark
// come through a copy and a save whole.
#include "SaveFixture.h"
#include "dialogs/Messages.h"
#include "saving/HostFileSystem.h"
#include "support/HostFiles.h"

#include <map>
#include <optional>

namespace Orvinder {
namespace {

using Testing::Dump;
using Testing::Expected;
using Testing::FileBytes;
using Testing::SaveFixture;
using Testing::Strings;
using Testing::TShownMessage;
using Testing::TreeLines;
using enum TMessageType;
using enum TButtons;

// Every file below Folder with its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& Folder) {
    std::map<std::string, std::string> Files;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder)) {
        if (Entry.is_regular_file()) {
            Files[PathString(std::filesystem::relative(Entry.path(), Folder))] =
                Testing::ReadWholeFile(Entry.path());
        }
    }
    return Files;
}

struct TDamageCase {
    const char* Name;
    // What follows the destination's lines, or what comes between two of them.
    std::string Bytes;
    // Where the file is cut short (the line's number and beginning), if it is; else
    // the bytes the save writes after a copy of GAMMA.
    std::optional<std::pair<int, std::string>> CutShort;
    std::string Saved;
};

const std::string Head = "0 HEAD \r\n0 @OLD@ RECORD \r\n1 FIELD text\r\n";
const std::string Choice = "0 @SEX@ CHOICE \r\n";
const std::string SavedWithGamma = Head + "0 @GAMMA@ GROUP \r\n1 FIELD text\r\n" + Choice;

const TDamageCase DamageCases[] = {
    {"a bad line early", "0 HEAD \r\nthis line was typed by hand\r\n0 @OLD@ RECORD \r\n" + Choice,
     std::pair{2, std::string("this line was typed by hand")}, ""},
    {"a bad line late", Head + Choice + "1 VALUE f\r\n1 VALUE m\r\n  @open RECORD\r\n0 ACHART \r\n",
     std::pair{7, std::string("  @open RECORD")}, ""},
    {"a bad last line", Head + Choice + std::string(80, 'x'), std::pair{5, std::string(60, 'x')},
     ""},
    {"an empty line mid-file", Head + "\r\n" + Choice, std::pair{4, std::string()}, ""},
    {"a Ctrl-Z end", Head + Choice + "\x1a" "anything at all\r\n", std::nullopt, SavedWithGamma},
    {"trailing empty lines", Head + Choice + "\r\n\r\n   \r\n\r\n", std::nullopt,
     SavedWithGamma},
};

class DamagedDestination : public SaveFixture {
protected:
    // The source, and a first destination read and copied into as the window would
    // have it before the damaged one is chosen.
    void SetUp() override {
        Load();
        Copy("Records/ALPHA");
        Dialogs.Forget();
    }

    // Chooses the file with these bytes as the window does after a press of
    // Choose, answering Yes to "Abandon changes?" when it is asked.
    void ChooseDamaged(const std::string& Bytes) {
        DamagedPath = Folder.WriteFile("Damaged/control.ged", Bytes);
        if (Session.Modified()) {
            Dialogs.Answer({TAnswer::Yes});
        }
        ASSERT_TRUE(Session.MayChooseDestination());
        ShownBefore = Dump(Session.DestLines());
        Dialogs.Forget();
        Session.DestinationChosen(DamagedPath);
    }

    std::string DamagedPath;
    // The lines of the destination before the damaged one was chosen.
    Strings ShownBefore;
};

TEST_F(DamagedDestination, ACutShortFileIsRefusedBeforeAnythingChanges) {
    for (const TDamageCase& Case : DamageCases) {
        SCOPED_TRACE(Case.Name);
        ChooseDamaged(Case.Bytes);
        const auto Before = FilesBelow(Folder.Path());
        const Strings DestTree = TreeLines(Session.DestTree());
        if (!Case.CutShort) {
            EXPECT_EQ(Dialogs.Shown(), std::vector<TShownMessage>{});
            EXPECT_EQ(Session.DestFile(), DamagedPath);
            Copy("Groups/GAMMA");
            THostFileSystem Host;
            SaveChanges(Session, Host);
            EXPECT_EQ(Dialogs.Shown(), std::vector<TShownMessage>{});
            EXPECT_EQ(Testing::ReadWholeFile(DamagedPath), Case.Saved);
            EXPECT_EQ(Testing::ReadWholeFile(FileSystemPath(DamagedPath).replace_extension(".gbk")),
                      Case.Bytes);
            continue;
        }
        const auto& [Line, Beginning] = *Case.CutShort;
        EXPECT_EQ(Dialogs.Shown(),
                  (std::vector{Expected(Messages::CutShortDestination,
                                        {DamagedPath, std::to_string(Line), Beginning})}));
        EXPECT_EQ(Session.DestFile(), "") << "no destination";
        EXPECT_FALSE(Session.DestFileState().Exists());
        EXPECT_EQ(Dump(Session.DestLines()), ShownBefore) << "the previous destination is shown";
        EXPECT_FALSE(Session.CanSave());
        Session.SourceTree().Select(Testing::NodeAt(Session.SourceTree(), "Groups/GAMMA"));
        Session.SourceSelected();
        EXPECT_FALSE(Session.CanCopy());
        EXPECT_EQ(Session.Copy().Outcome, TCopyOutcome::NotCopyable);
        THostFileSystem Host;
        SaveChanges(Session, Host);
        EXPECT_EQ(FilesBelow(Folder.Path()), Before) << "nothing written anywhere";
        EXPECT_EQ(TreeLines(Session.DestTree()), DestTree);
        EXPECT_EQ(Dialogs.Shown().size(), 1u);
    }
}

TEST_F(DamagedDestination, TheRefusalNamesTheFileTheLineAndItsBeginning) {
    ChooseDamaged(DamageCases[0].Bytes);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0],
              (TShownMessage{DamagedPath +
                                 " cannot be read whole: line 2 is not a definition line (\"this "
                                 "line was typed by hand\"). It may not be the Destination; "
                                 "nothing was changed.",
                             Error, Ok, HelpContexts::Errors}));
}

// A database that a copy would refuse can be looked at: the lines before the one
// that stopped the reading, with a warning; nothing can be copied into it then, nor
// into any destination chosen that way, until one is chosen to copy into.
TEST_F(DamagedDestination, LookedAtOnlyItIsReadUpToTheLineWithAWarning) {
    const std::string Path = Folder.WriteFile("Damaged/control.ged", DamageCases[0].Bytes);
    Dialogs.Answer({TAnswer::Yes});
    ASSERT_TRUE(Session.MayChooseDestination());
    Dialogs.Forget();
    Session.DestinationChosenToLookAt(Path);
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{TShownMessage{Path +
                                             " cannot be read whole: line 2 is not a definition "
                                             "line (\"this line was typed by hand\"). Only the "
                                             "lines before it are read.",
                                         Warning, Ok, HelpContexts::Warnings}}));
    EXPECT_EQ(Session.DestFile(), Path);
    EXPECT_EQ(Dump(Session.DestLines()), Strings{"0 HEAD"});
    EXPECT_TRUE(Session.Compares());
    for (const char* Node : {"Groups/GAMMA", "Records/ALPHA"}) {
        Session.SourceTree().Select(Testing::NodeAt(Session.SourceTree(), Node));
        Session.SourceSelected();
        EXPECT_FALSE(Session.CanCopy()) << Node;
        EXPECT_FALSE(Session.CanCopyAlone(Testing::NodeAt(Session.SourceTree(), Node))) << Node;
        EXPECT_EQ(Session.Copy().Outcome, TCopyOutcome::NotCopyable);
    }
    EXPECT_FALSE(Session.CanSave());

    // A whole file looked at takes no copy either; chosen to copy into, it does.
    Dialogs.Forget();
    Session.DestinationChosenToLookAt(DestPath);
    EXPECT_EQ(Dialogs.Shown(), std::vector<TShownMessage>{});
    EXPECT_FALSE(Session.CanCopy());
    Session.DestinationChosen(DestPath);
    EXPECT_TRUE(Session.CanCopy()) << "ALPHA, selected, is judged again";
}

TEST_F(DamagedDestination, ASourceCutShortIsCopiedFromUpToTheLineWithOneWarning) {
    const std::string Path = Folder.WriteFile(
        "Damaged/control.ged", FileBytes({"0 HEAD", "0 @GAMMA@ GROUP", "1 FIELD text", "oops",
                                          "0 @DELTA@ GROUP", "1 FIELD date"}));
    Dialogs.Answer({TAnswer::Yes});
    ASSERT_TRUE(Session.MayChooseDestination());
    Session.DestinationChosen(DestPath);
    Dialogs.Forget();
    Session.SourceChosen(Path);
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::CutShortRead, {Path, "4", "oops"})}));
    EXPECT_EQ(TreeLines(Session.SourceTree()),
              (Strings{"Damaged [0]+", "  Groups [0]+", "    GAMMA [1]"}));
    Dialogs.Forget();
    Copy("Groups/GAMMA");
    Save();
    EXPECT_EQ(Dialogs.Shown(), std::vector<TShownMessage>{}) << "the warning comes once";
    EXPECT_EQ(ReadDest("control.ged"), SavedWithGamma);
}

// A value longer than 255 characters: one in a line that no copy touches survives a
// copy and a save byte for byte, and one copied from the source arrives whole.
TEST_F(SaveFixture, LongValuesAreCopiedAndWrittenWhole) {
    const std::string Untouched = "2 NOTE " + std::string(300, 'n') + "\r\n";
    const std::string Copied = "2 NOTE " + std::string(150, 'a') + std::string(150, 'b');
    Strings Source = Testing::SaveSource;
    Source.insert(Source.begin() + 9, Copied); // in GAMMA, after its field
    SourcePath = Folder.WriteFile("Source/control.ged", FileBytes(Source));
    const std::string DestBytes = Head + Untouched + Choice;
    DestPath = Folder.WriteFile("Dest/control.ged", DestBytes);
    Session.SourceChosen(SourcePath);
    Session.DestinationChosen(DestPath);
    EXPECT_EQ(Session.DestLines()[3].Value().size(), 300u);
    Copy("Groups/GAMMA");
    Save();
    EXPECT_EQ(Dialogs.Shown(), std::vector<TShownMessage>{});
    EXPECT_EQ(ReadDest("control.ged"),
              Head + Untouched + "0 @GAMMA@ GROUP \r\n1 FIELD text\r\n" + Copied + "\r\n" + Choice);
    EXPECT_EQ(ReadDest("control.gbk"), DestBytes);
}

// A file that Notepad saved: its byte-order mark stays first and no line is lost.
TEST_F(SaveFixture, AByteOrderMarkStaysFirstThroughACopyAndASave) {
    const std::string Mark = "\xEF\xBB\xBF";
    const std::string DestBytes = Mark + Head + Choice;
    SourcePath = Folder.WriteFile("Source/control.ged", FileBytes(Testing::SaveSource));
    DestPath = Folder.WriteFile("Dest/control.ged", DestBytes);
    Session.SourceChosen(SourcePath);
    Session.DestinationChosen(DestPath);
    EXPECT_EQ(Dump(Session.DestLines()),
              (Strings{"0 HEAD", "0 @OLD@ RECORD", "1 FIELD text", "0 @SEX@ CHOICE"}));
    EXPECT_EQ(TreeLines(Session.DestTree()),
              (Strings{"Dest [0]+", "  Records [0]+", "    OLD [1]"}));
    Copy("Groups/GAMMA");
    Copy("Records/ALPHA");
    Save();
    EXPECT_EQ(ReadDest("control.ged"),
              Mark + Head + "0 @ALPHA@ RECORD \r\n1 FIELD text\r\n1 @Card@ PICTURE c\r\n"
                            "2 CONT c1\r\n0 @GAMMA@ GROUP \r\n1 FIELD text\r\n" +
                  Choice);
    EXPECT_EQ(ReadDest("control.gbk"), DestBytes);
}

} // namespace
} // namespace Orvinder
