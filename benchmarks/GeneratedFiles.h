// Definition files generated for the benchmarks, kept in one temporary folder.
#pragma once

#include <string>

namespace Orvinder::Benchmarks {

// A file of about LineCount lines in the usual order (groups, choices, a run of
// records, tables, reports, charts), one record per 20 lines; made once per run.
// It is the "control.ged" of a database folder of its own.
const std::string& GeneratedFile(int LineCount);

// A file Name with these bytes in the same folder; its path.
std::string WrittenFile(const std::string& Name, const std::string& Bytes);

} // namespace Orvinder::Benchmarks
