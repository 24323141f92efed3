// A source and a destination for pressing "Copy >>" over many selected nodes at once,
// shared by the tests of the press and those of its parity with orvinder-cli copy.
#pragma once

#include <string>
#include <vector>

namespace Orvinder::Testing {

// Groups and records the destination lacks, one group shared by two records, a
// group with its own picture, a record the destination has with a picture of each
// kind (one it lacks and one it holds otherwise), and a new report of that record.
inline const std::vector<std::string> ManyNodesSource = {
    "0 HEAD",
    "0 @SHARED@ GROUP",
    "1 FIELD text",
    "0 @KEPT@ GROUP",
    "1 FIELD text",
    "1 @Badge@ PICTURE b",
    "2 CONT b1",
    "0 @ALPHA@ RECORD",
    "1 FIELD SHARED",
    "0 @BETA@ RECORD",
    "1 FIELD SHARED",
    "1 FIELD date",
    "0 @PERSON@ RECORD",
    "1 @Portrait@ PICTURE p",
    "2 CONT p1",
    "1 @Photo@ PICTURE new",
    "0 @ZETA@ RECORD",
    "1 FIELD text",
    "0 @NEW@ REPORT",
    "1 OF PERSON",
};

// No ancestor chart: a report has no place to go.
inline const std::vector<std::string> ManyNodesDest = {
    "0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "1 @Photo@ PICTURE old", "0 @C@ CHOICE",
};

} // namespace Orvinder::Testing
