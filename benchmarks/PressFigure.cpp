// One press of many new records against a press for each, in process on fresh sessions.
#include "PressFigure.h"

#include "GeneratedFiles.h"
#include "copying/CopySession.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <time.h>
#include <vector>

namespace Orvinder::Benchmarks {
namespace {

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

// The processor time of this thread: the presses run in process, on a processor
// that other programs may share, and the time those take on it is not theirs.
double ThreadSeconds() {
    timespec Now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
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
    // Each way in a fresh session, timed from the selection to the end of the
    // presses; the lines it left, to be set side by side.
    const auto PressEach = [&] {
        TFreshSession Each(Source, DestFile);
        Times.DestinationLines = Each.Session.DestLines().Count();
        const double Start = ThreadSeconds();
        for (const TTreeNode Node : Nodes) {
            Each.Session.SourcesSelected({Node});
            Each.Session.Copy();
        }
        Times.PressEach = std::min(Times.PressEach, ThreadSeconds() - Start);
        ExpectCopied(Each.Session, "a press for each");
        return WriteLines(Each.Session.DestLines());
    };
    const auto PressOnce = [&] {
        TFreshSession One(Source, DestFile);
        const double Start = ThreadSeconds();
        One.Session.SourcesSelected(Nodes);
        One.Session.Copy();
        Times.OnePress = std::min(Times.OnePress, ThreadSeconds() - Start);
        ExpectCopied(One.Session, "one press");
        if (One.Session.AppliedStepCount() != 1) {
            throw std::runtime_error("one press made more than one step");
        }
        return WriteLines(One.Session.DestLines());
    };
    for (int Round = 0; Round < Rounds; ++Round) {
        // The ways take turns at going first, so that neither always meets the
        // state the other left.
        const bool EachFirst = Round % 2 == 0;
        const std::string First = EachFirst ? PressEach() : PressOnce();
        const std::string Second = EachFirst ? PressOnce() : PressEach();
        if (First != Second) {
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
