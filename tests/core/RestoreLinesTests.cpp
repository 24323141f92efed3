// A version's lines made the destination's: the shortest edit as one step of the
// history, taken back and made again, and the record types that wait for data files.
#include "CopyFixture.h"

namespace Orvinder {
namespace {

using Testing::CopyFixture;
using Testing::Dump;
using Testing::Lines;
using Testing::Strings;

const Strings RestoreSource = {"0 HEAD", "0 @ALPHA@ RECORD", "1 FIELD text", "0 @GAMMA@ GROUP",
                               "1 FIELD date"};
const Strings RestoreDest = {"0 HEAD",        "0 @OLD@ RECORD", "1 FIELD text",
                             "2 LABEL Where", "1 FIELD date",   "0 @SEX@ CHOICE"};
// RestoreDest with one line changed in the middle and one added at the end.
const Strings Version = {"0 HEAD",       "0 @OLD@ RECORD", "1 FIELD text", "2 LABEL There",
                         "1 FIELD date", "0 @SEX@ CHOICE", "1 OPTION Male"};

class RestoreLinesTest : public CopyFixture {};

TEST_F(RestoreLinesTest, VersionIsOneStepThatUndoTakesBackAndRedoMakesAgain) {
    Load(RestoreSource, RestoreDest);
    Copy("Groups/GAMMA");
    const Strings AfterCopy = Dest();
    const TObjectList Wanted = Lines(Version);
    ASSERT_TRUE(Session.RestoreLines(Wanted, "Restored the version replaced at noon"));
    EXPECT_EQ(Dest(), Dump(Wanted));
    EXPECT_EQ(Session.ChangeSummary(),
              (Strings{"Copied group GAMMA", "Restored the version replaced at noon"}));
    Testing::TScriptedDialogs FreshDialogs;
    TCopySession Fresh(FreshDialogs);
    Fresh.DestinationChosen(Folder.WriteFile("Dest/control.ged", Testing::FileBytes(Version)));
    EXPECT_EQ(Testing::TreeLines(Session.DestTree()), Testing::TreeLines(Fresh.DestTree()))
        << "the tree is built anew";
    EXPECT_TRUE(Session.CanSave());

    // Only what differs is edited: of the lines read, the changed label alone is gone.
    std::vector<int> Removed;
    Session.ForEachRemovedReadLine([&](int Position, const TGedLine&) {
        Removed.push_back(Position);
    });
    EXPECT_EQ(Removed, std::vector<int>{3});

    Session.Undo();
    EXPECT_EQ(Dest(), AfterCopy);
    EXPECT_EQ(Session.ChangeSummary(), Strings{"Copied group GAMMA"});
    Session.Redo();
    EXPECT_EQ(Dest(), Dump(Wanted));
    Session.Undo();
    Session.Undo();
    EXPECT_EQ(Dest(), Dump(Lines(RestoreDest)));
    EXPECT_FALSE(Session.Modified());
}

TEST_F(RestoreLinesTest, LinesAlreadyTheVersionsMakeNoStep) {
    Load(RestoreSource, RestoreDest);
    EXPECT_FALSE(Session.RestoreLines(Lines(RestoreDest), "Restored"));
    EXPECT_FALSE(Session.Modified());
    EXPECT_FALSE(Session.CanUndo());
}

TEST_F(RestoreLinesTest, RecordTypeTheVersionLacksWaitsNoLongerForItsDataFiles) {
    Load(RestoreSource, RestoreDest);
    Copy("Records/ALPHA");
    ASSERT_EQ(Session.NewRecordTypes().GetState("ALPHA"), ftNewRecord);
    TObjectList WithAlpha = Lines(Version);
    WithAlpha.AddLine(0, "alpha", "RECORD", "");

    ASSERT_TRUE(Session.RestoreLines(WithAlpha, "Restored one with ALPHA"));
    EXPECT_EQ(Session.NewRecordTypes().GetState("ALPHA"), ftNewRecord)
        << "the version has the record, named in other letters";
    ASSERT_TRUE(Session.RestoreLines(Lines(Version), "Restored one without"));
    EXPECT_NE(Session.NewRecordTypes().GetState("ALPHA"), ftNewRecord);
    Session.Undo();
    EXPECT_EQ(Session.NewRecordTypes().GetState("ALPHA"), ftNewRecord);
}

} // namespace
} // namespace Orvinder
