// One press of many new records against a press for each, in process on fresh sessions.
#include "PressFigure.h"

#include "GeneratedFiles.h"
#include "copying/CopySession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace Orvinder::Benchmarks {
namespace {

using TClock = std::chrono::steady_clock;

constexpr int SourceLines = 1'000'000;
constexpr int FirstRecord = 1'000;
constexpr int RecordCount = 1'000;

// The generated records bring no question and no message: anything shown means
// the press did not do what the figure measures.
class TSilentDialogs final : public TDialogs {
public:
    TAnswer ShowMessage(const std::string& Text, TMessageType, TButtons, int) override {
        throw std::runtime_error("the press showed \"" + Text + "\"");
    }
};

double Seconds(TClock::duration Duration) {
    return std::chrono::duration<double>(Duration).count();
}

// The source nodes of the records copied.
std::vector<TTreeNode> RecordNodes(const TTree& Tree) {
    TTreeNode Records = Tree.FirstChild(Tree.Root());
    while (Records != NoNode && Tree.Text(Records) != "Records") {
        Records = Tree.NextSibling(Records);
    }
    if (Records == NoNode || Tree.ChildCount(Records) < FirstRecord + RecordCount) {
        throw std::runtime_error("the generated source has too few records");
    }
    std::vector<TTreeNode> Nodes;
    for (int Row = FirstRecord; Row < FirstRecord + RecordCount; ++Row) {
        Nodes.push_back(Tree.ChildAt(Records, Row));
    }
    return Nodes;
}

// A session on the destination as read, over the source that Source has read.
struct TFreshSession {
    TFreshSession(const TCopySession& Source, const std::string& DestFile)
        : Session(Dialogs, Source) {
        Session.DestinationChosen(DestFile);
    }
    TSilentDialogs Dialogs;
    TCopySession Session;
};

void ExpectCopied(const TCopySession& Session, const char* Way) {
    if (static_cast<int>(Session.ChangeSummary().size()) != RecordCount) {
        throw std::runtime_error(std::string(Way) + " did not copy every record");
    }
}

} // namespace

TPressTimes MeasurePresses(const std::string& Destination, const std::string& DestFile,
                           int Rounds) {
    TSilentDialogs SourceDialogs;
    TCopySession Source(SourceDialogs);
    Source.SourceChosen(GeneratedFile(SourceLines));
    const std::vector<TTreeNode> Nodes = RecordNodes(Source.SourceTree());

    TPressTimes Times;
    Times.Destination = Destination;
    Times.Nodes = RecordCount;
    for (int Round = 0; Round < Rounds; ++Round) {
        std::string EachLines;
        {
            TFreshSession Each(Source, DestFile);
            Times.DestinationLines = Each.Session.DestLines().Count();
            const TClock::time_point Start = TClock::now();
            for (const TTreeNode Node : Nodes) {
                Each.Session.SourcesSelected({Node});
                Each.Session.Copy();
            }
            Times.PressEach = std::min(Times.PressEach, Seconds(TClock::now() - Start));
            ExpectCopied(Each.Session, "a press for each");
            EachLines = WriteLines(Each.Session.DestLines());
        }
        TFreshSession One(Source, DestFile);
        const TClock::time_point Start = TClock::now();
        One.Session.SourcesSelected(Nodes);
        One.Session.Copy();
        Times.OnePress = std::min(Times.OnePress, Seconds(TClock::now() - Start));
        ExpectCopied(One.Session, "one press");
        if (One.Session.AppliedStepCount() != 1 ||
            WriteLines(One.Session.DestLines()) != EachLines) {
            throw std::runtime_error("one press left another destination than a press for each");
        }
    }
    return Times;
}

void AddPressFigure(TFigureLines& Report, const TPressTimes& Times) {
    char Name[96];
    std::snprintf(Name, sizeof Name, "one press / %d presses, into %s", Times.Nodes,
                  Times.Destination.c_str());
    char Note[96];
    std::snprintf(Note, sizeof Note, "(%.2f s against %.2f s, %d lines)", Times.OnePress,
                  Times.PressEach, Times.DestinationLines);
    Report.Add(Name, Times.OnePress / Times.PressEach, 1.0, 2, Note);
}

} // namespace Orvinder::Benchmarks
