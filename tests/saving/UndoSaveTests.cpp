// A save after undo and redo writes what a session without the undone presses writes,
// and a save ends the history.
#include "SaveFixture.h"

#include <algorithm>

namespace Orvinder {
namespace {

using Testing::FileBytes;
using Testing::NodeAt;
using Testing::SaveDest;
using Testing::SaveFixture;
using Testing::SaveSource;
using Testing::Strings;

// What a save left in the destination's folder: every file's name and bytes.
using TFolderContent = std::vector<std::pair<std::string, std::string>>;

// Runs the actions on a new session over fresh copies of the save fixture's
// databases, saves, and returns the destination's folder. An action is a source
// node's path (click and "Copy >>"), "undo", "redo", or an answer ("ok", "yes",
// "no") for the question of the next copy.
TFolderContent SavedAfter(const Strings& Actions) {
    Testing::TTempFolder Folder;
    const std::string Source = Folder.WriteFile("Source/control.ged", FileBytes(SaveSource));
    const std::string Dest = Folder.WriteFile("Dest/control.ged", FileBytes(SaveDest));
    Testing::TScriptedDialogs Dialogs;
    TCopySession Session(Dialogs);
    Session.SourceChosen(Source);
    Session.DestinationChosen(Dest);
    for (const std::string& Action : Actions) {
        if (Action == "undo") {
            Session.Undo();
        } else if (Action == "redo") {
            Session.Redo();
        } else if (Action == "ok" || Action == "yes" || Action == "no") {
            Dialogs.Answer({Action == "ok"    ? TAnswer::Ok
                            : Action == "yes" ? TAnswer::Yes
                                              : TAnswer::No});
        } else {
            const TTreeNode Node = NodeAt(Session.SourceTree(), Action);
            EXPECT_NE(Node, NoNode) << Action;
            Session.SourceTree().Select(Node);
            Session.SourceSelected();
            EXPECT_TRUE(Session.CanCopy()) << Action;
            Session.Copy();
        }
    }
    EXPECT_TRUE(Dialogs.AllAnswersUsed());
    THostFileSystem Files;
    SaveChanges(Session, Files);
    TFolderContent Content;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder.Path() / "Dest")) {
        Content.emplace_back(Entry.path().filename().string(),
                             Testing::ReadWholeFile(Entry.path()));
    }
    std::sort(Content.begin(), Content.end());
    return Content;
}

TEST(UndoSave, ASaveAfterUndoWritesWhatASessionWithoutThePressWrites) {
    const struct {
        const char* What;
        Strings WithUndo;
        Strings Without;
    } Cases[] = {
        {"a record undone", {"Records/ALPHA", "Records/BETA", "undo"}, {"Records/ALPHA"}},
        {"an included record undone with its group",
         {"Records/ALPHA", "yes", "Groups/DELTA", "undo"},
         {"Records/ALPHA"}},
        {"a copy after an undo", {"Records/ALPHA", "undo", "Groups/GAMMA"}, {"Groups/GAMMA"}},
        {"undone twice and redone once",
         {"Records/ALPHA", "Records/BETA", "undo", "undo", "redo"},
         {"Records/ALPHA"}},
        {"a replace undone",
         {"Records/ALPHA", "ok", "Records/ALPHA/Pictures/Card", "undo"},
         {"Records/ALPHA"}},
        {"a replace undone and redone",
         {"Records/ALPHA", "ok", "Records/ALPHA/Pictures/Card", "undo", "redo"},
         {"Records/ALPHA", "ok", "Records/ALPHA/Pictures/Card"}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const TFolderContent Undone = SavedAfter(Case.WithUndo);
        EXPECT_EQ(Undone, SavedAfter(Case.Without));
        // Comparing the two folders would not notice a file that both sessions wrote by mistake,
        // so this looks for BETA.dat by name. Both cases that copy Records/BETA also undo it.
        EXPECT_TRUE(std::none_of(Undone.begin(), Undone.end(), [](const auto& File) {
            return File.first == "BETA.dat";
        })) << "an undone record type gets no data files";
    }
}

TEST_F(SaveFixture, ASaveEndsTheHistoryAndTheNextCopyIsTheOnlyChange) {
    Load();
    Copy("Records/ALPHA");
    Copy("Records/BETA");
    Session.Undo();
    // One copy is done and one undone here, so the history can go both ways before the save.
    // Without that, the two EXPECT_FALSE checks on it below would prove nothing.
    ASSERT_TRUE(Session.CanRedo());
    Save();
    EXPECT_FALSE(Session.CanUndo());
    EXPECT_FALSE(Session.CanRedo());
    EXPECT_TRUE(Session.ChangeSummary().empty());
    EXPECT_FALSE(Session.Modified());

    Copy("Groups/GAMMA");
    // ALPHA is missing from the summary because changes are now counted from the save, not from
    // the load.
    EXPECT_EQ(Session.ChangeSummary(), Strings{"Copied group GAMMA"});
    Session.Undo();
    EXPECT_FALSE(Session.Modified()) << "back to what the save wrote";
    // The undo has to stop at the saved lines, which include ALPHA, and not at the lines first
    // loaded.
    EXPECT_EQ(WriteLines(Session.DestLines()), ReadDest("control.ged"));
}

TEST_F(SaveFixture, ASaveThatWroteNothingKeepsTheHistory) {
    Load();
    Copy("Records/ALPHA");
    // The failure is placed on the step that gives the back-up its final name. Save() then shows a
    // message and returns; an exception here would fail the test.
    Files.FailStepsStartingWith("rename control.gbk.~ to control.gbk");
    Save();
    ASSERT_EQ(Dialogs.Texts(), Strings{"Unable to make back-up file"});
    EXPECT_TRUE(Session.CanUndo());
    EXPECT_TRUE(Session.Modified());
}

} // namespace
} // namespace Orvinder
