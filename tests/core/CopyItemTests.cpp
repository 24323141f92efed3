// Copying pictures, plan pictures, chart scripts, reports and tables, with the
// replace questions and the limit of 20.
#include "CopyFixture.h"

namespace Orvinder {
namespace {

using Testing::CopyFixture;
using Testing::NodeAt;
using Testing::Shown;
using Testing::Strings;
using enum TMessageType;
using enum TButtons;

// Each element here feeds particular tests. Portrait carries a level 3 CONT line that must travel
// with it, Photo has more lines than its namesake in PictureDest, and Tall is a single line
// because the BRIEF line after it is not a continuation. NORMAL has no counterpart in PictureDest,
// while BRIEF has one.
const Strings PictureSource = {
    "0 HEAD",
    "0 @PERSON@ RECORD",
    "1 @Portrait@ PICTURE p",
    "2 CONT line 1",
    "3 CONT line 2",
    "1 @Plan2@ PLANPIC q",
    "1 @Photo@ PICTURE new photo",
    "2 CONT new 1",
    "2 CONT new 2",
    "2 CONT new 3",
    "1 FIELD text",
    "0 ACHART",
    "1 @Tall@ PICTURE",
    "1 BRIEF brief",
    "2 CONT b1",
    "1 NORMAL normal",
};

// The tests address these lines by the index noted beside each, so adding or removing one shifts
// their expectations. The landmarks are the plan picture at 5, the edit panel at 6 and the next
// level 0 line after an element. ACHART is deliberately the last element here: nothing at level 0
// follows it.
const Strings PictureDest = {
    "0 HEAD",                // 0
    "0 @PERSON@ RECORD",     // 1
    "1 FIELD text",          // 2
    "1 @Photo@ PICTURE old", // 3
    "2 CONT old 1",          // 4
    "1 @Plan1@ PLANPIC",     // 5
    "1 EDITPANEL",           // 6
    "0 @PLACE@ RECORD",      // 7
    "0 ACHART",              // 8
    "1 BRIEF old brief",     // 9
    "2 CONT ob1",            // 10
    "2 CONT ob2",            // 11
    "1 FIELD x",             // 12
};

// Builds an expected list. Lines is taken by value, so the shared constants stay unchanged, and At
// is an index into the list before the insertion: the first inserted line ends up at At and the
// old line At follows the last one. At must lie between 0 and the size of Lines.
Strings With(Strings Lines, int At, const Strings& Inserted) {
    Lines.insert(Lines.begin() + At, Inserted.begin(), Inserted.end());
    return Lines;
}

TEST_F(CopyFixture, NewPictureGoesBeforeTheFirstPlanPicture) {
    Load(PictureSource, PictureDest);
    Copy("Records/PERSON/Pictures/Portrait");
    EXPECT_EQ(Dest(),
              With(PictureDest, 5, {"1 @Portrait@ PICTURE p", "2 CONT line 1", "3 CONT line 2"}));
    EXPECT_TRUE(Dialogs.Shown().empty());
    // The node is looked up after the copy, so that it belongs to the tree as it stands now. Both
    // the category and the record above it must be open, otherwise the revealed node would be
    // hidden.
    const TTreeNode Pictures = NodeAt(Session.DestTree(), "Records/PERSON/Pictures");
    EXPECT_EQ(Session.RevealedNode(), Pictures);
    EXPECT_TRUE(Session.DestTree().IsExpanded(Pictures));
    EXPECT_TRUE(Session.DestTree().IsExpanded(NodeAt(Session.DestTree(), "Records/PERSON")));
    EXPECT_EQ(Session.NewRecordTypes().EntryCount(), 3);
}

TEST_F(CopyFixture, NewPlanPictureGoesBeforeTheEditPanel) {
    Load(PictureSource, PictureDest);
    Copy("Records/PERSON/Plan Pictures/Plan2");
    EXPECT_EQ(Dest(), With(PictureDest, 6, {"1 @Plan2@ PLANPIC q"}));
    EXPECT_EQ(Session.RevealedNode(), NodeAt(Session.DestTree(), "Records/PERSON/Plan Pictures"));
}

TEST_F(CopyFixture, NewPictureOfAChartGoesToTheEndOfItsElement) {
    Strings Dest = PictureDest;
    Dest.push_back("0 DCHART");
    Load(PictureSource, Dest);
    Copy("Charts/Ancestor Chart/Pictures/Tall");
    EXPECT_EQ(this->Dest(), With(Dest, 13, {"1 @Tall@ PICTURE"}));
}

TEST_F(CopyFixture, NewPictureInTheLastElementGoesToTheEndOfTheFile) {
    Load(PictureSource, PictureDest);
    Copy("Charts/Ancestor Chart/Pictures/Tall");
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_EQ(Dest(), With(PictureDest, 13, {"1 @Tall@ PICTURE"}));
    EXPECT_TRUE(Session.Modified());
}

TEST_F(CopyFixture, ReplacingAPictureAsksAndKeepsItsPlace) {
    Load(PictureSource, PictureDest);
    const auto Question =
        Shown("PERSON PICTURE Photo already exists: replace it?", Confirmation, OkCancel, 100);

    Dialogs.Answer({TAnswer::Cancel});
    Copy("Records/PERSON/Pictures/Photo");
    EXPECT_EQ(Dialogs.Shown(), (std::vector{Question}));
    EXPECT_EQ(Dest(), PictureDest);
    EXPECT_TRUE(Session.CanCopy()) << "Cancel leaves Copy >> enabled";
    EXPECT_FALSE(Session.Modified());

    Dialogs.Answer({TAnswer::Ok});
    Session.Copy();
    EXPECT_EQ(Dialogs.Shown(), (std::vector{Question, Question})) << "pressing again asks again";
    Strings Expected = PictureDest;
    Expected.erase(Expected.begin() + 3, Expected.begin() + 5);
    EXPECT_EQ(Dest(), With(Expected, 3,
                           {"1 @Photo@ PICTURE new photo", "2 CONT new 1", "2 CONT new 2",
                            "2 CONT new 3"}));
    EXPECT_TRUE(Session.Modified());
}

TEST_F(CopyFixture, ReplacingAPictureAtTheEndOfTheList) {
    Strings Dest = {"0 HEAD", "0 @PERSON@ RECORD", "1 @Photo@ PICTURE old", "2 CONT old"};
    Load(PictureSource, Dest);
    Dialogs.Answer({TAnswer::Ok});
    Copy("Records/PERSON/Pictures/Photo");
    EXPECT_EQ(this->Dest(), (Strings{"0 HEAD", "0 @PERSON@ RECORD", "1 @Photo@ PICTURE new photo",
                                     "2 CONT new 1", "2 CONT new 2", "2 CONT new 3"}));
}

TEST_F(CopyFixture, ChartScriptReplacesTheScriptOfItsTag) {
    Load(PictureSource, PictureDest);
    Dialogs.Answer({TAnswer::Ok});
    Copy("Charts/Ancestor Chart/Pictures/BRIEF");
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Shown("Ancestor Chart Picture BRIEF already exists: replace it?",
                                 Confirmation, OkCancel, 100)}));
    Strings Expected = PictureDest;
    Expected.erase(Expected.begin() + 9, Expected.begin() + 12);
    EXPECT_EQ(Dest(), With(Expected, 9, {"1 BRIEF brief", "2 CONT b1"}));
}

