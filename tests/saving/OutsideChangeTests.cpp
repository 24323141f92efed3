// Another program's change to the definition file between reading and saving:
// found before anything is written, asked about, kept as the back-up on OK.
#include "SaveFixture.h"
#include "definitions/ObjectList.h"
#include "dialogs/Messages.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace Orvinder {
namespace {

using Testing::Expected;
using Testing::FileBytes;
using Testing::SavedAlpha;
using Testing::SavedAlphaAndBeta;
using Testing::SaveDest;
using Testing::SaveFixture;
using Testing::Strings;
namespace fs = std::filesystem;

// What another program makes of the destination's definition file.
const Strings OtherProgramsLines = {"0 HEAD", "0 @OLD@ RECORD", "1 FIELD text", "0 @OTHER@ GROUP",
                                    "0 @SEX@ CHOICE"};
const std::string OtherProgramsFile = FileBytes(OtherProgramsLines);

class OutsideChangeFixture : public SaveFixture {
protected:
    // Load has to come before the test's own change to the file, since what it reads is what the
    // save later compares with. Copying ALPHA gives the save something to write.
    void SetUp() override {
        Load();
        Folder.WriteFile("Dest/control.gbk", OldBackUp);
        Copy("Records/ALPHA");
    }

    // Rewrites the definition file in place, as an editor that keeps the file does.
    void AnotherProgramWrites(const std::string& Bytes) {
        Folder.WriteFile("Dest/control.ged", Bytes);
    }

    // The save changed nothing on the disk, and the copies are still unsaved.
    void ExpectNothingWritten(const std::string& Definition) {
        EXPECT_EQ(Files.Steps(), LookOnly) << "only the look at the file";
        EXPECT_EQ(ReadDest("control.ged"), Definition);
        EXPECT_EQ(ReadDest("control.gbk"), OldBackUp);
        EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}));
        EXPECT_FALSE(Session.BackedUp());
        EXPECT_TRUE(Session.Modified());
        EXPECT_TRUE(Session.CanSave());
        EXPECT_EQ(Session.NewRecordTypes().GetState("ALPHA"), ftNewRecord);
    }

    const std::string OldBackUp = "an old back-up";
    // A save's look at the file, under the lock, that ends with a question or refusal.
    const Strings LookOnly = {"resolve control.ged", "lock control.ged", "permissions control.ged",
                              "read control.ged", "unlock control.ged"};
};

TEST_F(OutsideChangeFixture, ChangeIsFoundBeforeAnythingIsWrittenAndCancelWritesNothing) {
    AnotherProgramWrites(OtherProgramsFile);
    Dialogs.Answer({TAnswer::Cancel});
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Cancelled, ""}));
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::ChangedByAnotherProgram, {DestPath})}));
    EXPECT_EQ(Dialogs.Shown()[0].Text,
              DestPath + " has been changed by another program since Orvinder read it. Save "
                         "anyway? Its present content will be kept as the back-up.");
    ExpectNothingWritten(OtherProgramsFile);

    // Asked again at the next save, as nothing has changed since.
    Dialogs.Forget();
    Files.ForgetSteps();
    Dialogs.Answer({TAnswer::Cancel});
    Save();
    EXPECT_EQ(Dialogs.Shown().size(), 1u);
    ExpectNothingWritten(OtherProgramsFile);

    // Choosing the destination again reads what the other program wrote, and then
    // there is nothing to ask about.
    Dialogs.Answer({TAnswer::Yes});
    ASSERT_TRUE(Session.MayChooseDestination());
    Session.DestinationChosen(DestPath);
    EXPECT_EQ(Testing::Dump(Session.DestLines()), OtherProgramsLines);
    Copy("Groups/GAMMA");
    Dialogs.Forget();
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest("control.gbk"), OtherProgramsFile);
}

TEST_F(OutsideChangeFixture, OnOkThePresentContentBecomesTheBackUp) {
    AnotherProgramWrites(OtherProgramsFile);
    // Taken before the save, while the file still bears the name control.ged. The same number on
    // control.gbk afterwards proves that the back-up is that very file under a new name, not a
    // copy of its bytes.
    const unsigned long long Changed = FileNumber("control.ged");
    Dialogs.Answer({TAnswer::Ok});
    Save();
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::ChangedByAnotherProgram, {DestPath})}));
    EXPECT_EQ(ReadDest("control.gbk"), OtherProgramsFile);
    EXPECT_EQ(FileNumber("control.gbk"), Changed) << "the other program's file itself";
    // Nothing is merged: what the other program added lives on only in control.gbk.
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha) << "the list in memory, as the user agreed";
    EXPECT_EQ(ReadDest("ALPHA.dat"), Testing::DataBytes);
    EXPECT_TRUE(Session.BackedUp());
    EXPECT_FALSE(Session.Modified());
}

