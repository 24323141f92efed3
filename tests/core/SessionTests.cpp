// Choosing the source and the destination, the same-file rule, unsaved changes and
// files that cannot be read.
#include "CopyFixture.h"
#include "definitions/GedErrors.h"
#include "paths/PathRules.h"
#include "platform/Platform.h"
#include "support/ExpectError.h"

#include <filesystem>

namespace Orvinder {
namespace {

using Testing::CopyFixture;
using Testing::NodeAt;
using Testing::Shown;
using Testing::Strings;
using Testing::TreeLines;
using enum TMessageType;
using enum TButtons;

// The two sides share no name: NEW and G occur only in the source, OLD and C only in the
// destination. So both NEW and G can be copied in, and a NEW found in the destination must come
// from a copy.
const Strings SessionSource = {"0 HEAD", "0 @NEW@ RECORD", "1 FIELD text", "0 @G@ GROUP"};
const Strings SessionDest = {"0 HEAD", "0 @OLD@ RECORD", "0 @C@ CHOICE"};

TEST_F(CopyFixture, SourceMayNotBeTheDestination) {
    Load(SessionSource, SessionDest);
    const Strings SourceTree = TreeLines(Session.SourceTree());
    Session.SourceChosen(DestPath);
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Shown("Source may not be same as Destination", Warning, Ok, 110)}));
    EXPECT_EQ(Session.SourceFile(), "");
    EXPECT_EQ(TreeLines(Session.SourceTree()), SourceTree) << "the tree keeps the previous source";
    EXPECT_FALSE(Session.CanCopy());

    // With no source file, the destination may now be the file the source tree shows.
    Dialogs.Forget();
    ASSERT_TRUE(Session.MayChooseDestination());
    Session.DestinationChosen(SourcePath);
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_EQ(Session.DestFile(), SourcePath);
}

TEST_F(CopyFixture, DestinationMayNotBeTheSource) {
    Load(SessionSource, SessionDest);
    ASSERT_TRUE(Click("Records/NEW"));
    Session.DestinationChosen(SourcePath);
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Shown("Destination may not be same as Source", Warning, Ok, 110)}));
    EXPECT_EQ(Session.DestFile(), "");
    EXPECT_EQ(Dest(), Testing::Dump(Testing::Lines(SessionDest)))
        << "the previous destination stays shown";
    EXPECT_FALSE(Session.CanCopy()) << "no destination to copy to";
}

TEST_F(CopyFixture, NamesThatDifferInCaseAreTwoFilesWhereTheFileSystemKeepsThemApart) {
    if (HostPathStyle == TPathStyle::Windows) {
        GTEST_SKIP() << "Windows' file systems ignore letter case: source and Source are one";
    }
    Load(SessionSource, SessionDest);
    // The fixture's source is Source/control.ged, so this path differs from it in one letter.
    // Where case counts, the write makes a second folder and a second file, and the rule must
    // compare files, not names with their case folded.
    const std::string Other =
        Folder.WriteFile("source/control.ged", Testing::FileBytes(SessionDest));
    ASSERT_NE(Other, SourcePath);
    Session.DestinationChosen(Other);
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_EQ(Session.DestFile(), Other);
}

// Another name of the file the other side has chosen, made in the test's folder.
struct TAliasCase {
    const char* What;
    // Gets the test's folder and the file to be renamed, makes what the alias needs on disk, and
    // returns the alias as a path string. The lambdas below capture nothing, so they convert to
    // this plain pointer.
    std::string (*Make)(const std::filesystem::path& Folder, const std::string& File);
    // Symbolic links need a privilege on Windows that users lack.
    bool SymbolicLink = false;
};

