// A save with the history against one without, in process on fresh sessions and files.
#include "SaveFigure.h"

#include "GeneratedFiles.h"
#include "copying/CopySession.h"
#include "saving/HostFileSystem.h"
#include "saving/Save.h"
#include "saving/VersionStore.h"
#include "trees/TreeBuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Orvinder::Benchmarks {
namespace {

constexpr int DestinationLines = 20'000;
// The record copied: one that the destination lacks.
constexpr int CopiedRecord = 500;

// Anything shown means the save did not do what the figure measures.
class TNoDialogs final : public TDialogs {
public:
    TAnswer ShowMessage(const std::string& Text, TMessageType, TButtons, int) override {
        throw std::runtime_error("the save showed \"" + Text + "\"");
    }
};

std::string ReadBytes(const std::filesystem::path& Path) {
    std::ifstream File(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(File), {});
}

// The record's node in the source tree.
TTreeNode RecordNode(const TTree& Tree) {
    for (TTreeNode Category = Tree.FirstChild(Tree.Root()); Category != NoNode;
         Category = Tree.NextSibling(Category)) {
        if (Tree.Text(Category) == "Records") {
            return Tree.ChildAt(Category, CopiedRecord);
        }
    }
    throw std::runtime_error("the generated source has no records");
}

// One save: a fresh copy of the destination, a fresh session over the source, the
// record copied, and the save timed. Gives its seconds and leaves the bytes saved.
double TimedSave(const TCopySession& Source, const std::string& Original,
                 const std::filesystem::path& Folder, const TVersionStore* History,
                 std::string& Saved) {
    const std::filesystem::path DestFile = Folder / "control.ged";
    // No back-up, and no data files of the record from the round before.
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    std::ofstream(DestFile, std::ios::binary | std::ios::trunc) << Original;
    TNoDialogs Dialogs;
    TCopySession Session(Dialogs, Source);
    Session.DestinationChosen(DestFile.string());
    Session.SourceTree().Select(RecordNode(Session.SourceTree()));
    Session.SourceSelected();
    if (Session.Copy().Outcome != TCopyOutcome::Copied) {
        throw std::runtime_error("the record was not copied");
    }
    THostFileSystem Files;
    const auto Start = std::chrono::steady_clock::now();
    SaveChanges(Session, Files, TOutsideChange::Refuse, History);
    const auto End = std::chrono::steady_clock::now();
    Saved = ReadBytes(DestFile);
    return std::chrono::duration<double>(End - Start).count();
}

} // namespace

TSaveTimes MeasureSaves(int Rounds) {
    TSaveTimes Times;
    Times.DestinationLines = DestinationLines;
    const std::filesystem::path Generated = GeneratedFile(DestinationLines);
    const std::filesystem::path Scratch = Generated.parent_path().parent_path() / "save-figure";
    std::filesystem::remove_all(Scratch);
    const std::string Original = ReadBytes(
        FileWithoutRecords(DestinationLines, CopiedRecord, 1));
    const TVersionStore History((Scratch / "history").string());

    TNoDialogs Dialogs;
    TCopySession Source(Dialogs);
    Source.SourceChosen(Generated.string());
    for (int Round = 0; Round < Rounds; ++Round) {
        std::string With;
        std::string Without;
        for (int Turn = 0; Turn < 2; ++Turn) {
            if ((Round + Turn) % 2 == 0) {
                Times.WithHistory = std::min(
                    Times.WithHistory, TimedSave(Source, Original, Scratch / "with", &History, With));
            } else {
                Times.WithoutHistory =
                    std::min(Times.WithoutHistory,
                             TimedSave(Source, Original, Scratch / "without", nullptr, Without));
            }
        }
        if (With != Without || With == Original) {
            throw std::runtime_error("the two saves wrote other bytes");
        }
    }
    std::filesystem::remove_all(Scratch);
    return Times;
}

void AddSaveFigure(TFigureLines& Report, const TSaveTimes& Times) {
    std::printf("\nA save of %d lines with one record copied: %.2f ms keeping the file it "
                "replaces in the history, %.2f ms without\n",
                Times.DestinationLines, Times.WithHistory * 1e3, Times.WithoutHistory * 1e3);
    Report.Add("save, 20,000 lines, with the history / without",
               Times.WithHistory / Times.WithoutHistory, 1.2, 2);
}

} // namespace Orvinder::Benchmarks