// The session's own back-up is made; later, another program changes the file.
TEST_F(OutsideChangeFixture, OnOkTheBackUpIsMadeAgainAfterThisSessionMadeOne) {
    Save();
    ASSERT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
    Copy("Records/BETA");
    AnotherProgramWrites(OtherProgramsFile);
    Files.ForgetSteps();
    Dialogs.Answer({TAnswer::Ok});
    Save();
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::ChangedByAnotherProgram, {DestPath})}));
    EXPECT_EQ(ReadDest("control.gbk"), OtherProgramsFile)
        << "the other program's content, not the file this session backed up first";
    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndBeta);
    const Strings Steps(Files.Steps().begin(), Files.Steps().begin() + 16);
    EXPECT_EQ(Steps, (Strings{
                         "resolve control.ged",
                         "lock control.ged",
                         "permissions control.ged",
                         "read control.ged",
                         "unlock control.ged",
                         // After OK, the file is looked at again under the lock.
                         "lock control.ged",
                         "permissions control.ged",
                         "read control.ged",
                         "permissions control.gbk",
                         "create-temporary control.ged.~",
                         "write control.ged.~ " + std::to_string(SavedAlphaAndBeta.size()),
                         "set-permissions control.ged.~ " + std::string(Testing::DestBits),
                         "flush control.ged.~",
                         "close control.ged.~",
                         "link control.ged as control.gbk.~",
                         "rename control.gbk.~ to control.gbk",
                     }));
}

TEST_F(OutsideChangeFixture, BackUpThatCannotBeMadeAfterOkStopsTheSave) {
    Save();
    Copy("Records/BETA");
    AnotherProgramWrites(OtherProgramsFile);
    // Only the last step of making the back-up fails: the link exists, but cannot take the name
    // control.gbk. The save has to stop there, as going on would replace the only named definition
    // file the user was promised to keep.
    Files.FailStepsStartingWith("rename control.gbk.~");
    Dialogs.Answer({TAnswer::Ok});
    Save();
    EXPECT_EQ(Dialogs.Shown(), (std::vector{Expected(Messages::ChangedByAnotherProgram, {DestPath}),
                                            Expected(Messages::BackupFailed)}));
    EXPECT_EQ(ReadDest("control.ged"), OtherProgramsFile) << "never saved over unkept";
    // The back-up from the first save is still whole, since the failed rename was the step that
    // would have replaced it.
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
    EXPECT_TRUE(Session.Modified());
}

// Only the bytes count: not the time, not which file holds them.
enum class TSameBytes { Touched, WrittenAnewUnderANewFile };

// Builds on the outside-change fixture, so ALPHA is waiting to be saved here too, and adds the way
// in which the file is disturbed without a change to its bytes.
class SameBytesFixture : public OutsideChangeFixture,
                         public testing::WithParamInterface<TSameBytes> {};

TEST_P(SameBytesFixture, FileWithTheSameBytesIsSavedWithoutAQuestion) {
    if (GetParam() == TSameBytes::Touched) {
        // Same file and same bytes, but a time one hour later: a check that trusted the time would
        // ask for no reason.
        fs::last_write_time(DestPath, fs::last_write_time(DestPath) + std::chrono::hours(1));
    } else {
        // Another file with equal bytes is moved over the definition file, so the path now leads
        // to a new file. A check by file number would take this for a change.
        fs::rename(Folder.WriteFile("Dest/staged", FileBytes(SaveDest)), DestPath);
    }
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
    EXPECT_FALSE(Session.Modified());
}

INSTANTIATE_TEST_SUITE_P(Changes, SameBytesFixture,
                         testing::Values(TSameBytes::Touched,
                                         TSameBytes::WrittenAnewUnderANewFile));

// The opposite of the same-bytes cases: size and time agree with what was read, and only the
// content differs, so nothing short of comparing content can find it.
TEST_F(OutsideChangeFixture, ChangeThatKeepsSizeAndTimeIsFound) {
    const auto Time = fs::last_write_time(DestPath);
    std::string Bytes = FileBytes(SaveDest);
    // Turns "OLD" into "QLD", one byte for one byte. The text has to contain "OLD", as the result
    // of find is used as an index unchecked.
    Bytes[Bytes.find("OLD")] = 'Q';
    AnotherProgramWrites(Bytes);
    // Has to follow the write, which sets a new time of its own.
    fs::last_write_time(DestPath, Time);
    Dialogs.Answer({TAnswer::Cancel});
    Save();
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::ChangedByAnotherProgram, {DestPath})}));
    ExpectNothingWritten(Bytes);
}