// Each case reaches the chosen file by a path whose text differs from the file's own, so comparing
// the two strings would let it pass.
const TAliasCase AliasCases[] = {
    {"a symbolic link",
     [](const std::filesystem::path& Folder, const std::string& File) {
         std::filesystem::create_directories(Folder / "Alias");
         // The target comes first and the link second. The folder Alias has to exist before a link
         // can be put into it.
         std::filesystem::create_symlink(FileSystemPath(File), Folder / "Alias" / "control.ged");
         return PathString(Folder / "Alias" / "control.ged");
     },
     true},
    {"a hard link",
     [](const std::filesystem::path& Folder, const std::string& File) {
         std::filesystem::create_directories(Folder / "Alias");
         // A hard link is a second name of equal rank, with nothing to resolve. Following links
         // does not lead back to the first name, so only the identity of the file tells that the
         // two are one.
         std::filesystem::create_hard_link(FileSystemPath(File), Folder / "Alias" / "control.ged");
         return PathString(Folder / "Alias" / "control.ged");
     }},
    {"a linked folder",
     [](const std::filesystem::path& Folder, const std::string& File) {
         // Here Alias is itself the link, so no folder of that name may exist beforehand. The last
         // part of the path is then an ordinary file, and only the folder above it is an alias.
         std::filesystem::create_directory_symlink(FileSystemPath(File).parent_path(),
                                                   Folder / "Alias");
         return PathString(Folder / "Alias" / "control.ged");
     },
     true},
    {"a path through ..",
     [](const std::filesystem::path& Folder, const std::string& File) {
         const std::filesystem::path Path = FileSystemPath(File);
         // For Source/control.ged the result is Alias/../Source/control.ged. Alias must be a real
         // folder, since a POSIX system looks it up before it steps back out of it.
         std::filesystem::create_directories(Folder / "Alias");
         return PathString(Folder / "Alias" / ".." / Path.parent_path().filename() /
                           Path.filename());
     }},
};

TEST_F(CopyFixture, OtherNamesOfTheSourceAreRefusedAsDestination) {
    for (const TAliasCase& Case : AliasCases) {
        if (Case.SymbolicLink && HostPathStyle == TPathStyle::Windows) {
            continue;
        }
        SCOPED_TRACE(Case.What);
        // Clears what the case before left, or making the next link would fail because its name is
        // taken. A link is removed as a link, so the folder it points to keeps its files.
        std::filesystem::remove_all(Folder.Path() / "Alias");
        // Loaded anew for each case, because a refusal leaves the session without a destination.
        Load(SessionSource, SessionDest);
        const std::string Alias = Case.Make(Folder.Path(), SourcePath);
        Session.DestinationChosen(Alias);
        EXPECT_EQ(Dialogs.Shown(),
                  (std::vector{Shown("Destination may not be same as Source", Warning, Ok, 110)}));
        EXPECT_EQ(Session.DestFile(), "");
        // The refusal also drops the remembered state of the file, not just its name, so the state
        // of the old destination cannot be taken for that of a file still chosen.
        EXPECT_FALSE(Session.DestFileState().Exists());
        Dialogs.Forget();
    }
}

TEST_F(CopyFixture, OtherNamesOfTheDestinationAreRefusedAsSource) {
    for (const TAliasCase& Case : AliasCases) {
        if (Case.SymbolicLink && HostPathStyle == TPathStyle::Windows) {
            continue;
        }
        SCOPED_TRACE(Case.What);
        std::filesystem::remove_all(Folder.Path() / "Alias");
        Load(SessionSource, SessionDest);
        // The roles are swapped: the alias names the destination, and it is the source that is
        // given up.
        Session.SourceChosen(Case.Make(Folder.Path(), DestPath));
        EXPECT_EQ(Dialogs.Shown(),
                  (std::vector{Shown("Source may not be same as Destination", Warning, Ok, 110)}));
        EXPECT_EQ(Session.SourceFile(), "");
        Dialogs.Forget();
    }
}

TEST_F(CopyFixture, DestinationIsRememberedAsRead) {
    Load(SessionSource, SessionDest);
    EXPECT_EQ(Session.DestFileState(), TFileState::OfContent(Testing::FileBytes(SessionDest)));
    Session.DestinationChoiceCancelled();
    EXPECT_EQ(Session.DestFileState(), TFileState::OfContent(Testing::FileBytes(SessionDest)))
        << "a cancelled chooser keeps the destination";
    // The folder Gone is never made, so the read fails. The state then equals a default one
    // instead of keeping that of the destination before.
    EXPECT_THROW(Session.DestinationChosen(PathString(Folder.Path() / "Gone/control.ged")),
                 TInputOutputError);
    EXPECT_EQ(Session.DestFileState(), TFileState());
}