// Chart scripts are replaced but not added: the destination chart has BRIEF and no NORMAL. The
// button is enabled all the same, as Copy asserts, so the error appears only when it is pressed.
TEST_F(CopyFixture, ChartScriptWithoutAScriptOfItsTagIsAnError) {
    Load(PictureSource, PictureDest);
    Copy("Charts/Ancestor Chart/Pictures/NORMAL");
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{
                  Shown("Internal error - failed to find existing Chart script", Error, Ok, 120)}));
    EXPECT_EQ(Dest(), PictureDest);
}

// The only PERSON in this destination is a group, and a group does not count as the owner of a
// plan picture, even though its name matches.
TEST_F(CopyFixture, PlanPictureOfAGroupOwnerIsNoRecordType) {
    Load(PictureSource, {"0 HEAD", "0 @PERSON@ GROUP", "1 FIELD text", "0 @X@ CHOICE"});
    Copy("Records/PERSON/Plan Pictures/Plan2");
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Shown("Internal Error - no such record-type", Error, Ok, 120)}));
    EXPECT_FALSE(Session.Modified());
}

TEST_F(CopyFixture, NewPlanPictureGoesIntoTheRecordThatTheCheckFound) {
    // The check looks for a plan picture's owner among records and charts only; the
    // group of the same name that comes first must not receive it unseen.
    const Strings Dest = {"0 HEAD",       "0 @PERSON@ GROUP",  "1 FIELD text",
                          "0 @X@ CHOICE", "0 @PERSON@ RECORD", "1 EDITPANEL",
                          "0 ACHART"};
    Load(PictureSource, Dest);
    Copy("Records/PERSON/Plan Pictures/Plan2");
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_EQ(this->Dest(), With(Dest, 5, {"1 @Plan2@ PLANPIC q"}));
    const TTreeNode PlanPictures = NodeAt(Session.DestTree(), "Records/PERSON/Plan Pictures");
    // Without this check the comparison below would also pass if the category were missing and
    // nothing had been revealed, as both sides would be NoNode.
    ASSERT_NE(PlanPictures, NoNode);
    EXPECT_EQ(Session.RevealedNode(), PlanPictures);
}

