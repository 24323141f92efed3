// Fuzz target: any bytes read as a definition file, written and read again, and built into trees.
#include "FuzzSupport.h"
#include "definitions/ObjectList.h"
#include "trees/FieldType.h"
#include "trees/TreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace Orvinder;
using namespace Orvinder::Fuzzing;

// What must hold for any file: the lines read are written so that they read back
// as the same lines, the second written form is the first byte for byte, and
// building either tree on them neither fails nor changes what is written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);

    TObjectList First;
    ReadDefinitionText(Bytes, First);
    const std::string Once = WriteLines(First);

    TObjectList Second;
    ReadDefinitionText(Once, Second);
    std::string Difference;
    if (!ReadsBackAs(First, Second, Difference)) {
        Fail("the written form does not read back as the lines written", Difference);
    }
    Check(WriteLines(Second) == Once, "the second written form differs from the first");

    TTree SourceTree;
    BuildTree(SourceTree, "/fuzz/Source/control.ged", First);
    CheckTree(SourceTree, First);
    TTree DestTree;
    TFieldType DestTypes;
    const TDestinationCounts Counts =
        BuildTree(DestTree, "/fuzz/Dest/control.ged", Second, DestTypes);
    const TListedCounts Listed = CheckTree(DestTree, Second);
    Check(Counts.ReportCount == Listed.Reports && Counts.TableCount == Listed.Tables,
          "the counts are not the report and table nodes listed");

    // Built in pieces, as a big file is, the same lines give the very same tree:
    // as many pieces as the last byte says, from 2 to 9.
    {
        // Their owners taken away first, so that each must be set again.
        std::vector<std::string_view> Owners;
        for (int Index = 0; Index < Second.Count(); ++Index) {
            Owners.push_back(Second[Index].Owner());
            Second[Index].SetOwner({});
        }
        TTree PiecesTree;
        TFieldType PiecesTypes;
        const TDestinationCounts PiecesCounts =
            BuildTree(PiecesTree, "/fuzz/Dest/control.ged", Second, PiecesTypes,
                      2 + (Size == 0 ? 0 : Data[Size - 1] % 8));
        Check(PiecesCounts.ReportCount == Counts.ReportCount &&
                  PiecesCounts.TableCount == Counts.TableCount,
              "a build in pieces counts otherwise");
        Check(PiecesTree.NodeCount() == DestTree.NodeCount(),
              "a build in pieces makes other nodes");
        for (TTreeNode Node = 0; Node < DestTree.NodeCount(); ++Node) {
            Check(PiecesTree.Text(Node) == DestTree.Text(Node) &&
                      PiecesTree.Data(Node) == DestTree.Data(Node) &&
                      PiecesTree.Parent(Node) == DestTree.Parent(Node) &&
                      PiecesTree.NextSibling(Node) == DestTree.NextSibling(Node) &&
                      PiecesTree.FirstChild(Node) == DestTree.FirstChild(Node) &&
                      PiecesTree.IsExpanded(Node) == DestTree.IsExpanded(Node),
                  "a node built in pieces differs");
        }
        Check(PiecesTypes.EntryCount() == DestTypes.EntryCount(),
              "a build in pieces registers other names");
        for (int Index = 0; Index < DestTypes.EntryCount(); ++Index) {
            Check(PiecesTypes.Entry(Index).Name == DestTypes.Entry(Index).Name,
                  "a build in pieces registers names in another order");
        }
        for (int Index = 0; Index < Second.Count(); ++Index) {
            const std::string_view Owner = Second[Index].Owner();
            Check(Owner.data() == Owners[static_cast<std::size_t>(Index)].data() &&
                      Owner.size() == Owners[static_cast<std::size_t>(Index)].size(),
                  "a build in pieces gives a line another owner");
        }
    }
    Check(WriteLines(First) == Once, "building a tree changed the written form");
    return 0;
}
