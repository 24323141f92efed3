// A definition file that is a symbolic link: the save replaces the file the link leads to,
// keeps the link, and makes the back-up a plain copy beside the link.
#include "SaveFixture.h"
#include "dialogs/Messages.h"
#include "support/HostFiles.h"

namespace Orvinder {
namespace {

using Testing::DataBytes;
using Testing::FileBytes;
using Testing::SavedAlpha;
using Testing::SaveDest;
using Testing::SaveFixture;
using Testing::Strings;
namespace fs = std::filesystem;

// How the destination's definition file reaches the shared one.
enum class TLinkKind { Relative, Absolute, Chain };

void PrintTo(TLinkKind Kind, std::ostream* Stream) {
    *Stream << (Kind == TLinkKind::Relative   ? "relative"
                : Kind == TLinkKind::Absolute ? "absolute"
                                              : "chain");
}

class LinkedFileFixture : public SaveFixture, public testing::WithParamInterface<TLinkKind> {
protected:
    void SetUp() override {
        Load();
        SharedFile = Folder.WriteFile("Shared/control.ged", FileBytes(SaveDest));
        fs::permissions(FileSystemPath(SharedFile), fs::perms(0640));
        fs::remove(FileSystemPath(DestPath));
        std::string Refused;
        switch (GetParam()) {
        case TLinkKind::Relative:
            Refused = Testing::MakeFileLink("../Shared/control.ged", DestPath);
            break;
        case TLinkKind::Absolute:
            Refused = Testing::MakeFileLink(SharedFile, DestPath);
            break;
        case TLinkKind::Chain:
            fs::create_directories(Folder.Path() / "Middle");
            Refused = Testing::MakeFileLink("../Shared/control.ged",
                                            PathString(Folder.Path() / "Middle/link.ged"));
            if (Refused.empty()) {
                Refused = Testing::MakeFileLink("../Middle/link.ged", DestPath);
            }
            break;
        }
        if (!Refused.empty()) {
            GTEST_SKIP() << "no symbolic links here: " << Refused;
        }
        // A second database that shares the file through a link of its own.
        fs::create_directories(Folder.Path() / "Other");
        ASSERT_EQ(
            Testing::MakeFileLink(SharedFile, PathString(Folder.Path() / "Other/control.ged")), "");
        // Read through the link, as choosing the destination reads it.
        ASSERT_TRUE(Session.MayChooseDestination());
        Session.DestinationChosen(DestPath);
    }

    std::string SharedNames() const {
        std::string Names;
        for (const auto& Entry : fs::directory_iterator(Folder.Path() / "Shared")) {
            Names += PathString(Entry.path().filename()) + ";";
        }
        return Names;
    }

    std::string SharedFile;
};

TEST_P(LinkedFileFixture, SaveReplacesTheLinkedFileAndKeepsTheLink) {
    Folder.WriteFile("Dest/control.gbk", "an old back-up");
    Copy("Records/ALPHA");

    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Saved, ""}));

    EXPECT_EQ(Testing::ReadWholeFile(FileSystemPath(SharedFile)), SavedAlpha)
        << "the file the link leads to has the copy";
    EXPECT_TRUE(Testing::IsFileLink(DestPath)) << "the link is still a link";
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
    EXPECT_EQ(Testing::ReadWholeFile(Folder.Path() / "Other/control.ged"), SavedAlpha)
        << "every database that shares the file sees the copy";
    EXPECT_FALSE(Testing::IsFileLink(InDest("control.gbk")));
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest)) << "a copy of the replaced bytes";
    EXPECT_EQ(static_cast<unsigned>(fs::status(FileSystemPath(SharedFile)).permissions() &
                                    fs::perms::mask),
              HostPathStyle == TPathStyle::Windows ? 0666u : 0640u)
        << "the new file keeps the bits of the one it replaced";
    EXPECT_EQ(ReadDest("ALPHA.dat"), DataBytes) << "data files in the database's own folder";
    EXPECT_EQ(SharedNames(), "control.ged;") << "no temporary file beside the shared file";
    EXPECT_EQ(DestNames(),
              (Strings{"ALPHA.dat", "ALPHA.ind", "ALPHA.spc", "control.gbk", "control.ged"}));
    const std::string Temporary = "create-temporary ";
    const auto Beside =
        std::find_if(Files.Steps().begin(), Files.Steps().end(), [&](const std::string& Step) {
            return Step.starts_with(Temporary + "control.ged") ||
                   Step.starts_with(Temporary + "/") || Step.starts_with(Temporary + "../");
        });
    ASSERT_NE(Beside, Files.Steps().end());
    // Steps name files in the destination's folder relative to it.
    const fs::path Named =
        FileSystemPath(DestFolder()) / FileSystemPath(Beside->substr(Temporary.size()));
    EXPECT_EQ(Named.lexically_normal(), FileSystemPath(SharedFile + ".~").lexically_normal())
        << "the new file is written beside the file it replaces";

    // A later save goes the same way, and leaves the back-up alone.
    Copy("Groups/GAMMA");
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Saved, ""}));
    EXPECT_TRUE(Testing::IsFileLink(DestPath));
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
}

TEST_P(LinkedFileFixture, AnotherProgramsChangeToTheLinkedFileIsFound) {
    Copy("Records/ALPHA");
    const std::string Theirs = FileBytes({"0 HEAD", "0 @THEIRS@ GROUP"});
    Folder.WriteFile("Shared/control.ged", Theirs);
    Dialogs.Answer({TAnswer::Cancel});
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Cancelled, ""}));
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Testing::Expected(Messages::ChangedByAnotherProgram, {DestPath})}));
    EXPECT_EQ(Testing::ReadWholeFile(FileSystemPath(SharedFile)), Theirs);
    EXPECT_TRUE(Testing::IsFileLink(DestPath));
}

TEST_P(LinkedFileFixture, ReadOnlyLinkedFileIsNotReplaced) {
    Copy("Records/ALPHA");
    fs::permissions(FileSystemPath(SharedFile), fs::perms(0444));
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Refused,
                                   FormatMessage(Messages::ReadOnlyNotReplaced, {DestPath})}));
    fs::permissions(FileSystemPath(SharedFile), fs::perms(0644));
    EXPECT_EQ(Testing::ReadWholeFile(FileSystemPath(SharedFile)), FileBytes(SaveDest));
}

TEST_P(LinkedFileFixture, LinkWhoseFileIsGoneGetsItWrittenAnew) {
    Copy("Records/ALPHA");
    fs::remove(FileSystemPath(SharedFile));
    Dialogs.Answer({TAnswer::Ok});
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Saved, ""}));
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Testing::Expected(Messages::RemovedByAnotherProgram, {DestPath})}));
    EXPECT_EQ(Testing::ReadWholeFile(FileSystemPath(SharedFile)), SavedAlpha);
    EXPECT_TRUE(Testing::IsFileLink(DestPath));
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedFileFixture,
                         testing::Values(TLinkKind::Relative, TLinkKind::Absolute,
                                         TLinkKind::Chain));

} // namespace
} // namespace Orvinder