TEST_F(CopyFixture, PicturesAreNeverRefusedForRoom) {
    Strings Source = {"0 HEAD", "0 @PERSON@ RECORD"};
    Strings Dest = {"0 HEAD", "0 @PERSON@ RECORD"};
    for (int Index = 0; Index < 25; ++Index) {
        Dest.push_back("1 @P" + std::to_string(Index) + "@ PICTURE");
    }
    Source.push_back("1 @New@ PICTURE");
    Dest.push_back("0 @OTHER@ RECORD");
    Load(Source, Dest);
    Copy("Records/PERSON/Pictures/New");
    EXPECT_EQ(this->Dest()[27], "1 @New@ PICTURE");
}

// A source with report R0 and table T0 of PERSON, and a destination with Count
// reports and Count tables of PERSON named R1... and T1...
struct TLimitCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* Kind;
    // The tag of the level 0 line. Its first letter also starts the names of the generated
    // elements, as in R1 or T1.
    const char* Tag;
    // Serves both as the text of the tree node under the record and as the last word of the
    // refusal message.
    const char* Category;
};

class CopyLimits : public CopyFixture, public testing::WithParamInterface<TLimitCase> {
protected:
    void LoadWith(int Count) {
        const std::string Tag = GetParam().Tag;
        Strings Dest = {"0 HEAD", "0 @PERSON@ RECORD"};
        for (int Index = 1; Index <= Count; ++Index) {
            Dest.push_back("0 @" + std::string(1, Tag[0]) + std::to_string(Index) + "@ " + Tag);
            Dest.push_back("1 OF PERSON");
        }
        Dest.push_back("0 ACHART");
        // The source holds two elements: number 0, which the destination lacks, and number 1,
        // which replaces the one there. Number 0 names its record in lower case, so it is listed
        // under PERSON only if names are compared without regard to case.
        Load({"0 HEAD", "0 @PERSON@ RECORD", "0 @" + std::string(1, Tag[0]) + "0@ " + Tag,
              "1 OF person", "1 BODY new", "0 @" + std::string(1, Tag[0]) + "1@ " + Tag,
              "1 OF PERSON", "1 BODY replaced"},
             Dest);
    }

    std::string Label() const {
        return std::string(GetParam().Tag) == "REPORT" ? Session.ReportCountText()
                                                       : Session.TableCountText();
    }
    std::string Node(const char* Name) const {
        return std::string("Records/PERSON/") + GetParam().Category + "/" + Name;
    }
};

// The limit itself may be reached: 19 and one more make 20, without any message.
TEST_P(CopyLimits, NineteenLeaveRoomForOneMore) {
    LoadWith(19);
    const std::string Prefix(1, GetParam().Tag[0]);
    EXPECT_EQ(Label(), "19/20");
    Copy(Node((Prefix + "0").c_str()));
    EXPECT_EQ(Label(), "20/20");
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_EQ(Session.RevealedNode(),
              NodeAt(Session.DestTree(), std::string("Records/PERSON/") + GetParam().Category));
}

// A full destination does not disable the button; the refusal comes when it is pressed. A
// replacement leaves the number at 20 and is therefore allowed, after the usual question.
TEST_P(CopyLimits, TwentyRefuseANewOneButReplaceAnExistingOne) {
    LoadWith(20);
    const std::string Prefix(1, GetParam().Tag[0]);
    const Strings Before = Dest();
    Copy(Node((Prefix + "0").c_str()));
    EXPECT_EQ(Dialogs.Shown(), (std::vector{Shown(std::string("Too many ") + GetParam().Category,
                                                  Warning, Ok, 110)}));
    EXPECT_EQ(Dest(), Before);
    EXPECT_FALSE(Session.Modified());

    // Drops the warning from the first half, so that the texts compared below hold the question
    // alone.
    Dialogs.Forget();
    Dialogs.Answer({TAnswer::Ok});
    Copy(Node((Prefix + "1").c_str()));
    EXPECT_EQ(Dialogs.Texts(), (Strings{"PERSON " + std::string(GetParam().Tag) + " " + Prefix +
                                        "1 already exists: replace it?"}));
    Strings Expected = Before;
    Expected[3] = "1 OF PERSON";
    Expected.insert(Expected.begin() + 4, "1 BODY replaced");
    EXPECT_EQ(Dest(), Expected) << "the old element is replaced in its place";
    EXPECT_EQ(Label(), "20/20");
}