TEST_F(CopyFixture, DestinationStateIsOfTheFileAsItStandsNotAsParsed) {
    // A carriage return inside a line and a Ctrl-Z are taken out of the text in
    // place while it is parsed; bytes after the end of the lines are never parsed.
    const std::string Bytes =
        "0 HEAD\r\n0 @P@ RECORD\r\n1 FIELD te\rxt\r\n1 LABEL Born\x1aon\r\n\x1atrailing";
    Load(SessionSource, SessionDest);
    Session.DestinationChosen(Folder.WriteFile("Odd/control.ged", Bytes));
    EXPECT_EQ(Session.DestFileState(), TFileState::OfContent(Bytes));
    // The four are HEAD, P, FIELD and LABEL. The lone carriage return in the FIELD line does not
    // split it, and the bytes after the last line end make no fifth line.
    EXPECT_EQ(Session.DestLines().Count(), 4);
}

TEST_F(CopyFixture, UnsavedChangesAreAbandonedOnlyOnYes) {
    Load(SessionSource, SessionDest);
    const Strings AsRead = Dest();
    const Strings TreeAsRead = TreeLines(Session.DestTree());
    Copy("Records/NEW");
    const Strings Changed = Dest();
    ASSERT_NE(Changed, AsRead);
    ASSERT_TRUE(Session.Modified());

    Dialogs.Answer({TAnswer::No});
    EXPECT_FALSE(Session.MayChooseDestination());
    EXPECT_EQ(Dest(), Changed) << "No keeps the changes";
    EXPECT_TRUE(Session.Modified());
    EXPECT_TRUE(Session.CanSave());

    // Yes takes the changes back before the chooser opens, so that whatever it then
    // does, they are gone.
    Dialogs.Answer({TAnswer::Yes});
    ASSERT_TRUE(Session.MayChooseDestination());
    EXPECT_EQ(Dest(), AsRead);
    EXPECT_EQ(TreeLines(Session.DestTree()), TreeAsRead);
    EXPECT_FALSE(Session.CanUndo());
    EXPECT_FALSE(Session.CanRedo());
    EXPECT_TRUE(Session.ChangeSummary().empty());
    EXPECT_EQ(Session.NewRecordTypes().GetState("NEW"), ftUnknown)
        << "no data files for an abandoned record";
    Session.DestinationChoiceCancelled();
    EXPECT_EQ(Dest(), AsRead) << "a cancelled chooser keeps the file as read";
    EXPECT_FALSE(Session.Modified());
    EXPECT_FALSE(Session.CanSave());
    EXPECT_FALSE(Session.BackedUp());
    EXPECT_TRUE(Session.MayClose());
    EXPECT_EQ(Dialogs.Texts(), (Strings{"Abandon changes?", "Abandon changes?"}));
    EXPECT_EQ(Dialogs.Shown()[0], Shown("Abandon changes?", Confirmation, YesNo, 100));

    // The node can be copied again (Copy checks that "Copy >>" is enabled), as into
    // the file as read.
    Copy("Records/NEW");
    EXPECT_EQ(Dest(), Changed);
    EXPECT_TRUE(Session.Modified());
}

TEST_F(CopyFixture, ClosingWithUnsavedChangesAsks) {
    Load(SessionSource, SessionDest);
    EXPECT_TRUE(Session.MayClose());
    Copy("Records/NEW");
    // The answers are used up in order, one for each question. The first MayClose above comes
    // before any change and asks nothing, which is why two messages are expected after three
    // calls.
    Dialogs.Answer({TAnswer::No, TAnswer::Yes});
    EXPECT_FALSE(Session.MayClose());
    EXPECT_TRUE(Session.MayClose());
    EXPECT_EQ(Dialogs.Shown().size(), 2u);
}

