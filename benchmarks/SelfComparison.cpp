// Reads one definition file into both sides of a comparison and builds their trees.
#include "SelfComparison.h"

#include "trees/TreeBuilder.h"

namespace Orvinder::Benchmarks {

TSelfComparison::TSelfComparison(const std::string& File) {
    ReadDefinitionFile(File, SourceLines);
    ReadDefinitionFile(File, DestLines);
    BuildTree(SourceTree, File, SourceLines);
    BuildTree(DestTree, File, DestLines, Types);
}

} // namespace Orvinder::Benchmarks