TEST_P(CopyLimits, ACopyCountedTwiceMayNotPassTheLimit) {
    // Two records whose names differ only in case list every report or table that
    // names them twice: nine of them and one of OTHER make 19, and the new one,
    // listed twice too, would make 21.
    const std::string Tag = GetParam().Tag;
    const std::string Prefix(1, Tag[0]);
    Strings Dest = {"0 HEAD", "0 @Person@ RECORD", "0 @PERSON@ RECORD", "0 @OTHER@ RECORD"};
    for (int Index = 1; Index <= 9; ++Index) {
        Dest.push_back("0 @" + Prefix + std::to_string(Index) + "@ " + Tag);
        Dest.push_back("1 OF PERSON");
    }
    Dest.insert(Dest.end(), {"0 @" + Prefix + "X@ " + Tag, "1 OF OTHER", "0 ACHART"});
    Load({"0 HEAD", "0 @PERSON@ RECORD", "0 @" + Prefix + "0@ " + Tag, "1 OF person"}, Dest);
    ASSERT_EQ(Label(), "19/20");
    Copy(Node((Prefix + "0").c_str()));
    EXPECT_EQ(Dialogs.Shown(), (std::vector{Shown(std::string("Too many ") + GetParam().Category,
                                                  Warning, Ok, 110)}));
    EXPECT_EQ(this->Dest(), Dest);
    EXPECT_EQ(Label(), "19/20");
    EXPECT_FALSE(Session.Modified());
    EXPECT_TRUE(Session.CanCopy()) << "a refused copy leaves the button as it was";
}

// The last argument builds the name of each case from Kind, so that failures read as Reports or
// Tables instead of a number.
INSTANTIATE_TEST_SUITE_P(Kinds, CopyLimits,
                         testing::Values(TLimitCase{"Reports", "REPORT", "Reports"},
                                         TLimitCase{"Tables", "TABLE", "Tables"}),
                         [](const testing::TestParamInfo<TLimitCase>& Info) {
                             return std::string(Info.param.Kind);
                         });

// Rep1 exists in the destination too, but has four lines here against two there, so a replacement
// must change the length of the list. NewTbl and NewRep are new and belong to different records.
const Strings ReportSource = {
    "0 HEAD",      "0 @PERSON@ RECORD", "0 @PLACE@ RECORD", "0 @NewTbl@ TABLE", "1 OF PERSON",
    "1 COLUMN a",  "0 @NewRep@ REPORT", "1 OF PLACE",       "1 LINE x",         "0 @Rep1@ REPORT",
    "1 OF PERSON", "1 LINE longer",     "1 LINE longer",    "0 ACHART",
};

const Strings ReportDest = {
    "0 HEAD",            // 0
    "0 @PERSON@ RECORD", // 1
    "0 @PLACE@ RECORD",  // 2
    "0 @Tbl1@ TABLE",    // 3
    "1 OF PERSON",       // 4
    "0 @Rep1@ REPORT",   // 5
    "1 OF PERSON",       // 6
    "0 ACHART",          // 7
};

TEST_F(CopyFixture, NewTableGoesBeforeTheFirstReportAndNewReportBeforeTheAncestorChart) {
    Load(ReportSource, ReportDest);
    Copy("Records/PERSON/Tables/NewTbl");
    EXPECT_EQ(Dest(), With(ReportDest, 5, {"0 @NewTbl@ TABLE", "1 OF PERSON", "1 COLUMN a"}));
    Copy("Records/PLACE/Reports/NewRep");
    EXPECT_EQ(Dest(), With(With(ReportDest, 5, {"0 @NewTbl@ TABLE", "1 OF PERSON", "1 COLUMN a"}),
                           10, {"0 @NewRep@ REPORT", "1 OF PLACE", "1 LINE x"}));
    EXPECT_EQ(Session.ReportCountText(), "2/20");
    EXPECT_EQ(Session.TableCountText(), "2/20");
}

TEST_F(CopyFixture, ReplacingAReportRemovesTheWholeOldElement) {
    Load(ReportSource, ReportDest);
    Dialogs.Answer({TAnswer::Ok});
    Copy("Records/PERSON/Reports/Rep1");
    Strings Expected = ReportDest;
    Expected.erase(Expected.begin() + 5, Expected.begin() + 7);
    EXPECT_EQ(Dest(), With(Expected, 5,
                           {"0 @Rep1@ REPORT", "1 OF PERSON", "1 LINE longer", "1 LINE longer"}));
}

