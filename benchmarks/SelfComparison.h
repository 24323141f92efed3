// One generated file read twice, as the source and the destination of a comparison.
#pragma once

#include "definitions/ObjectList.h"
#include "trees/FieldType.h"
#include "trees/Tree.h"

#include <string>

namespace Orvinder::Benchmarks {

// Both sides hold the same lines, so every element and item has a counterpart
// with the same lines and a comparison reads every line of both lists: the most
// any comparison reads. Both trees are built at once, the source without types
// and the destination with Types, as a copy session builds them; comparing them is
// left to the benchmark, which times it.
struct TSelfComparison {
    explicit TSelfComparison(const std::string& File);
    TSelfComparison(const TSelfComparison&) = delete;
    TSelfComparison& operator=(const TSelfComparison&) = delete;

    TObjectList SourceLines;
    TObjectList DestLines;
    TTree SourceTree;
    TTree DestTree;
    TFieldType Types;
};

} // namespace Orvinder::Benchmarks
