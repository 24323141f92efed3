// Fuzz target: any bytes read as a definition file, written and read again, and built into trees.
#include "FuzzSupport.h"
#include "definitions/ObjectList.h"
#include "trees/FieldType.h"
#include "trees/TreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Orvinder;
using namespace Orvinder::Fuzzing;

// What must hold for any file: the lines read are written so that they read back
// whole as the same lines, after the file's byte-order mark when it had one; a file
// cut short names the line after the last one read; the second written form is the
// first byte for byte, and building either tree on them neither fails nor changes
// what is written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);

    TObjectList First;
    if (const std::optional<TCutShort> CutShort = ReadDefinitionText(Bytes, First)) {
        Check(CutShort->LineNumber == First.Count() + 1 &&
                  CutShort->Beginning.size() <= 4 * TCutShort::BeginningLength,
              "a file cut short names another line than the one after the last read");
    }
    const std::string Once = WriteLines(First);
    Check(First.ByteOrderMark() == Bytes.starts_with(Utf8ByteOrderMark) &&
              Once.starts_with(Utf8ByteOrderMark) == First.ByteOrderMark(),
          "the byte-order mark is not kept exactly when the file begins with one");

    TObjectList Second;
    Check(!ReadDefinitionText(Once, Second), "a written form is cut short");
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

    // Built again, the same lines give the very same tree.
    {
        // Their owners taken away first, so that each must be set again.
        std::vector<std::string_view> Owners;
        for (int Index = 0; Index < Second.Count(); ++Index) {
            Owners.push_back(Second[Index].Owner());
            Second[Index].SetOwner({});
        }
        TTree AgainTree;
        TFieldType AgainTypes;
        const TDestinationCounts AgainCounts =
            BuildTree(AgainTree, "/fuzz/Dest/control.ged", Second, AgainTypes);
        Check(AgainCounts.ReportCount == Counts.ReportCount &&
                  AgainCounts.TableCount == Counts.TableCount,
              "a second build counts otherwise");
        Check(AgainTree.NodeCount() == DestTree.NodeCount(), "a second build makes other nodes");
        for (TTreeNode Node = 0; Node < DestTree.NodeCount(); ++Node) {
            Check(AgainTree.Text(Node) == DestTree.Text(Node) &&
                      AgainTree.Data(Node) == DestTree.Data(Node) &&
                      AgainTree.Parent(Node) == DestTree.Parent(Node) &&
                      AgainTree.NextSibling(Node) == DestTree.NextSibling(Node) &&
                      AgainTree.FirstChild(Node) == DestTree.FirstChild(Node) &&
                      AgainTree.Kind(Node) == DestTree.Kind(Node) &&
                      AgainTree.IsExpanded(Node) == DestTree.IsExpanded(Node),
                  "a node built again differs");
        }
        Check(AgainTypes.EntryCount() == DestTypes.EntryCount(),
              "a second build registers other names");
        for (int Index = 0; Index < DestTypes.EntryCount(); ++Index) {
            Check(AgainTypes.Entry(Index).Name == DestTypes.Entry(Index).Name,
                  "a second build registers names in another order");
        }
        for (int Index = 0; Index < Second.Count(); ++Index) {
            const std::string_view Owner = Second[Index].Owner();
            Check(Owner.data() == Owners[static_cast<std::size_t>(Index)].data() &&
                      Owner.size() == Owners[static_cast<std::size_t>(Index)].size(),
                  "a second build gives a line another owner");
        }
    }
    Check(WriteLines(First) == Once, "building a tree changed the written form");
    return 0;
}
