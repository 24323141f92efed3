// orvinder-cli copy end to end: each kind of copy saved into Parish, and messages of the save.
#include "CliFixture.h"

#include <functional>

namespace Orvinder {
namespace {

using Testing::CliTest;
using Testing::OutputLines;
using Testing::ReadWholeFile;
using Testing::Strings;

using TFiles = std::map<std::string, std::string>;
using TEdit = std::function<void(Strings&)>;

// Finds the first line equal to Anchor at or after the first line equal to Within,
// removes Remove lines there and puts Block in their place.
TEdit Edit(const std::string& Within, const std::string& Anchor, const Strings& Block,
           int Remove = 0) {
    // The closure captures by value because the edits are stored in a table and run long after the
    // arguments of this call are gone. It returns void, which ASSERT_NE needs; a failed assertion
    // leaves only the closure, with Lines unchanged, and the caller goes on.
    return [=](Strings& Lines) {
        const auto Start = std::find(Lines.begin(), Lines.end(), Within);
        // If Within is not found, Start is already the end, so this search ends there too and the
        // one assertion below covers both misses.
        const auto At = std::find(Start, Lines.end(), Anchor);
        ASSERT_NE(At, Lines.end()) << "no line " << Anchor << " after " << Within;
        // With Remove 0 the range is empty and nothing is erased. Otherwise at least Remove lines
        // must follow from At on. The insertion goes through the returned iterator, since erasing
        // may invalidate At.
        const auto Erased = Lines.erase(At, At + Remove);
        Lines.insert(Erased, Block.begin(), Block.end());
    };
}

// Using the anchor as its own starting point selects the first equal line in the whole file.
// Successive blocks before one anchor therefore end up in the order of the calls: each new block
// lands between the earlier one and the anchor.
TEdit InsertBefore(const std::string& Anchor, const Strings& Block) {
    return Edit(Anchor, Anchor, Block);
}

// The three empty data files of a new record type in Parish.
TFiles DataFiles(const std::string& Name) {
    // The result is two zero bytes followed by 254 bytes of 0xFF, 256 in all.
    std::string Spaces(256, '\xFF');
    Spaces[0] = Spaces[1] = '\0';
    // The keys must have the form that Snapshot() gives its paths, because the two maps are
    // compared whole.
    return {{"Parish/" + Name + ".ind", std::string(256, '\xFF')},
            {"Parish/" + Name + ".dat", std::string(8064, '\xFF')},
            {"Parish/" + Name + ".spc", Spaces}};
}

// The blank at the end of the level 0 line is part of the expected text, as lines are compared
// exactly. The field of type PLACE is what makes a copy of this group ask for the record PLACE.
const Strings Residence = {"0 @RESIDENCE@ GROUP ",
                           "1 FIELD PLACE",
                           "2 LABEL Place",
                           "1 FIELD date",
                           "2 LABEL From",
                           "1 FIELD date",
                           "2 LABEL Until",
                           "1 @Summary@ PICTURE Lived at [Place]",
                           "2 CONT from [From] until [Until]"};
// Reached only through PLACE: RESIDENCE has a PLACE field, and PLACE has a COORDINATES field.
const Strings Coordinates = {
    "0 @COORDINATES@ GROUP ", "1 FIELD text",      "2 LABEL Latitude",
    "1 FIELD text",           "2 LABEL Longitude", "1 @Grid@ PICTURE [Latitude] N, [Longitude] W"};
// The COORDINATES field makes the inclusion go one step further, hence the second question in the
// first case of the table.
const Strings Place = {"0 @PLACE@ RECORD ",
                       "1 FIELD text",
                       "2 LABEL Place name",
                       "1 FIELD text",
                       "2 LABEL County",
                       "1 FIELD COORDINATES",
                       "2 LABEL Position",
                       "1 FIELD longtext",
                       "2 LABEL Description",
                       "1 @Gazetteer@ PICTURE [Place name], [County]",
                       "2 CONT [Position]",
                       "1 @Map@ PLANPIC Grid 1 x 3",
                       "2 CONT A1 Place name   A2 County   A3 Position",
                       "1 EDITPANEL Place name, County",
                       "1 EDITPANEL Position, Description"};
const Strings Longevity = {"0 @Longevity@ REPORT ", "1 FOR PERSON", "1 TITLE Who lived longest",
                           "1 SORT Death", "1 LINE [Name]  [Birth] - [Death]"};
const Strings Ancestry = {"0 @Ancestry@ REPORT ", "1 FOR PERSON", "1 TITLE Ancestry outline",
                          "1 LINE [Name]", "1 LINE     born [Birth], died [Death]"};

const Strings SourceRecord = {"0 @SOURCE@ RECORD ",
                              "1 FIELD text",
                              "2 LABEL Title",
                              "1 FIELD text",
                              "2 LABEL Archive",
                              "1 FIELD text",
                              "2 LABEL Reference",
                              "1 FIELD date",
                              "2 LABEL Consulted",
                              "1 FIELD longtext",
                              "2 LABEL Transcript",
                              "1 @Citation@ PICTURE [Title]",
                              "2 CONT [Archive], [Reference] (seen [Consulted])",
                              "1 EDITPANEL Title, Archive, Reference, Consulted",
                              "1 EDITPANEL Transcript"};
const Strings Card = {"1 @Card@ PICTURE [Name] ([Sex])", "2 CONT [Birth] - [Death]"};
const Strings Lifespans = {"0 @Lifespans@ TABLE ", "1 FOR PERSON",   "1 TITLE Years lived",
                           "1 COLUMN Name",        "1 COLUMN Birth", "1 COLUMN Death"};

// One row of the table: a copy to run on a fresh Parish, and everything expected to differ
// afterwards.
struct TSavedCase {
    std::string Name;
    Strings Arguments;
    // The lines expected on standard error, complete and in order; an empty list means that
    // nothing may be printed there.
    Strings Err;
    // Applied in order, each to the result of the one before, so an anchor may be a line that an
    // earlier edit put in.
    std::vector<TEdit> Edits;
    // Names of the record types for which the save has to create data files; a group or picture
    // adds none.
    Strings NewRecordTypes;
};

class CopySaveTest : public CliTest {
protected:
    // Parish is read here, before any copy runs, so Original and ParishLines stay the reference
    // for the whole test even when a test creates the folder anew.
    void SetUp() override {
        Source = Example("Heritage");
        Dest = Example("Parish");
        Original = ReadWholeFile(Dest + "/control.ged");
        ParishLines = LinesOf("Parish/control.ged");
    }

