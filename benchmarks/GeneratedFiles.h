// Definition files generated for the benchmarks, kept in one temporary folder.
#pragma once

#include <string>

namespace Orvinder::Benchmarks {

// A file of about LineCount lines in the usual order (groups, choices, a run of
// records, tables, reports, charts), one record per 20 lines; made once per run.
// It is the "control.ged" of a database folder of its own.
const std::string& GeneratedFile(int LineCount);

// GeneratedFile(LineCount) with about one line in every ChangeEvery changed in its
// value alone, and how many were changed. From each multiple of ChangeEvery on,
// the first line of two kinds is changed: a continuation or label line gets
// " changed" added to its text; a line naming the record of a table or report
// names it in the other case (names are matched without regard to case, so the
// table or report still belongs to it). Every line keeps its place and the file
// stays valid: a comparison with GeneratedFile finds every element, some with
// other lines. The "control.ged" of a database folder of its own; made once per
// run.
struct TChangedFile {
    std::string Path;
    int ChangedLines = 0;
};
const TChangedFile& ChangedFile(int LineCount, int ChangeEvery);

// GeneratedFile(LineCount) without the records REC<First> to REC<First + Count - 1>,
// each with its table and report, so that a copy of one of them from the generated
// file finds no listing of its own in it; the "control.ged" of a database folder of
// its own, made once per run.
const std::string& FileWithoutRecords(int LineCount, int First, int Count);

// A file Name with these bytes in the same folder; its path.
std::string WrittenFile(const std::string& Name, const std::string& Bytes);

} // namespace Orvinder::Benchmarks
