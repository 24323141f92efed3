// A press of "Copy >>" over many selected nodes, saved, against orvinder-cli copy of the
// same nodes and answers: the same files, byte for byte, and the plan of the press.
#include "CliFixture.h"
#include "copying/CopySession.h"
#include "plans/Plan.h"
#include "saving/HostFileSystem.h"
#include "saving/Save.h"
#include "support/ManyNodes.h"
#include "support/ScriptedDialogs.h"
#include "support/TreeText.h"

#include <gtest/gtest.h>

namespace Orvinder::Testing {
namespace {

struct TParityCase {
    const char* Why;
    // As the view gives them.
    Strings Selected;
    std::vector<TAnswer> Answers;
    // The nodes given to orvinder-cli copy: those the press copies, in tree order.
    // copy fails on a node it cannot copy, where the press skips it, so such a node
    // is left out here.
    Strings CopiedNodes;
    Strings CliOptions;
    Strings PlanIncludes;
};

const TParityCase ParityCases[] = {
    {"two new records, the group they share asked for once",
     {"Records/BETA", "Records/ALPHA"},
     {TAnswer::Yes},
     {"Records/ALPHA", "Records/BETA"},
     {"--include=yes"},
     {"SHARED"}},
    {"a group and its own picture, which the group's copy takes",
     {"Groups/KEPT/Pictures/Badge", "Groups/KEPT"},
     {},
     {"Groups/KEPT"},
     {},
     {}},
    {"a record the destination has, between a new record and a new group",
     {"Records/ZETA", "Records/PERSON", "Groups/SHARED"},
     {},
     {"Groups/SHARED", "Records/ZETA"},
     {},
     {}},
};

class PressParity : public CliTest, public testing::WithParamInterface<TParityCase> {
protected:
    // The files below the folder Name, by their names inside it.
    std::map<std::string, std::string> FilesOf(const std::string& Name) const {
        std::map<std::string, std::string> Files;
        for (const auto& [File, Bytes] : Snapshot()) {
            if (File.starts_with(Name + "/")) {
                Files[File.substr(Name.size() + 1)] = Bytes;
            }
        }
        return Files;
    }
};

void PrintTo(const TParityCase& Case, std::ostream* Stream) {
    *Stream << Case.Why;
}

TEST_P(PressParity, APressSavedWritesWhatCopyWrites) {
    const TParityCase& Case = GetParam();
    const std::string Source = Database("Source", ManyNodesSource);
    Database("Pressed", ManyNodesDest);
    Database("Copied", ManyNodesDest);

    TScriptedDialogs Dialogs;
    TCopySession Session(Dialogs);
    Session.SourceChosen(Path("Source/control.ged"));
    Session.DestinationChosen(Path("Pressed/control.ged"));
    std::vector<TTreeNode> Nodes;
    for (const std::string& Node : Case.Selected) {
        Nodes.push_back(NodeAt(Session.SourceTree(), Node));
        ASSERT_NE(Nodes.back(), NoNode) << Node;
    }
    Session.SourcesSelected(Nodes);
    for (const TAnswer Answer : Case.Answers) {
        Dialogs.Answer({Answer});
    }
    ASSERT_EQ(Session.Copy(), (TCopyResult{TCopyOutcome::Copied, "",
                                           static_cast<int>(Case.CopiedNodes.size()), ""}));
    const TPlan Plan = PlanOfSession(Session);
    EXPECT_EQ(Plan.Nodes, Case.CopiedNodes) << "the plan names every node the press copied";
    EXPECT_EQ(Plan.IncludeNames, Case.PlanIncludes);
    THostFileSystem Files;
    SaveChanges(Session, Files, TOutsideChange::Refuse);
    ASSERT_TRUE(Dialogs.AllAnswersUsed());
    const std::size_t Questions = Case.Answers.size();
    ASSERT_EQ(Dialogs.Shown().size(), Questions) << "no message beside the questions";

    Strings Arguments = Case.CopiedNodes;
    Arguments.insert(Arguments.end(), Case.CliOptions.begin(), Case.CliOptions.end());
    const TProgramResult Run = Copy(Source, Path("Copied"), Arguments);
    ASSERT_EQ(Run.Status, 0) << Run.Err;

    const std::map<std::string, std::string> Pressed = FilesOf("Pressed");
    EXPECT_NE(Pressed.at("control.ged"), Joined(ManyNodesDest)) << "the press changed nothing";
    const std::map<std::string, std::string> Copied = FilesOf("Copied");
    // The definition file first, for a readable failure; then every file, the data
    // files of the new record types and the back-up among them.
    EXPECT_EQ(Pressed.at("control.ged"), Copied.at("control.ged"));
    EXPECT_TRUE(Pressed == Copied) << "the files differ beside the definition file";
}

INSTANTIATE_TEST_SUITE_P(Selections, PressParity, testing::ValuesIn(ParityCases));

} // namespace
} // namespace Orvinder::Testing