TEST_F(OutsideChangeFixture, RemovedFileIsAskedAboutAndOnOkWrittenAnewWithoutABackUp) {
    fs::remove(DestPath);
    Dialogs.Answer({TAnswer::Ok});
    Save();
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::RemovedByAnotherProgram, {DestPath})}));
    EXPECT_EQ(Dialogs.Shown()[0].Text,
              DestPath + " has been removed by another program since Orvinder read it. Save "
                         "anyway? It will be written anew.");
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
    EXPECT_EQ(ReadDest("control.gbk"), OldBackUp) << "nothing to back up, and no failure";
    const Strings Steps(Files.Steps().begin(), Files.Steps().begin() + 7);
    EXPECT_EQ(Steps, (Strings{"resolve control.ged", "lock control.ged", "permissions control.ged",
                              "unlock control.ged", "lock control.ged", "permissions control.ged",
                              "create-temporary control.ged.~"}))
        << "nothing to read, nothing to lock";
    EXPECT_TRUE(Session.BackedUp());
    EXPECT_FALSE(Session.Modified());

    // The file written is this session's own: the next save asks nothing and leaves
    // the older back-up alone.
    Copy("Records/BETA");
    Dialogs.Forget();
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndBeta);
    EXPECT_EQ(ReadDest("control.gbk"), OldBackUp);
}

// Each save starts from what the last one wrote: only a change after it is asked about.
TEST_F(OutsideChangeFixture, CheckStartsAfreshFromEverySave) {
    AnotherProgramWrites(OtherProgramsFile);
    Dialogs.Answer({TAnswer::Ok});
    Save();
    ASSERT_EQ(Dialogs.Shown().size(), 1u);

    Copy("Records/BETA");
    Dialogs.Forget();
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{}) << "a second save without outside change asks nothing";
    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndBeta);
    // What the next save compares with is the state of the bytes just written, not of those read
    // by Load.
    EXPECT_EQ(Session.DestFileState(), TFileState::OfContent(SavedAlphaAndBeta));

    Copy("Groups/GAMMA");
    // These are the very bytes the user agreed to replace at the first save. The question comes
    // again, because that OK covered one save and the file has since held the session's own
    // content.
    AnotherProgramWrites(OtherProgramsFile);
    Dialogs.Answer({TAnswer::Cancel});
    Save();
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::ChangedByAnotherProgram, {DestPath})}));
    EXPECT_EQ(ReadDest("control.ged"), OtherProgramsFile);
}

TEST_F(OutsideChangeFixture, ReapplyWritesNothingAndSaysSo) {
    AnotherProgramWrites(OtherProgramsFile);
    Dialogs.Answer({TAnswer::Reapply});
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Reapply, ""}));
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::ChangedByAnotherProgram, {DestPath})}));
    ExpectNothingWritten(OtherProgramsFile);
}

// Another program that made the very change this save would make leaves nothing
// to ask about or to write.
TEST_F(OutsideChangeFixture, ChangeThatIsThisSavesOwnIsUnchanged) {
    // A group: no data files are due.
    Session.Undo();
    Copy("Groups/GAMMA");
    const std::string Written = WriteLines(Session.DestLines());
    AnotherProgramWrites(Written);
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Unchanged, ""}));
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(Files.Steps(), LookOnly);
    EXPECT_EQ(ReadDest("control.gbk"), OldBackUp);
    EXPECT_FALSE(Session.Modified());
    EXPECT_EQ(Session.DestFileState(), TFileState::OfContent(Written))
        << "the next save compares with the file as it is";
}

// The file changes again while the question is open: the save looks again once the
// user has answered, and asks again rather than save over a version not agreed to.
class TChangingDialogs final : public TDialogs {
public:
    TChangingDialogs(Testing::TTempFolder& Folder, Strings Versions)
        : Folder(Folder), Versions(std::move(Versions)) {}

    TAnswer ShowMessage(const std::string& Text, TMessageType, TButtons, int) override {
        Asked.push_back(Text);
        if (!Versions.empty()) {
            Folder.WriteFile("Dest/control.ged", Versions.front());
            Versions.erase(Versions.begin());
        }
        return TAnswer::Ok;
    }

    Strings Asked;

private:
    Testing::TTempFolder& Folder;
    Strings Versions;
};

TEST_F(OutsideChangeFixture, FileChangedAgainWhileAskedIsAskedAboutAgain) {
    const std::string Later = FileBytes({"0 HEAD", "0 @OLD@ RECORD", "0 @LATER@ GROUP"});
    TChangingDialogs Changing(Folder, {Later});
    TCopySession Other(Changing);
    Other.SourceChosen(SourcePath);
    Other.DestinationChosen(DestPath);
    Other.SourceTree().Select(Testing::NodeAt(Other.SourceTree(), "Groups/GAMMA"));
    Other.SourceSelected();
    ASSERT_EQ(Other.Copy().Outcome, TCopyOutcome::Copied);
    AnotherProgramWrites(OtherProgramsFile);

    EXPECT_EQ(SaveChanges(Other, Files), (TSaveResult{TSaveOutcome::Saved, ""}));

    const std::string Question = FormatMessage(Messages::ChangedByAnotherProgram, {DestPath});
    EXPECT_EQ(Changing.Asked, (Strings{Question, Question}));
    EXPECT_EQ(ReadDest("control.gbk"), Later) << "the version the user last agreed to";
    EXPECT_EQ(ReadDest("control.ged"),
              FileBytes({"0 HEAD ", "0 @OLD@ RECORD ", "1 FIELD text", "0 @GAMMA@ GROUP ",
                         "1 FIELD text", "0 @SEX@ CHOICE "}));
}

