// Copies whose place is the end of the destination file: an item into the file's
// last element, a record when the records end the file; and the copies that have
// no place at all because their landmark is missing.
#include "CopyFixture.h"

namespace Orvinder {
namespace {

using namespace Testing;

const Strings EndSource = {
    "0 HEAD",
    "0 @R@ RECORD",
    "1 @Pic@ PICTURE p",
    "2 CONT p1",
    "1 @Plan@ PLANPIC q",
    "0 @NEW@ RECORD",
    "1 FIELD text",
    "0 @G@ GROUP",
    "1 FIELD text",
    "0 @Rep@ REPORT",
    "1 OF R",
    "0 @Tbl@ TABLE",
    "1 OF R",
    "0 ACHART",
    "1 @Tall@ PICTURE t",
    "1 BRIEF new",
    "2 CONT n1",
};

TEST(CopyAtTheEnd, GoesAtTheEndWhereTheScanRunsOffItAndNowhereWithoutALandmark) {
    struct TCase {
        const char* Why;
        // The destination file's bytes, in the form Orvinder writes lines (a line
        // without a value ends with a space), so that lines left alone are written
        // back as they were read.
        std::string Dest;
        const char* Node;
        std::vector<TAnswer> Answers;
        std::string Written; // the bytes a save then writes
        const char* Listed;  // the destination node that lists the copy; "" for none
        const char* Error;   // the message shown; "" for none
    };
    const TCase Cases[] = {
        {"a picture into the last record",
         "0 HEAD \r\n0 @R@ RECORD \r\n",
         "Records/R/Pictures/Pic",
         {},
         "0 HEAD \r\n0 @R@ RECORD \r\n1 @Pic@ PICTURE p\r\n2 CONT p1\r\n",
         "Records/R/Pictures/Pic",
         ""},
        {"a picture into the last record, whose last line has no line end",
         "0 HEAD \r\n0 @R@ RECORD \r\n1 FIELD text",
         "Records/R/Pictures/Pic",
         {},
         "0 HEAD \r\n0 @R@ RECORD \r\n1 FIELD text\r\n1 @Pic@ PICTURE p\r\n2 CONT p1\r\n",
         "Records/R/Pictures/Pic",
         ""},
        {"a plan picture into the last record",
         "0 HEAD \r\n0 @R@ RECORD \r\n1 FIELD text\r\n",
         "Records/R/Plan Pictures/Plan",
         {},
         "0 HEAD \r\n0 @R@ RECORD \r\n1 FIELD text\r\n1 @Plan@ PLANPIC q\r\n",
         "Records/R/Plan Pictures/Plan",
         ""},
        {"a picture into a chart that ends a file without its closing line",
         "0 HEAD \r\n0 @R@ RECORD \r\n0 ACHART \r\n1 BRIEF old\r\n",
         "Charts/Ancestor Chart/Pictures/Tall",
         {},
         "0 HEAD \r\n0 @R@ RECORD \r\n0 ACHART \r\n1 BRIEF old\r\n1 @Tall@ PICTURE t\r\n",
         "Charts/Ancestor Chart/Pictures/Tall",
         ""},
        {"a chart script replacing the last lines of the file",
         "0 HEAD \r\n0 @R@ RECORD \r\n0 ACHART \r\n1 BRIEF old\r\n2 CONT o1\r\n",
         "Charts/Ancestor Chart/Pictures/BRIEF",
         {TAnswer::Ok},
         "0 HEAD \r\n0 @R@ RECORD \r\n0 ACHART \r\n1 BRIEF new\r\n2 CONT n1\r\n",
         "Charts/Ancestor Chart/Pictures/BRIEF",
         ""},
        {"a record when the records end the file",
         "0 HEAD \r\n0 @P@ RECORD \r\n1 FIELD text\r\n0 @Q@ RECORD \r\n",
         "Records/NEW",
         {},
         "0 HEAD \r\n0 @P@ RECORD \r\n1 FIELD text\r\n0 @Q@ RECORD \r\n0 @NEW@ RECORD \r\n1 FIELD "
         "text\r\n",
         "Records/NEW",
         ""},
        {"a report before the ancestor chart that ends the file",
         "0 HEAD \r\n0 @R@ RECORD \r\n0 ACHART \r\n",
         "Records/R/Reports/Rep",
         {},
         "0 HEAD \r\n0 @R@ RECORD \r\n0 @Rep@ REPORT \r\n1 OF R\r\n0 ACHART \r\n",
         "Records/R/Reports/Rep",
         ""},
        {"a table before the ancestor chart that ends the file",
         "0 HEAD \r\n0 @R@ RECORD \r\n0 ACHART \r\n",
         "Records/R/Tables/Tbl",
         {},
         "0 HEAD \r\n0 @R@ RECORD \r\n0 @Tbl@ TABLE \r\n1 OF R\r\n0 ACHART \r\n",
         "Records/R/Tables/Tbl",
         ""},
        {"a group with no choice line to go before",
         "0 HEAD \r\n0 @R@ RECORD \r\n",
         "Groups/G",
         {},
         "0 HEAD \r\n0 @R@ RECORD \r\n",
         "",
         "Internal failure - copy start not found"},
        {"a record with no record line to go behind",
         "0 HEAD \r\n0 @C@ CHOICE \r\n",
         "Records/NEW",
         {},
         "0 HEAD \r\n0 @C@ CHOICE \r\n",
         "",
         "Internal failure - copy start not found"},
        {"a report with no ancestor chart line to go before",
         "0 HEAD \r\n0 @R@ RECORD \r\n",
         "Records/R/Reports/Rep",
         {},
         "0 HEAD \r\n0 @R@ RECORD \r\n",
         "",
         "Internal failure - copy start not found"},
        {"a table with neither a report nor an ancestor chart line",
         "0 HEAD \r\n0 @R@ RECORD \r\n",
         "Records/R/Tables/Tbl",
         {},
         "0 HEAD \r\n0 @R@ RECORD \r\n",
         "",
         "Internal failure - copy start not found"},
    };
    for (const TCase& Case : Cases) {
        TTempFolder Folder;
        TScriptedDialogs Dialogs;
        TCopySession Session(Dialogs);
        Session.SourceChosen(Folder.WriteFile("Source/control.ged", FileBytes(EndSource)));
        Session.DestinationChosen(Folder.WriteFile("Dest/control.ged", Case.Dest));
        for (const TAnswer Answer : Case.Answers) {
            Dialogs.Answer({Answer});
        }
        Session.SourceTree().Select(NodeAt(Session.SourceTree(), Case.Node));
        Session.SourceSelected();
        ASSERT_TRUE(Session.CanCopy()) << Case.Why;
        const TCopyResult Result = Session.Copy();
        EXPECT_EQ(WriteLines(Session.DestLines()), Case.Written) << Case.Why;
        EXPECT_TRUE(Dialogs.AllAnswersUsed()) << Case.Why;
        if (*Case.Error == '\0') {
            EXPECT_EQ(Result, (TCopyResult{TCopyOutcome::Copied, "", 1, ""})) << Case.Why;
            EXPECT_NE(NodeAt(Session.DestTree(), Case.Listed), NoNode) << Case.Why;
            EXPECT_TRUE(Session.Modified()) << Case.Why;
        } else {
            EXPECT_EQ(Result, (TCopyResult{TCopyOutcome::Failed, Case.Error, 0, Case.Node}))
                << Case.Why;
            EXPECT_EQ(Dialogs.Shown().back(),
                      Shown(Case.Error, TMessageType::Error, TButtons::Ok, 120))
                << Case.Why;
            EXPECT_FALSE(Session.Modified()) << Case.Why;
        }
    }
}

} // namespace
} // namespace Orvinder