    // This overload hides the three-argument one of the base class, so the call has to name
    // CliTest.
    Testing::TProgramResult Copy(const Strings& NodesAndOptions) {
        return CliTest::Copy(Source, Dest, NodesAndOptions);
    }

    // The files after a save of the edited Parish: the new definition file, the
    // back-up holding the old one, and the data files of the new record types.
    TFiles Saved(const TFiles& Before, const std::vector<TEdit>& Edits,
                 const Strings& NewRecordTypes) {
        // Works on a copy, so that the edits of one case do not leak into the next.
        Strings Lines = ParishLines;
        for (const TEdit& Apply : Edits) {
            Apply(Lines);
        }
        // Starting from Before keeps the files the save must not touch in the expectation. The two
        // assignments below replace an entry or add it, so an older back-up is expected to be
        // overwritten.
        TFiles Files = Before;
        Files["Parish/control.ged"] = Joined(Lines);
        Files["Parish/control.gbk"] = Original;
        for (const std::string& Name : NewRecordTypes) {
            // The merge adds only keys that are not there yet, so a data file already in Before
            // would keep its old content in the expectation.
            Files.merge(DataFiles(Name));
        }
        return Files;
    }

    std::string Source;
    std::string Dest;
    // The definition file byte for byte, as the back-up must hold it.
    std::string Original;
    // The same file as lines, the starting point for the edits.
    Strings ParishLines;
};

TEST_F(CopySaveTest, EachKindOfCopyIsSavedWithBackUpAndDataFiles) {
    const std::vector<TSavedCase> Cases = {
        {"group bringing along a record and a group",
         {"Groups/RESIDENCE", "--include=yes"},
         {"Confirm: Include Group/Record PLACE [Yes]",
          "Confirm: Include Group/Record COORDINATES [Yes]"},
         {InsertBefore("0 @SEX@ CHOICE ", Residence), InsertBefore("0 @Census@ TABLE ", Place),
          InsertBefore("0 @SEX@ CHOICE ", Coordinates)},
         {"PLACE"}},
        {"group whose field of a missing type is left out",
         {"Groups/OCCUPATION", "--include=no"},
         {"Confirm: Include Group/Record CLASS [No]"},
         {InsertBefore("0 @SEX@ CHOICE ",
                       {"0 @OCCUPATION@ GROUP ", "1 FIELD text", "2 LABEL Trade", "1 FIELD date",
                        "2 LABEL Recorded",
                        "1 @Trade@ PICTURE [Trade] ([Social class], [Recorded])"})},
         {}},
        {"record at the end of the run of records",
         {"Records/SOURCE"},
         {},
         {InsertBefore("0 @Census@ TABLE ", SourceRecord)},
         {"SOURCE"}},
        {"new picture of a group at the end of the group",
         {"Groups/NAME/Pictures/Index"},
         {},
         {InsertBefore("0 @EVENT@ GROUP ",
                       {"1 @Index@ PICTURE [Surname], [Given names]", "2 CONT [Title]"})},
         {}},
        {"new picture of a record before its plan pictures",
         {"Records/PERSON/Pictures/Card"},
         {},
         {InsertBefore("1 @Pew@ PLANPIC Grid 2 x 2", Card)},
         {}},
        {"replaced picture in the place of the old one",
         {"Records/PERSON/Pictures/Portrait", "--replace=yes"},
         {"Confirm: PERSON PICTURE Portrait already exists: replace it? [OK]"},
         {Edit("0 @PERSON@ RECORD ", "1 @Portrait@ PICTURE [Name]",
               {"1 @Portrait@ PICTURE [Name]", "2 CONT Born [Birth]", "2 CONT Baptised [Baptism]",
                "2 CONT Died [Death]", "2 CONT [Occupation]"},
               3)},
         {}},
        {"new plan picture before the edit panels",
         {"Records/PERSON/Plan Pictures/Household"},
         {},
         {InsertBefore("1 EDITPANEL Name, Sex",
                       {"1 @Household@ PLANPIC Grid 3 x 2", "2 CONT A1 Name        A2 Sex",
                        "2 CONT B1 Birth       B2 Death", "2 CONT C1 Occupation"})},
         {}},
        {"chart script replaced",
         {"Charts/Ancestor Chart/Pictures/NORMAL", "--replace=yes"},
         {"Confirm: Ancestor Chart Picture NORMAL already exists: replace it? [OK]"},
         {Edit("0 ACHART ", "1 NORMAL [Name]",
               {"1 NORMAL [Name]", "2 CONT b. [Birth]", "2 CONT d. [Death]"}, 2)},
         {}},
        {"new report before the ancestor chart",
         {"Records/PERSON/Reports/Longevity"},
         {},
         {InsertBefore("0 ACHART ", Longevity)},
         {}},
        {"new table before the first report",
         {"Records/PERSON/Tables/Lifespans"},
         {},
         {InsertBefore("0 @Birthdays@ REPORT ", Lifespans)},
         {}},
        {"reports up to the limit, then one replaced at the limit",
         {"Records/PERSON/Reports/Longevity", "Records/PERSON/Reports/Ancestry",
          "Records/PERSON/Reports/Birthdays", "--replace=yes"},
         {"Confirm: PERSON REPORT Birthdays already exists: replace it? [OK]"},
         {InsertBefore("0 ACHART ", Longevity), InsertBefore("0 ACHART ", Ancestry),
          Edit("0 @Birthdays@ REPORT ", "0 @Birthdays@ REPORT ",
               {"0 @Birthdays@ REPORT ", "1 FOR PERSON", "1 TITLE Birthdays by month",
                "1 SORT Birth", "1 LINE [Birth]  [Name]"},
               5)},
         {}},
        {"several kinds in one run",
         {"Records/SOURCE", "Records/PERSON/Pictures/Card", "Records/PERSON/Tables/Lifespans"},
         {},
         {InsertBefore("0 @Census@ TABLE ", SourceRecord),
          InsertBefore("1 @Pew@ PLANPIC Grid 2 x 2", Card),
          InsertBefore("0 @Birthdays@ REPORT ", Lifespans)},
         {"SOURCE"}},
    };
    for (const TSavedCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        std::filesystem::remove_all(Dest);
        Example("Parish");
        const TFiles Before = Snapshot();
        const auto Result = Copy(Case.Arguments);
        EXPECT_EQ(Result.Status, 0);
        EXPECT_EQ(OutputLines(Result.Err), Case.Err);
        EXPECT_EQ(Result.Out, "");
        TFiles Expected;
        // An edit that finds no anchor ends the test.
        ASSERT_NO_FATAL_FAILURE(Expected = Saved(Before, Case.Edits, Case.NewRecordTypes));
        EXPECT_EQ(Snapshot(), Expected);
    }
}

// A message of the save makes the exit status 1; the rest of the save is done as
// "Save Changes" does it.
TEST_F(CopySaveTest, ExistingDataFileIsReportedAndLeftAlone) {
    // One of the three data files is enough to refuse the whole set: the expectation below has
    // neither PLACE.ind nor PLACE.spc, and PLACE.dat still holds this text.
    Folder.WriteFile("Parish/PLACE.dat", "old data");
    // Shows that an earlier back-up is replaced, since Saved() expects the definition file from
    // before this copy in its place.
    Folder.WriteFile("Parish/control.gbk", "an older back-up");
    const TFiles Before = Snapshot();
    const auto Result = Copy({"Groups/RESIDENCE", "--include=yes"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(OutputLines(Result.Err),
              (Strings{"Confirm: Include Group/Record PLACE [Yes]",
                       "Confirm: Include Group/Record COORDINATES [Yes]",
                       "Error: Error - record-type files for PLACE already exist"}));
    EXPECT_EQ(Result.Out, "");
    // The list of new record types is empty although PLACE itself is added to the definition file:
    // only its data files are missing.
    EXPECT_EQ(Snapshot(), Saved(Before,
                                {InsertBefore("0 @SEX@ CHOICE ", Residence),
                                 InsertBefore("0 @Census@ TABLE ", Place),
                                 InsertBefore("0 @SEX@ CHOICE ", Coordinates)},
                                {}));
}

TEST_F(CopySaveTest, BackUpThatCannotBeMadeStopsTheSave) {
    // A folder in the back-up's place cannot be replaced by the old definition file.
    Folder.WriteFile("Parish/control.gbk/keep", "x");
    // The snapshot includes the blocking file, so the comparison at the end shows that it survives
    // as well.
    const TFiles Before = Snapshot();
    const auto Result = Copy({"Records/SOURCE"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "Warning: Unable to make back-up file\n");
    // Neither the definition file nor any data file of SOURCE may be written once the back-up has
    // failed.
    EXPECT_EQ(Snapshot(), Before);
}

// A copy that changes no byte writes nothing: the back-up made by the first run
// stays, and the run says so as apply does.
TEST_F(CopySaveTest, CopyThatChangesNothingKeepsTheBackUp) {
    const Strings Arguments = {"Charts/Ancestor Chart/Pictures/NORMAL", "--replace=yes"};
    ASSERT_EQ(Copy(Arguments).Status, 0);
    const TFiles First = Snapshot();
    ASSERT_EQ(First.at("Parish/control.gbk"), Original);
    for (const bool DryRun : {true, false}) {
        Strings Again = Arguments;
        if (DryRun) {
            Again.push_back("--dry-run");
        }
        const auto Result = Copy(Again);
        EXPECT_EQ(Result.Status, 0);
        EXPECT_EQ(Result.Out,
                  "unchanged " + Dest + "\n" + (DryRun ? "Dry run: nothing was written\n" : ""));
        EXPECT_EQ(Result.Err,
                  "Confirm: Ancestor Chart Picture NORMAL already exists: replace it? [OK]\n");
        EXPECT_EQ(Snapshot(), First) << "the back-up still holds the original";
    }
}

// A read-only definition file is refused, whoever runs the program, in a dry run
// as in the real one.
TEST_F(CopySaveTest, ReadOnlyDefinitionFileIsNotReplaced) {
    const std::string DestFile = Path("Parish/control.ged");
    std::filesystem::permissions(FileSystemPath(DestFile), std::filesystem::perms(0444));
    const TFiles Before = Snapshot();
    for (const char* DryRun : {"--dry-run", "--replace=no"}) {
        const auto Result = Copy({"Records/SOURCE", DryRun});
        EXPECT_EQ(Result.Status, 1) << DryRun;
        EXPECT_EQ(Result.Err, "Warning: " + DestFile +
                                  " is read-only, so Orvinder does not replace it. Nothing was "
                                  "written.\n");
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Snapshot(), Before);
    }
    std::filesystem::permissions(FileSystemPath(DestFile), std::filesystem::perms(0644));
}

// The first of two groups of one name is the one copied; a record whose name
// cannot be a file name is copied, and only its data files are refused.
TEST_F(CliTest, RecordTypeNameThatIsNoFileNameGetsNoDataFiles) {
    // The two groups X differ in their field type, text and date, so the saved file tells which
    // one was copied.
    const std::string From =
        Database("From", {"0 HEAD", "0 @X@ GROUP", "1 FIELD text", "0 @X@ GROUP", "1 FIELD date",
                          "0 @A/B@ RECORD", "1 FIELD text"});
    const Strings ToLines = {"0 HEAD", "0 @K@ CHOICE ", "0 @R@ RECORD ", "0 TRLR "};
    const std::string To = Database("To", ToLines);
    // The argument reaches the program as Records/A\/B. The backslash keeps the slash in the name
    // from being taken as a step in the node path.
    const auto Result = Cli({"copy", From, To, "Groups/X", "Records/A\\/B"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "Error: Error - invalid record-type name A/B\n");
    // X goes before the first choice and A/B after the last record. HEAD was given without a blank
    // at its end and is written with one.
    EXPECT_EQ(LinesOf("To/control.ged"),
              (Strings{"0 HEAD ", "0 @X@ GROUP ", "1 FIELD text", "0 @K@ CHOICE ", "0 @R@ RECORD ",
                       "0 @A/B@ RECORD ", "1 FIELD text", "0 TRLR "}));
    EXPECT_EQ(ReadWholeFile(Path("To/control.gbk")), Joined(ToLines));
    // Just the definition file and its back-up: the slash in the name has created neither a data
    // file nor a subfolder A.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(To),
                            std::filesystem::directory_iterator()),
              2);
}

// Folder names beyond ASCII reach the files as they are, from the arguments
// (UTF-16 on Windows) through the reading and the save to the data files.
TEST_F(CliTest, DatabasesInAFolderWithAnAccentedName) {
    // The accented letters are spelled as UTF-8 bytes. A hex escape takes in every hex digit that
    // follows, so the character after it must not be one; here it is a slash, and below an r.
    const std::string Home = "Users/Zo\xC3\xAB/Quorvale/";
    const std::string From =
        Database(Home + "H\xC3\xA9ritage", {"0 HEAD", "0 @PLACE@ RECORD", "1 FIELD text"});
    const std::string To = Database(Home + "Paroisse", {"0 HEAD", "0 @R@ RECORD ", "0 TRLR "});
    const auto Shown = Cli({"show", From});
    EXPECT_EQ(Shown.Status, 0);
    // The heading is the name of the database folder alone, without the folders above it.
    EXPECT_EQ(OutputLines(Shown.Out), (Strings{"H\xC3\xA9ritage", "  Records", "    PLACE",
                                               "Reports 0/20", "Tables 0/20"}));

    const auto Copied = Cli({"copy", From, To, "Records/PLACE"});
    EXPECT_EQ(Copied.Status, 0);
    EXPECT_EQ(Copied.Err, "");
    EXPECT_EQ(
        LinesOf(Home + "Paroisse/control.ged"),
        (Strings{"0 HEAD ", "0 @R@ RECORD ", "0 @PLACE@ RECORD ", "1 FIELD text", "0 TRLR "}));
    // HEAD without a blank at its end shows that the back-up holds the old bytes and is not a
    // rewritten file, where the line would be "0 HEAD ".
    EXPECT_EQ(ReadWholeFile(FileSystemPath(Path(Home + "Paroisse/control.gbk"))),
              "0 HEAD\r\n0 @R@ RECORD \r\n0 TRLR \r\n");
    EXPECT_EQ(ReadWholeFile(FileSystemPath(Path(Home + "Paroisse/PLACE.dat"))),
              std::string(8064, '\xFF'));
}

} // namespace
} // namespace Orvinder
