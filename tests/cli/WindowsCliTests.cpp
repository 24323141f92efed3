// orvinder-cli on Windows end to end: definition files that another program holds open.
#include "CliFixture.h"
#include "platform/WindowsText.h"
#include "support/HeldFileWindows.h"

#include <windows.h>

namespace Orvinder {
namespace {

using Testing::CliTest;
using Testing::ReadWholeFile;
using Testing::ShareReadWrite;
using Testing::Strings;
using Testing::THeldFile;

// A program that holds the file for itself alone shares nothing.
constexpr DWORD ShareNothing = 0;

// A definition file that another program holds for itself alone cannot be
// opened: the error names the file and the C library's reason.
TEST_F(CliTest, DefinitionFileHeldAloneElsewhereCannotBeOpened) {
    const std::string Held = Database("Held", {"0 HEAD", "0 @G@ GROUP"});
    const THeldFile Holder(Path("Held/control.ged"), ShareNothing);
    const auto Result = Cli({"show", Held});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              "Error: Cannot open file " + Path("Held/control.ged") + ": Permission denied\n");
    EXPECT_EQ(Result.Out, "");
}

// The destination held open by another program cannot be replaced: the command
// fails with the system's reason, the definition file keeps its content, the
// back-up holds the same, and nothing else is left. Once the file is let go the
// same command saves.
TEST_F(CliTest, DestinationHeldOpenIsNotReplaced) {
    const Strings ToLines = {"0 HEAD", "0 @R@ RECORD ", "0 TRLR "};
    const std::string From = Database("From", {"0 HEAD", "0 @PLACE@ RECORD", "1 FIELD text"});
    const std::string To = Database("To", ToLines);
    THeldFile Holder(Path("To/control.ged"), ShareReadWrite);
    const auto Refused = Cli({"copy", From, To, "Records/PLACE"});
    EXPECT_EQ(Refused.Status, 1);
    const std::string Start = "Error: Rename file " + Path("To/control.ged") + ".";
    const std::string End = " to " + Path("To/control.ged") + ": ";
    EXPECT_TRUE(Refused.Err.starts_with(Start)) << Refused.Err;
    EXPECT_TRUE(Refused.Err.ends_with(End + SystemMessage(ERROR_ACCESS_DENIED) + "\n") ||
                Refused.Err.ends_with(End + SystemMessage(ERROR_SHARING_VIOLATION) + "\n"))
        << Refused.Err;
    EXPECT_EQ(Snapshot(),
              (std::map<std::string, std::string>{
                  {"From/control.ged", Joined({"0 HEAD", "0 @PLACE@ RECORD", "1 FIELD text"})},
                  {"To/control.gbk", Joined(ToLines)},
                  {"To/control.ged", Joined(ToLines)}}));

    Holder.Close();
    const auto Saved = Cli({"copy", From, To, "Records/PLACE"});
    EXPECT_EQ(Saved.Status, 0) << Saved.Err;
    EXPECT_EQ(LinesOf("To/control.ged"), (Strings{"0 HEAD ", "0 @R@ RECORD ", "0 @PLACE@ RECORD ",
                                                  "1 FIELD text", "0 TRLR "}));
    EXPECT_EQ(ReadWholeFile(FileSystemPath(Path("To/control.gbk"))), Joined(ToLines))
        << "a new run makes its back-up anew, of the file as it stood";
}

} // namespace
} // namespace Orvinder
