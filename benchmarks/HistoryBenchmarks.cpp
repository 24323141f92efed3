// Undo and redo of a copy, and the review's diff, on large destinations.
#include "GeneratedFiles.h"
#include "copying/CopySession.h"
#include "saving/Review.h"

#include <benchmark/benchmark.h>

namespace Orvinder::Benchmarks {
namespace {

// Every question answered yes.
class TYesDialogs final : public TDialogs {
public:
    TAnswer ShowMessage(const std::string&, TMessageType, TButtons Buttons, int) override {
        return Buttons == TButtons::YesNo ? TAnswer::Yes : TAnswer::Ok;
    }
};

// A record of 20 lines with a group it brings along, as one press copies them.
std::string SourceBytes() {
    std::string Text = "0 HEAD\r\n0 @NEWREC@ RECORD\r\n1 FIELD NEWGROUP\r\n";
    for (int Field = 0; Field < 14; ++Field) {
        Text += "1 FIELD text\r\n";
    }
    Text += "1 @Card@ PICTURE 10 10 200 120\r\n2 CONT line one\r\n2 CONT line two\r\n";
    Text += "0 @NEWGROUP@ GROUP\r\n1 FIELD text\r\n1 FIELD date\r\n";
    return Text;
}

// A session on a generated destination in which the press has been made.
class TPressed {
public:
    explicit TPressed(int LineCount) {
        Session.SourceChosen(WrittenFile("history-source/control.ged", SourceBytes()));
        // The generated file as a save writes it, as the files of Quorvale are, so
        // that the diff holds the copy alone.
        TObjectList Lines;
        ReadDefinitionFile(GeneratedFile(LineCount), Lines);
        Session.DestinationChosen(WrittenFile(
            "history-" + std::to_string(LineCount) + "/control.ged", WriteLines(Lines)));
        TTree& Tree = Session.SourceTree();
        TTreeNode Records = Tree.FirstChild(Tree.Root());
        while (Records != NoNode && Tree.Text(Records) != "Records") {
            Records = Tree.NextSibling(Records);
        }
        Tree.Select(Tree.FirstChild(Records));
        Session.SourceSelected();
        Session.Copy();
        if (Session.ChangeSummary() !=
            std::vector<std::string>{"Copied record NEWREC, with group NEWGROUP"}) {
            throw std::runtime_error("the benchmark's copy was not made");
        }
    }

    TYesDialogs Dialogs;
    TCopySession Session{Dialogs};
};

// One undo and one redo: each takes back or makes again 23 line edits and a
// registry change, and builds the destination tree anew. Set beside
// BuildDestinationTree of the same size.
void UndoAndRedo(benchmark::State& State) {
    TPressed Pressed(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        Pressed.Session.Undo();
        Pressed.Session.Redo();
    }
    State.counters["lines"] = Pressed.Session.DestLines().Count();
    State.counters["per_step"] =
        benchmark::Counter(static_cast<double>(State.iterations()) * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(UndoAndRedo)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The press itself, for comparison: the copy with its included group, then an undo.
void PressAndUndo(benchmark::State& State) {
    TPressed Pressed(static_cast<int>(State.range(0)));
    Pressed.Session.Undo();
    for (auto _ : State) {
        Pressed.Session.SourceSelected();
        Pressed.Session.Copy();
        Pressed.Session.Undo();
    }
    State.counters["lines"] = Pressed.Session.DestLines().Count();
}
BENCHMARK(PressAndUndo)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The review's diff: a hash of the file, then one walk of the list and the file.
void ReviewDiff(benchmark::State& State) {
    TPressed Pressed(static_cast<int>(State.range(0)));
    std::size_t Size = 0;
    for (auto _ : State) {
        const std::string Diff = DefinitionFileDiff(Pressed.Session);
        Size = Diff.size();
        benchmark::DoNotOptimize(Size);
    }
    State.counters["lines"] = Pressed.Session.DestLines().Count();
    State.counters["diff_bytes"] = static_cast<double>(Size);
}
BENCHMARK(ReviewDiff)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvinder::Benchmarks