TEST_F(CopyFixture, ChoosingTheDestinationAgainReadsItFromDiskAndForgetsCopies) {
    Load(SessionSource, SessionDest);
    Copy("Records/NEW");
    Dialogs.Answer({TAnswer::Yes});
    ASSERT_TRUE(Session.MayChooseDestination());
    Session.DestinationChosen(DestPath);
    EXPECT_EQ(Dest(), Testing::Dump(Testing::Lines(SessionDest)));
    EXPECT_EQ(Session.NewRecordTypes().GetState("NEW"), ftUnknown);
    EXPECT_EQ(Session.NewRecordTypes().EntryCount(), 3);
    EXPECT_EQ(Session.DestTypes().GetState("NEW"), ftUnknown);
    EXPECT_EQ(Session.RevealedNode(), NoNode) << "no node of the new tree was revealed";
    EXPECT_TRUE(Session.CanCopy()) << "the selected source node is judged again";
}

TEST_F(CopyFixture, ChoosingTheSourceAgainReadsItFromDisk) {
    Load(SessionSource, SessionDest);
    ASSERT_TRUE(Click("Records/NEW"));
    Folder.WriteFile("Source/control.ged", Testing::FileBytes({"0 HEAD", "0 @OTHER@ GROUP"}));
    Session.SourceChosen(SourcePath);
    EXPECT_FALSE(Session.CanCopy());
    EXPECT_EQ(TreeLines(Session.SourceTree()),
              (Strings{"Source [0]+", "  Groups [0]+", "    OTHER [1]"}));
    Session.SourceChoiceCancelled();
    EXPECT_FALSE(Session.CanCopy());
}

TEST_F(CopyFixture, UnreadableDestinationLeavesNoDestination) {
    Load(SessionSource, SessionDest);
    Copy("Records/NEW");
    ASSERT_TRUE(Click("Groups/G"));
    const std::string Missing = PathString(Folder.Path() / "Gone" / "control.ged");
    Dialogs.Answer({TAnswer::Yes});
    ASSERT_TRUE(Session.MayChooseDestination());
    Testing::ExpectError([&] { Session.DestinationChosen(Missing); },
                         "Cannot open file " + Missing + ": No such file or directory");
    EXPECT_EQ(Session.DestFile(), "");
    EXPECT_EQ(Session.DestLines().Count(), 0);
    EXPECT_EQ(Session.DestTree().Root(), NoNode);
    EXPECT_EQ(Session.ReportCountText(), "0/20");
    EXPECT_EQ(Session.TableCountText(), "0/20");
    EXPECT_EQ(Session.DestTypes().EntryCount(), 3);
    EXPECT_EQ(Session.NewRecordTypes().EntryCount(), 3);
    EXPECT_FALSE(Session.Modified());
    EXPECT_FALSE(Session.BackedUp());
    EXPECT_FALSE(Session.CanCopy());
    EXPECT_FALSE(Session.CanSave());
}

TEST_F(CopyFixture, UnreadableSourceLeavesNoSource) {
    Load(SessionSource, SessionDest);
    const std::string Folder = PathString(this->Folder.Path());
    EXPECT_THROW(Session.SourceChosen(Folder), TInputOutputError);
    EXPECT_EQ(Session.SourceFile(), "");
    EXPECT_EQ(Session.SourceLines().Count(), 0);
    EXPECT_EQ(Session.SourceTree().Root(), NoNode);
    EXPECT_FALSE(Session.CanCopy());
    EXPECT_EQ(Session.DestFile(), DestPath) << "the destination is not affected";
}

TEST_F(CopyFixture, DestinationCountsAndLabels) {
    EXPECT_EQ(Session.ReportCountText(), "") << "empty until a destination is read";
    Load(SessionSource, {"0 HEAD", "0 @P@ RECORD", "0 @R@ REPORT", "1 OF p", "0 @T@ TABLE",
                         "1 OF P", "0 @T2@ TABLE", "1 OF P"});
    EXPECT_EQ(Session.ReportCount(), 1);
    EXPECT_EQ(Session.TableCount(), 2);
    EXPECT_EQ(Session.ReportCountText(), "1/20");
    EXPECT_EQ(Session.TableCountText(), "2/20");
}

} // namespace
} // namespace Orvinder
