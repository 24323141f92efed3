// The by-name comparison and its hash, and the record of a report.
#include "definitions/Elements.h"
#include "support/GedBuilder.h"

#include <gtest/gtest.h>
#include <string>

namespace Orvinder {
namespace {

using Testing::Lines;

TEST(SameName, FoldsOnlyAsciiLetters) {
    struct TCase {
        const char* Left;
        const char* Right;
        bool Same;
    };
    const TCase Cases[] = {
        {"person", "PERSON", true},
        {"Person", "pErSoN", true},
        {"PERSON", "PERSONS", false},
        {"", "", true},
        {"a_b", "A_B", true},
        {"\xe9", "\xc9", false},
        {"[", "{", false},
        {"a b", "A B", true},
        {"A@", "a`", false},
    };
    for (const TCase& Case : Cases) {
        EXPECT_EQ(SameName(Case.Left, Case.Right), Case.Same) << Case.Left << " / " << Case.Right;
        if (Case.Same) {
            EXPECT_EQ(NameHash(Case.Left), NameHash(Case.Right)) << Case.Left;
        }
    }
}

// The hash goes with SameName: names that are the same by name hash alike, and two
// names that differ in one byte, the last, hash alike only when they are the same (each
// byte value, after no byte, seven and eight).
TEST(NameHash, HashesAlikeExactlyTheNamesThatAreTheSame) {
    // With the last byte added, the names are one, eight and nine bytes long, and each length
    // tries all 65,536 pairs of byte values.
    for (const std::string Around : {"", "1234567", "abcdefgh"}) {
        for (int Left = 0; Left < 256; ++Left) {
            for (int Right = 0; Right < 256; ++Right) {
                const std::string A = Around + static_cast<char>(Left);
                const std::string B = Around + static_cast<char>(Right);
                // For names of nine bytes only the pairs that are the same by name are checked; up
                // to eight bytes, different names must also have different hashes.
                if (Around.size() < 8 || SameName(A, B)) {
                    ASSERT_EQ(NameHash(A) == NameHash(B), SameName(A, B))
                        << Around << " " << Left << " " << Right;
                }
            }
        }
    }
    EXPECT_NE(NameHash(""), NameHash(std::string(1, '\0'))) << "the length counts";
    EXPECT_EQ(NameHash("Report of the Year 2026"), NameHash("REPORT OF THE year 2026"));
}

// The position counts, not the tag: WHATEVER is accepted. The name comes back as written, in lower
// case here. A header without a second line gives no value instead of reading past the end.
TEST(RecordOfReportOrTable, IsTheValueOfTheSecondLine) {
    const TObjectList List = Lines({"0 @R1@ REPORT", "1 WHATEVER person", "0 @T1@ TABLE"});
    EXPECT_EQ(RecordOfReportOrTable(List, 0), "person");
    EXPECT_EQ(RecordOfReportOrTable(List, 2), std::nullopt) << "a header as the last line";
}

// A tag that is no chart, or a chart tag in the wrong case, gives an empty text.
TEST(Vocabulary, TagsAreUpperCaseAndExact) {
    EXPECT_TRUE(IsChartScriptTag("BRIEF"));
    EXPECT_TRUE(IsChartScriptTag("NORMAL"));
    EXPECT_TRUE(IsChartScriptTag("DETAILED"));
    EXPECT_FALSE(IsChartScriptTag("brief"));
    EXPECT_FALSE(IsChartScriptTag("PICTURE"));
    EXPECT_EQ(ChartNodeText("ACHART"), "Ancestor Chart");
    EXPECT_EQ(ChartNodeText("DCHART"), "Descendant Chart");
    EXPECT_EQ(ChartNodeText("TREE"), "Trees");
    EXPECT_EQ(ChartNodeText("tree"), "");
    EXPECT_EQ(ChartNodeText("GROUP"), "");
}

} // namespace
} // namespace Orvinder
