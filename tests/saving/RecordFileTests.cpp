// The data files of new record types: their bytes, their order, the files that
// exist already, and what creates none.
#include "SaveFixture.h"
#include "dialogs/Messages.h"

#include <algorithm>

namespace Orvinder {
namespace {

using Testing::DataBytes;
using Testing::Expected;
using Testing::IndexBytes;
using Testing::SaveFixture;
using Testing::SpaceBytes;
using Testing::Strings;
namespace fs = std::filesystem;

// The steps that create files, in order.
Strings Creations(const Strings& Steps) {
    Strings Result;
    std::copy_if(Steps.begin(), Steps.end(), std::back_inserter(Result),
                 [](const std::string& Step) { return Step.starts_with("create"); });
    return Result;
}

TEST_F(SaveFixture, DataFilesHoldTheirBytesAndComeInCopyOrder) {
    Load();
    // BETA goes first so that the order of copying differs from the order of the alphabet; files
    // created in order of name would fail the test.
    Copy("Records/BETA");
    Copy("Records/ALPHA");
    Save();
    // This local list hides the function Expected for the rest of the test.
    Strings Expected = Testing::RecordTypeSteps("BETA");
    const Strings Alpha = Testing::RecordTypeSteps("ALPHA");
    Expected.insert(Expected.end(), Alpha.begin(), Alpha.end());
    ASSERT_GE(Files.Steps().size(), Expected.size());
    EXPECT_EQ(
        Strings(Files.Steps().end() - static_cast<long>(Expected.size()), Files.Steps().end()),
        Expected)
        << "the registry's order, which is the order of the copies";
    for (const std::string Name : {"ALPHA", "BETA"}) {
        EXPECT_EQ(ReadDest(Name + ".ind"), IndexBytes) << Name;
        EXPECT_EQ(ReadDest(Name + ".dat"), DataBytes) << Name;
        EXPECT_EQ(ReadDest(Name + ".spc"), SpaceBytes) << Name;
    }
    EXPECT_EQ(Dialogs.Texts(), Strings{});
}

TEST_F(SaveFixture, RecordBroughtAlongByAGroupGetsItsFiles) {
    Load();
    // Answers the question whether BETA, which the group DELTA brings along, is to be copied too.
    Dialogs.Answer({TAnswer::Yes});
    Copy("Groups/DELTA");
    ASSERT_EQ(Dialogs.Texts(), (Strings{"Include Group/Record BETA"}));
    Dialogs.Forget();
    Save();
    // BETA has its three files and DELTA has none, since a group stores no records of its own.
    EXPECT_EQ(DestNames(),
              (Strings{"BETA.dat", "BETA.ind", "BETA.spc", "control.gbk", "control.ged"}));
    EXPECT_EQ(ReadDest("BETA.dat"), DataBytes);
    EXPECT_EQ(Dialogs.Texts(), Strings{});
}

TEST_F(SaveFixture, ExistingDataFileIsReportedAndItsRecordTypeLeftAlone) {
    Load();
    Folder.WriteFile("Dest/ALPHA.dat", "records");
    Folder.WriteFile("Dest/ALPHA.ind", "index");
    Copy("Records/ALPHA");
    Copy("Records/BETA");
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Saved,
                                   FormatMessage(Messages::RecordFilesExist, {"ALPHA"})}))
        << "the definition file is saved, and the refusal is the result's message";
    EXPECT_EQ(Dialogs.Shown(), (std::vector{Expected(Messages::RecordFilesExist, {"ALPHA"})}));
    EXPECT_EQ(ReadDest("ALPHA.dat"), "records");
    EXPECT_EQ(ReadDest("ALPHA.ind"), "index");
    EXPECT_FALSE(fs::exists(InDest("ALPHA.spc")));
    EXPECT_EQ(ReadDest("BETA.spc"), SpaceBytes) << "the next record type is dealt with";
    EXPECT_EQ(Session.NewRecordTypes().GetState("ALPHA"), ftUnknown)
        << "the registry is replaced as after any save";
    EXPECT_FALSE(Session.Modified());
}

TEST_F(SaveFixture, DanglingLinkCountsAsAnExistingDataFile) {
    if (HostPathStyle == TPathStyle::Windows) {
        GTEST_SKIP() << "symbolic links need a privilege on Windows that users lack";
    }
    Load();
    // The target does not exist, so a check that followed the link would find no data file, and
    // creating one would then write to elsewhere.dat, outside the destination folder.
    fs::create_symlink(Folder.Path() / "elsewhere.dat", InDest("ALPHA.dat"));
    Copy("Records/ALPHA");
    Save();
    EXPECT_EQ(Dialogs.Shown(), (std::vector{Expected(Messages::RecordFilesExist, {"ALPHA"})}));
    EXPECT_FALSE(fs::exists(Folder.Path() / "elsewhere.dat")) << "nothing written through it";
    EXPECT_FALSE(fs::exists(InDest("ALPHA.ind")));
}

// Without a .dat file the other two do not count as existing record files: they are overwritten
// without a message, and all three are made as for a new record type.
TEST_F(SaveFixture, IndexAndSpaceFilesWithoutADataFileAreReplaced) {
    Load();
    Folder.WriteFile("Dest/ALPHA.ind", std::string(1000, 'i'));
    Folder.WriteFile("Dest/ALPHA.spc", "s");
    Copy("Records/ALPHA");
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest("ALPHA.ind"), IndexBytes) << "a longer old file is cut to size";
    EXPECT_EQ(ReadDest("ALPHA.dat"), DataBytes);
    EXPECT_EQ(ReadDest("ALPHA.spc"), SpaceBytes);
}

