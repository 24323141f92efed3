// Saves that only Windows can meet: a definition file held open by another
// program, read-only attributes, attributes kept, record-type names in the ANSI
// code page and reserved device names.
#include "SaveFixture.h"
#include "definitions/GedErrors.h"
#include "dialogs/Messages.h"
#include "platform/WindowsText.h"
#include "support/HeldFileWindows.h"

#include <algorithm>
#include <windows.h>

namespace Orvinder {
namespace {

using Testing::Expected;
using Testing::FileBytes;
using Testing::SavedAlpha;
using Testing::SavedAlphaAndGamma;
using Testing::SaveDest;
using Testing::ShareReadWrite;
using Testing::SpaceBytes;
using Testing::Strings;
using Testing::THeldFile;
using Testing::Wide;

constexpr DWORD HiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr DWORD ReadOnly = FILE_ATTRIBUTE_READONLY;

class WindowsSaveFixture : public Testing::SaveFixture {
protected:
    DWORD AttributesOf(const std::string& Name) const {
        return Testing::AttributesOf(InDest(Name));
    }

    void SetAttributesOf(const std::string& Name, DWORD Attributes) const {
        Testing::SetAttributesOf(InDest(Name), Attributes);
    }

    // Saves and expects the rename of the new definition file onto control.ged to
    // be refused for one of Reasons, with nothing lost: the old file under its
    // name, the back-up made, no temporary file left, the changes still unsaved.
    void ExpectRefusedSave(const std::vector<DWORD>& Reasons) {
        try {
            Save();
            ADD_FAILURE() << "the save did not fail";
        } catch (const TInputOutputError& Error) {
            // Named for the definition file, not for the new file renamed onto it.
            const std::string Message = Error.what();
            bool Matches = false;
            for (const DWORD Reason : Reasons) {
                Matches =
                    Matches || Message == "Rename file " + DestPath + ": " + SystemMessage(Reason);
            }
            EXPECT_TRUE(Matches) << Message;
        }
        EXPECT_EQ(ReadDest("control.ged"), FileBytes(SaveDest));
        EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
        EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}));
        EXPECT_TRUE(Session.BackedUp());
        EXPECT_TRUE(Session.Modified());
        EXPECT_TRUE(Session.CanSave());
        EXPECT_EQ(Session.NewRecordTypes().GetState("ALPHA"), ftNewRecord);
    }
};

// Quorvale, or anything that opens files as the C library does, holds the file
// without FILE_SHARE_DELETE: Windows will not replace it. The save fails with the
// system's reason and loses nothing, and succeeds once the file is let go.
TEST_F(WindowsSaveFixture, DefinitionFileOpenElsewhereIsNotReplacedAndNothingIsLost) {
    Load();
    Copy("Records/ALPHA");
    THeldFile Reader(DestPath, ShareReadWrite);
    ExpectRefusedSave({ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION});
    EXPECT_EQ(Reader.Content(), FileBytes(SaveDest));

    Reader.Close();
    Save();
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
    EXPECT_EQ(ReadDest("ALPHA.spc"), SpaceBytes);
    EXPECT_FALSE(Session.Modified());
}

// A reader that shares deleting may let the file be replaced, depending on the
// Windows version and file system (Wine refuses): either the save is refused as
// above, or it is done and the reader goes on reading the old file.
TEST_F(WindowsSaveFixture, DefinitionFileOpenElsewhereForDeletingToo) {
    Load();
    Copy("Records/ALPHA");
    THeldFile Reader(DestPath, ShareReadWrite | FILE_SHARE_DELETE);
    bool Refused = false;
    try {
        Save();
    } catch (const TInputOutputError& Error) {
        Refused = true;
        const std::string Message = Error.what();
        EXPECT_TRUE(
            Message == "Rename file " + DestPath + ": " + SystemMessage(ERROR_ACCESS_DENIED) ||
            Message == "Rename file " + DestPath + ": " + SystemMessage(ERROR_SHARING_VIOLATION))
            << Message;
    }
    EXPECT_EQ(ReadDest("control.ged"), Refused ? FileBytes(SaveDest) : SavedAlpha);
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
    EXPECT_EQ(Reader.Content(), FileBytes(SaveDest));
    EXPECT_EQ(Session.Modified(), Refused);
    EXPECT_EQ(DestNames(), Refused ? (Strings{"control.gbk", "control.ged"})
                                   : (Strings{"ALPHA.dat", "ALPHA.ind", "ALPHA.spc", "control.gbk",
                                              "control.ged"}));
}

// Windows does not replace a read-only file, and neither does the save: the
// attribute says that the file is not to be changed, and the save refuses before
// it writes anything.
TEST_F(WindowsSaveFixture, ReadOnlyDefinitionFileIsNotReplaced) {
    Load();
    Copy("Records/ALPHA");
    SetAttributesOf("control.ged", ReadOnly);
    // FormatMessage is a macro of the Windows headers here.
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Refused,
                                   Expected(Messages::ReadOnlyNotReplaced, {DestPath}).Text}));
    EXPECT_EQ(DestNames(), (Strings{"control.ged"}));
    EXPECT_NE(AttributesOf("control.ged") & ReadOnly, 0u);
    EXPECT_TRUE(Session.Modified());

    SetAttributesOf("control.ged", FILE_ATTRIBUTE_NORMAL);
    Save();
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
    EXPECT_FALSE(Session.Modified());
}