// With neither a report nor an ancestor chart in the destination, both kinds lack the line they
// would go before. The second copy shows that the first failure does not block further attempts.
TEST_F(CopyFixture, ReportsWithoutALandmarkCannotBePlaced) {
    Load(ReportSource, {"0 HEAD", "0 @PERSON@ RECORD", "0 @PLACE@ RECORD"});
    Copy("Records/PLACE/Reports/NewRep");
    Copy("Records/PERSON/Tables/NewTbl");
    EXPECT_EQ(Dialogs.Texts(), (Strings{"Internal failure - copy start not found",
                                        "Internal failure - copy start not found"}));
    EXPECT_EQ(Dest(), (Strings{"0 HEAD", "0 @PERSON@ RECORD", "0 @PLACE@ RECORD"}));
}

TEST_F(CopyFixture, ReportPlacedBeforeItsRecordIsTakenOutAgain) {
    const Strings Dest = {"0 HEAD", "0 @PERSON@ RECORD", "0 ACHART", "0 @PLACE@ RECORD"};
    Load(ReportSource, Dest);
    ASSERT_TRUE(Click("Records/PLACE/Reports/NewRep"));
    Session.Copy();
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Shown("Internal failure - copied item is not listed under its owner",
                                 Error, Ok, 120)}));
    EXPECT_EQ(this->Dest(), Dest);
    EXPECT_FALSE(Session.Modified());
    EXPECT_FALSE(Session.CanSave());
    EXPECT_EQ(Session.ReportCountText(), "0/20");
    EXPECT_EQ(Testing::TreeLines(Session.DestTree()).size(), 6u)
        << "the tree was rebuilt without it";
}

TEST_F(CopyFixture, RecordThatAReportNamesMayNotPassTheLimit) {
    // Twenty reports of PERSON, and one of NEW that no record lists yet: the copied
    // record NEW would list it as the twenty-first.
    Strings Dest = {"0 HEAD", "0 @PERSON@ RECORD"};
    for (int Index = 1; Index <= 20; ++Index) {
        Dest.push_back("0 @R" + std::to_string(Index) + "@ REPORT");
        Dest.push_back("1 OF PERSON");
    }
    Dest.insert(Dest.end(), {"0 @Waiting@ REPORT", "1 OF NEW", "0 @C@ CHOICE", "0 ACHART"});
    Load({"0 HEAD", "0 @NEW@ RECORD", "1 FIELD HOUSE", "2 LABEL Home", "0 @HOUSE@ GROUP"}, Dest);
    ASSERT_EQ(Session.ReportCountText(), "20/20");
    Dialogs.Answer({TAnswer::Yes});
    Copy("Records/NEW");
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Shown("Include Group/Record HOUSE", Confirmation, YesNo, 100),
                           Shown("Too many Reports", Warning, Ok, 110)}));
    EXPECT_EQ(this->Dest(), Dest) << "neither NEW nor the group it would bring along";
    EXPECT_EQ(Session.ReportCountText(), "20/20");
    EXPECT_FALSE(Session.Modified());
    EXPECT_EQ(Session.DestTypes().GetState("HOUSE"), ftUnknown)
        << "the answer is forgotten with the copy, so the next copy asks again";
    EXPECT_EQ(Session.NewRecordTypes().GetState("NEW"), ftUnknown);
}

TEST_F(CopyFixture, ReplacedReportKeepsItsPlaceAndListing) {

    // also named NewRep, names PLACE too, so a replacement keeps the listing.
    const Strings Dest = {"0 HEAD", "0 @PLACE@ RECORD", "0 @NewRep@ REPORT", "1 OF place",
                          "1 OLD",  "0 ACHART"};
    Load(ReportSource, Dest);
    Dialogs.Answer({TAnswer::Ok});
    Copy("Records/PLACE/Reports/NewRep");
    // The three old lines, from the header to OLD, give way to three new ones at the same index.
    // The record's name is matched without regard to case, since the old report says place and the
    // new one PLACE.
    EXPECT_EQ(this->Dest(), (Strings{"0 HEAD", "0 @PLACE@ RECORD", "0 @NewRep@ REPORT",
                                     "1 OF PLACE", "1 LINE x", "0 ACHART"}));
    EXPECT_TRUE(Session.Modified());
}

} // namespace
} // namespace Orvinder