// Notes the last step of the save when a message opens, and answers Cancel.
class TStepAtMessage final : public TDialogs {
public:
    explicit TStepAtMessage(const Testing::TRecordingFileSystem& Files) : Files(Files) {}
    TAnswer ShowMessage(const std::string&, TMessageType, TButtons, int) override {
        Seen.push_back(Files.Steps().empty() ? "" : Files.Steps().back());
        return TAnswer::Cancel;
    }
    Strings Seen;

private:
    const Testing::TRecordingFileSystem& Files;
};

// A window's question or warning may stay open for long: the lock is let go first,
// so that no other save waits for it meanwhile.
TEST_F(OutsideChangeFixture, NoMessageIsOpenWhileTheLockIsHeld) {
    const std::vector<std::pair<const char*, std::function<void()>>> Cases = {
        {"changed", [&] { AnotherProgramWrites(OtherProgramsFile); }},
        {"read-only", [&] { fs::permissions(DestPath, fs::perms(0444)); }},
        {"read-only back-up", [&] { fs::permissions(InDest("control.gbk"), fs::perms(0444)); }},
        {"back-up failed", [&] { Files.FailStepsStartingWith("rename control.gbk.~"); }},
    };
    const std::string Original = ReadDest("control.ged");
    for (const auto& [Name, Prepare] : Cases) {
        SCOPED_TRACE(Name);
        Prepare();
        TStepAtMessage Watching(Files);
        Session.AnsweredBy(Watching, [&] { Save(); });
        EXPECT_EQ(Watching.Seen, Strings{"unlock control.ged"});
        Files.FailNothing();
        fs::permissions(DestPath, fs::perms(0644));
        fs::permissions(InDest("control.gbk"), fs::perms(0644));
        AnotherProgramWrites(Original);
    }
}

// orvinder-cli's way: no question, the save refused with a warning.
struct TRefusalCase {
    // Chooses between the two outside changes: true removes the definition file, false rewrites
    // it.
    bool Remove;
    TMessage Message;
    // The message after the path, which is known only when the test runs; hence the leading space.
    const char* Text;
};

// Names the case in test output, where GoogleTest would otherwise dump the bytes of the struct,
// pointer included.
void PrintTo(const TRefusalCase& Case, std::ostream* Stream) {
    *Stream << (Case.Remove ? "removed" : "changed");
}

class RefusalFixture : public OutsideChangeFixture,
                       public testing::WithParamInterface<TRefusalCase> {};

TEST_P(RefusalFixture, RefusedChangeSaysNothingWasWritten) {
    if (GetParam().Remove) {
        fs::remove(DestPath);
    } else {
        AnotherProgramWrites(OtherProgramsFile);
    }
    EXPECT_EQ(SaveChanges(Session, Files, TOutsideChange::Refuse),
              (TSaveResult{TSaveOutcome::Refused, FormatMessage(GetParam().Message, {DestPath})}));
    EXPECT_EQ(Dialogs.Shown(), (std::vector{Expected(GetParam().Message, {DestPath})}));
    EXPECT_EQ(Dialogs.Shown()[0].Type, TMessageType::Warning);
    EXPECT_EQ(Dialogs.Shown()[0].Text, DestPath + GetParam().Text);
    EXPECT_EQ(DestNames(),
              GetParam().Remove ? Strings{"control.gbk"} : (Strings{"control.gbk", "control.ged"}));
    Strings Look = LookOnly;
    if (GetParam().Remove) {
        Look.erase(std::find(Look.begin(), Look.end(), "read control.ged"));
    }
    EXPECT_EQ(Files.Steps(), Look) << "nothing but the look";
    EXPECT_TRUE(Session.Modified());
    EXPECT_FALSE(Session.BackedUp());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RefusalFixture,
    testing::Values(
        TRefusalCase{false, Messages::ChangedNothingWritten,
                     " has been changed by another program since Orvinder read it. nothing was "
                     "written"},
        TRefusalCase{true, Messages::RemovedNothingWritten,
                     " has been removed by another program since Orvinder read it. nothing was "
                     "written"}));

} // namespace
} // namespace Orvinder
