// The field-type registry: lookups by name, first spellings, and the two walks.
#include "definitions/Elements.h"
#include "trees/FieldType.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {
namespace {

// The registry is const, so even the lookup of the unknown "memo" has to answer without storing a
// name. The built-ins keep lower-case spellings, yet "DATE" and "Text" find them.
TEST(FieldType, NewRegistryKnowsTheBuiltInsInAnyCase) {
    const TFieldType Types;
    EXPECT_EQ(Types.EntryCount(), 3);
    EXPECT_EQ(Types.GetState("DATE"), ftPresent);
    EXPECT_EQ(Types.GetState("Text"), ftPresent);
    EXPECT_EQ(Types.GetState("longtext"), ftPresent);
    EXPECT_EQ(Types.GetState("memo"), ftUnknown);
    EXPECT_EQ(Types.Entry(0).Name, "date");
    EXPECT_EQ(Types.Entry(2).Name, "longtext");
}

TEST(FieldType, StoredNameKeepsItsFirstSpelling) {
    TFieldType Types;
    // "Date" meets the built-in entry 0, so only that entry's state changes. The count stays 3 and
    // the stored spelling stays "date".
    Types.SetState("Date", ftExclude);
    EXPECT_EQ(Types.EntryCount(), 3);
    EXPECT_EQ(Types.Entry(0).Name, "date");
    EXPECT_EQ(Types.GetState("date"), ftExclude);

    Types.SetState("Person", ftInclude);
    // The second spelling finds entry 3, the first after the built-ins. The later state wins there
    // while the earlier name stays.
    Types.SetState("PERSON", ftPresent);
    EXPECT_EQ(Types.EntryCount(), 4);
    EXPECT_EQ(Types.Entry(3).Name, "Person");
    EXPECT_EQ(Types.GetState("person"), ftPresent);
}

TEST(FieldType, GrowsWellBeyondThirtyOneNames) {
    TFieldType Types;
    for (int Index = 0; Index < 200; ++Index) {
        Types.SetState("R" + std::to_string(Index), ftPresent);
    }
    EXPECT_EQ(Types.EntryCount(), 203);
    // Looking up the last name in another case shows that growth loses no entry. It sits at index
    // 3 + 199 = 202.
    EXPECT_EQ(Types.GetState("r199"), ftPresent);
    EXPECT_EQ(Types.Entry(202).Name, "R199");
}

TEST(FieldType, CopyIncludedVisitsNamesAppendedDuringItsWalk) {
    TFieldType Types;
    Types.SetState("A", ftInclude);
    Types.SetState("B", ftExclude);
    Types.SetState("C", ftInclude);
    std::vector<std::string> Visited;
    // "A" is entry 3, and its callback appends X0 to X39 as entries 6 to 45. Reaching X39 means
    // the walk cannot fix its end at the start, nor rely on entries staying put while the table
    // grows.
    Types.CopyIncluded([&](const std::string& Name) {
        Visited.push_back(Name);
        // As a copy does: its own name turns present and it may bring further names.
        Types.SetState(Name, ftPresent);
        if (Name == "A") {
            for (int Index = 0; Index < 40; ++Index) {
                Types.SetState("X" + std::to_string(Index), Index == 39 ? ftInclude : ftExclude);
            }
        }
    });
    EXPECT_EQ(Visited, (std::vector<std::string>{"A", "C", "X39"}));
}

TEST(FieldType, CopyIncludedWithNothingIncludedCallsNothing) {
    TFieldType Types;
    Types.SetState("A", ftExclude);
    int Calls = 0;
    Types.CopyIncluded([&](const std::string&) { ++Calls; });
    EXPECT_EQ(Calls, 0);
}

TEST(FieldType, CopyIncludedLeavesStatesAlone) {
    TFieldType Types;
    Types.SetState("A", ftInclude);
    Types.CopyIncluded([](const std::string&) {});
    EXPECT_EQ(Types.GetState("A"), ftInclude) << "a failed copy stays included";
}

TEST(FieldType, CreateNewRecordFilesVisitsOnlyNewRecordsPresentAtItsStart) {
    TFieldType Types;
    Types.SetState("date", ftNewRecord);
    Types.SetState("A", ftNewRecord);
    Types.SetState("B", ftInclude);
    Types.SetState("C", ftExclude);
    Types.SetState("D", ftPresent);
    Types.SetState("E", ftNewRecord);
    std::vector<std::string> Visited;
    // Each callback appends another new record, such as "LateA". The walk must keep to the entries
    // it began with, or every visit would feed a further one and it would not end.
    Types.CreateNewRecordFiles([&](const std::string& Name) {
        Visited.push_back(Name);
        Types.SetState("Late" + Name, ftNewRecord);
    });
    EXPECT_EQ(Visited, (std::vector<std::string>{"date", "A", "E"}));
}

} // namespace
} // namespace Orvinder