TEST_F(SaveFixture, OnlyRecordsCreateDataFiles) {
    // The destination already has the record type ALPHA, so its card, report and table can be
    // copied without making any record type new.
    Load(Testing::SaveSource,
         {"0 HEAD", "0 @ALPHA@ RECORD", "1 FIELD text", "0 @SEX@ CHOICE", "0 ACHART"});
    Copy("Groups/GAMMA");
    Copy("Records/ALPHA/Pictures/Card");
    Copy("Records/ALPHA/Reports/Monthly");
    Copy("Records/ALPHA/Tables/Listing");
    Save();
    EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}));
    // The one file created is the temporary one for control.ged itself.
    EXPECT_EQ(Creations(Files.Steps()), (Strings{"create-temporary control.ged.~"}));
    EXPECT_EQ(Dialogs.Texts(), Strings{});
}

TEST_F(SaveFixture, DataFilesAreNamedAsTheRecordWasSpelled) {
    // Mixed case shows whether the name is changed on its way from the definition to the file
    // names.
    Load({"0 HEAD", "0 @Mixed@ RECORD"}, Testing::SaveDest);
    Copy("Records/Mixed");
    Save();
    EXPECT_EQ(DestNames(),
              (Strings{"Mixed.dat", "Mixed.ind", "Mixed.spc", "control.gbk", "control.ged"}));
}

// A record-type name that is no plain file name, and a good one behind it.
class BadNameFixture : public SaveFixture, public testing::WithParamInterface<std::string> {};

TEST_P(BadNameFixture, RefusedWithTheMessageAndNothingCreatedAnywhere) {
    Load();
    // With this folder in place, "sub/X" could really be created. Without it the creation would
    // fail by itself, and the test would not show that the name was refused.
    fs::create_directory(InDest("sub"));
    const Strings Outside = {"Dest", "Source"};
    // The names go straight into the list of pending record types, as a definition line could not
    // carry some of them, such as the one with a line break.
    TFieldType& Pending = Session.NewRecordTypesToCreate();
    Pending.SetState(GetParam(), ftNewRecord);
    // Set after the bad name, so its three files prove that a refusal does not end the work on the
    // names that follow.
    Pending.SetState("GOOD", ftNewRecord);
    Copy("Groups/GAMMA");
    Save();

    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::InvalidRecordTypeName, {GetParam()})}));
    EXPECT_EQ(DestNames(),
              (Strings{"GOOD.dat", "GOOD.ind", "GOOD.spc", "control.gbk", "control.ged", "sub"}));
    EXPECT_TRUE(fs::is_empty(InDest("sub")));
    Strings Around;
    // Looks one level above the destination, where "../ESCAPE" would land. The order of a
    // directory listing is not fixed, hence the sort.
    for (const auto& Entry : fs::directory_iterator(Folder.Path())) {
        Around.push_back(Entry.path().filename().string());
    }
    std::sort(Around.begin(), Around.end());
    EXPECT_EQ(Around, Outside);
    EXPECT_FALSE(Session.Modified());
}

// Backslashes are refused on POSIX too, where they are ordinary characters in a name. The last
// name has 252 bytes, which with ".dat" makes 256, one over the usual limit of 255.
INSTANTIATE_TEST_SUITE_P(Names, BadNameFixture,
                         testing::Values("", ".", "..", "../ESCAPE", "sub/X", "sub\\X",
                                         "..\\ESCAPE", std::string("A\0B", 3), "TAB\tNAME",
                                         "LINE\nNAME", "DEL\x7F", std::string(252, 'N')));

TEST_F(SaveFixture, RecordNamedToClimbOutOfTheFolderIsRefusedAfterARealCopy) {
    Load({"0 HEAD", "0 @../ESCAPE@ RECORD", "1 FIELD text"}, Testing::SaveDest);
    // The name holds "/", so the node is found by position, not by path.
    const TTreeNode Record =
        Session.SourceTree().FirstChild(Testing::NodeAt(Session.SourceTree(), "Records"));
    // Makes sure that the node taken by position is the intended one before it is copied.
    ASSERT_EQ(Session.SourceTree().Text(Record), "../ESCAPE");
    CopyNode(Record);
    Save();
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::InvalidRecordTypeName, {"../ESCAPE"})}));
    // "Dest/../ESCAPE.dat" would come out here, beside the destination folder.
    EXPECT_FALSE(fs::exists(Folder.Path() / "ESCAPE.dat"));
    EXPECT_FALSE(fs::exists(Folder.Path() / "ESCAPE.ind"));
    EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}));
}

TEST_F(SaveFixture, LongestNameStillGetsItsFiles) {
    Load();
    // 251 bytes and a four-byte ending make 255, so the longest name that passes the check also
    // has to work on a real disk.
    const std::string Longest(251, 'L');
    Session.NewRecordTypesToCreate().SetState(Longest, ftNewRecord);
    Copy("Groups/GAMMA");
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest(Longest + ".spc"), SpaceBytes);
}

} // namespace
} // namespace Orvinder
