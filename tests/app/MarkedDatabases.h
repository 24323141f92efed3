// The databases of the marks' and the source filter's tests: every kind of node and
// every status against Parish (a group that differs and one the same, a record that
// differs with a picture the same and one new, a new record whose picture has no
// owner, a chart without the script to replace), and Chapel, a second destination.
#pragma once

#include <string>
#include <vector>

namespace Orvinder::Testing {

inline const std::vector<std::string> MarkedMaster = {
    "0 HEAD",
    "0 @ADDRESS@ GROUP",
    "1 FIELD text",
    "1 @Label@ PICTURE l",
    "0 @COORDS@ GROUP",
    "1 FIELD text",
    "0 @PERSON@ RECORD",
    "1 FIELD text",
    "1 @Photo@ PICTURE p",
    "1 @Card@ PICTURE c",
    "0 @PLACE@ RECORD",
    "1 FIELD text",
    "1 @Map@ PICTURE m",
    "0 ACHART",
    "1 BRIEF b",
};
inline const std::vector<std::string> MarkedParish = {
    "0 HEAD",       "0 @ADDRESS@ GROUP", "1 FIELD text", "1 @Label@ PICTURE k", "0 @COORDS@ GROUP",
    "1 FIELD text", "0 @PERSON@ RECORD", "1 FIELD date", "1 @Photo@ PICTURE p", "0 ACHART",
};
inline const std::vector<std::string> MarkedChapel = {"0 HEAD", "0 @PLACE@ RECORD", "1 FIELD text",
                                                      "1 @Map@ PICTURE n"};

} // namespace Orvinder::Testing