// A read-only old back-up is not replaced: the warning naming it, or the definition
// file when that is read-only too, and nothing written.
class ReadOnlyBackUpFixture : public WindowsSaveFixture,
                              public testing::WithParamInterface<DWORD> {};

TEST_P(ReadOnlyBackUpFixture, StopsTheSave) {
    Load();
    Folder.WriteFile("Dest/control.gbk", "an old back-up");
    SetAttributesOf("control.gbk", ReadOnly);
    SetAttributesOf("control.ged", GetParam());
    Copy("Records/ALPHA");
    Save();
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::ReadOnlyNotReplaced,
                                    {GetParam() == ReadOnly ? DestPath : BackUpPath()})}));
    EXPECT_EQ(ReadDest("control.gbk"), "an old back-up");
    EXPECT_EQ(ReadDest("control.ged"), FileBytes(SaveDest));
    EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}));
    EXPECT_EQ(AttributesOf("control.ged") & ReadOnly, GetParam() & ReadOnly);
    EXPECT_FALSE(Session.BackedUp());
    EXPECT_TRUE(Session.Modified());
}

INSTANTIATE_TEST_SUITE_P(DefinitionFile, ReadOnlyBackUpFixture,
                         testing::Values(DWORD{FILE_ATTRIBUTE_NORMAL}, ReadOnly));

// The new definition file takes over the hidden and system attributes; the
// back-up keeps them, whether it is the old file itself or, where links fail,
// a copy of it.
class AttributeFixture : public WindowsSaveFixture, public testing::WithParamInterface<bool> {};

TEST_P(AttributeFixture, KeptByTheNewFileAndTheBackUp) {
    Load();
    SetAttributesOf("control.ged", HiddenSystem);
    Copy("Records/ALPHA");
    if (GetParam()) {
        Files.FailStepsStartingWith("link ");
    }
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
    EXPECT_EQ(AttributesOf("control.ged") & ~FILE_ATTRIBUTE_NOT_CONTENT_INDEXED,
              HiddenSystem | FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(AttributesOf("control.gbk") & HiddenSystem, HiddenSystem);

    Files.FailNothing();
    Copy("Groups/GAMMA");
    Save();
    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndGamma);
    EXPECT_EQ(AttributesOf("control.ged") & HiddenSystem, HiddenSystem)
        << "a later save keeps them too";
}

INSTANTIATE_TEST_SUITE_P(LinksFail, AttributeFixture, testing::Bool());

// Quorvale writes names in the system's ANSI code page; the data files carry
// the same characters in their UTF-16 names, whatever the bytes in UTF-8 would be.
TEST_F(WindowsSaveFixture, RecordTypeNameIsReadInTheAnsiCodePage) {
    if (::GetACP() != 1252) {
        GTEST_SKIP() << "the name's bytes are written for code page 1252, this system uses "
                     << ::GetACP();
    }
    const std::string Cafe = "CAF\xC9"; // "CAFÉ" in code page 1252
    Load({"0 HEAD", "0 @" + Cafe + "@ RECORD", "1 FIELD text"}, SaveDest);
    Copy("Records/" + Cafe);
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    for (const wchar_t* Extension : {L".ind", L".dat", L".spc"}) {
        const std::wstring Name = Wide(DestFolder()) + L"\\CAF\u00C9" + Extension;
        EXPECT_NE(::GetFileAttributesW(Name.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_EQ(DestNames(), (Strings{"CAF\xC3\x89.dat", "CAF\xC3\x89.ind", "CAF\xC3\x89.spc",
                                    "control.gbk", "control.ged"}));
}

// Device names open the device instead of a file, whatever follows the dot; a
// record type of such a name is refused and nothing is written anywhere.
class DeviceNameFixture : public WindowsSaveFixture,
                          public testing::WithParamInterface<std::string> {};

TEST_P(DeviceNameFixture, RefusedWithTheMessageAndNothingCreated) {
    const bool Ascii = std::all_of(GetParam().begin(), GetParam().end(),
                                   [](char Character) { return Character > 0; });
    if (!Ascii && ::GetACP() != 1252) {
        GTEST_SKIP() << "the name's bytes are written for code page 1252";
    }
    Load();
    Session.NewRecordTypesToCreate().SetState(GetParam(), ftNewRecord);
    Session.NewRecordTypesToCreate().SetState("GOOD", ftNewRecord);
    Copy("Groups/GAMMA");
    Save();
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Expected(Messages::InvalidRecordTypeName, {GetParam()})}));
    EXPECT_EQ(DestNames(),
              (Strings{"GOOD.dat", "GOOD.ind", "GOOD.spc", "control.gbk", "control.ged"}));
}

// "COM\xB9" is COM with a superscript one in code page 1252.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceNameFixture,
                         testing::Values("CON", "nul", "Aux", "PRN", "COM1", "lpt9", "CON.dat",
                                         "NUL .x", "COM\xB9"));

} // namespace
} // namespace Orvinder
