// Written forms of definition lines, round trips through a file, and the owning list.
#include "definitions/GedErrors.h"
#include "definitions/ObjectList.h"
#include "definitions/ReadGed.h"
#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Orvinder {
namespace {

using Testing::TTempFolder;

// A one-line list, since lines live in lists.
TObjectList MakeLine(int Level, const std::string& XRef, const std::string& Tag,
                     const std::string& Value) {
    TObjectList List;
    List.AddLine(Level, XRef, Tag, Value);
    return List;
}

TObjectList LineFromText(const std::string& Text) {
    TObjectList List;
    ReadDefinitionText(Text + "\r\n", List);
    // Reading stops quietly at a line that does not parse, so the count is the only sign of a bad
    // test line. Throwing is used because a fatal gtest assertion cannot stand in a function that
    // returns a value.
    if (List.Count() != 1) {
        throw std::runtime_error("test line does not parse: " + Text);
    }
    return List;
}

std::string Written(const TGedLine& Line) {
    std::string Output;
    Line.WriteLine(Output);
    return Output;
}

struct TWrittenCase {
    int Level;
    std::string XRef, Tag, Value, Written;
};

class GedLineWritten : public testing::TestWithParam<TWrittenCase> {};

TEST_P(GedLineWritten, HasItsWrittenForm) {
    const TWrittenCase& Case = GetParam();
    // The temporary list lives to the end of this full expression, long enough for Written to use
    // its line. A reference to that line kept in a variable would dangle after the statement.
    EXPECT_EQ(Written(MakeLine(Case.Level, Case.XRef, Case.Tag, Case.Value)[0]),
              Case.Written + "\r\n");
}

// A space follows the tag even when the value is empty. A value of one space is written like an
// empty one, while two spaces are kept in full after the separator. An empty cross-reference is
// left out, except before a tag that begins with @, where "@@" is written so that the tag is not
// taken for a cross-reference.
INSTANTIATE_TEST_SUITE_P(Lines, GedLineWritten,
                         testing::Values(TWrittenCase{0, "G1", "GROUP", "Family",
                                                      "0 @G1@ GROUP Family"},
                                         TWrittenCase{1, "", "FIELD", "", "1 FIELD "},
                                         TWrittenCase{1, "", "FIELD", " ", "1 FIELD "},
                                         TWrittenCase{1, "", "FIELD", "  ", "1 FIELD   "},
                                         TWrittenCase{0, "A B", "RECORD", "", "0 @A B@ RECORD "},
                                         TWrittenCase{2, "", "CONT", " x ", "2 CONT  x "},
                                         TWrittenCase{0, "", "@T", "x", "0 @@ @T x"},
                                         TWrittenCase{0, "R", "@T", "", "0 @R@ @T "}));

struct TRoundTripCase {
    std::string Read, Written;
};

class GedLineReadBack : public testing::TestWithParam<TRoundTripCase> {};

TEST_P(GedLineReadBack, IsWrittenBackNormalised) {
    EXPECT_EQ(Written(LineFromText(GetParam().Read)[0]), GetParam().Written + "\r\n");
}

// The spaces around a cross-reference are optional when read and single when written. The level is
// one digit, so "12 X y" is level 1 with tag "2" and value "X y". In "0 @@@ GROUP x" the first two
// signs are an empty cross-reference and the third is the tag, which is why "@@" comes back there
// but is dropped before GROUP.
INSTANTIATE_TEST_SUITE_P(
    Lines, GedLineReadBack,
    testing::Values(TRoundTripCase{"   0   @G1@   GROUP Family", "0 @G1@ GROUP Family"},
                    TRoundTripCase{"0@X@GROUP v", "0 @X@ GROUP v"},
                    TRoundTripCase{"0 @@ GROUP x", "0 GROUP x"},
                    TRoundTripCase{"0 TREE", "0 TREE "}, TRoundTripCase{"1 FIELD  ", "1 FIELD "},
                    TRoundTripCase{"12 X y", "1 2 X y"},
                    TRoundTripCase{"0 @@@ GROUP x", "0 @@ @ GROUP x"},
                    TRoundTripCase{"0 @@ @A@ B", "0 @@ @A@ B"}));

TEST(GedLineFile, TagBeginningWithAtSignKeepsTheRestOfTheFile) {
    // Written without its empty cross-reference, the first line would no longer
    // parse, and every line after it would be lost when the file is read again.
    TTempFolder Folder;
    TObjectList First;
    ReadDefinitionFile(Folder.WriteFile("first.ged", "0 @@@ GROUP x\r\n0 @G@ GROUP after\r\n"),
                       First);
    ASSERT_EQ(First.Count(), 2);
    const std::string Once = WriteLines(First);
    TObjectList Second;
    ReadDefinitionFile(Folder.WriteFile("second.ged", Once), Second);
    ASSERT_EQ(Second.Count(), 2);
    EXPECT_EQ(Second[0].Tag(), "@");
    EXPECT_EQ(Second[0].Value(), "GROUP x");
    EXPECT_EQ(WriteLines(Second), Once);
}

TEST(GedLineFile, WrittenFileReadsBackByteIdentical) {
    TTempFolder Folder;
    // The lone \r before the "1" does not end a line: it stays inside the value of CONT, and that
    // is how the text comes to 8 lines. The bytes \x80 and \xff are no valid UTF-8 and have to
    // pass through unchanged.
    const std::string Original = "  0 @P1@ RECORD Person\n1 FIELD   text  \r\n1 @Ph@PICTURE\r\n"
                                 "2 CONT \x80\xff bytes\r1\n0 @@ GROUP g\n0 TREE\n1 NORMAL  \n"
                                 "0 REPORT " +
                                 std::string(300, 'r') + "\n";
    TObjectList First;
    ReadDefinitionFile(Folder.WriteFile("first.ged", Original), First);
    ASSERT_EQ(First.Count(), 8);
    const std::string Once = WriteLines(First);

    TObjectList Second;
    ReadDefinitionFile(Folder.WriteFile("second.ged", Once), Second);
    // The comparison is with the first written form, not with the original text. The first pass
    // drops leading spaces, ends every line with \r\n and cuts the 300-byte REPORT value to 255
    // bytes; a second pass must then change nothing.
    EXPECT_EQ(WriteLines(Second), Once);
    // Only one space after the tag is a separator, so the other two before "text" and the two
    // after it belong to the value. PICTURE gains the space before it and the one for its empty
    // value.
    const std::string Start = "0 @P1@ RECORD Person\r\n1 FIELD   text  \r\n1 @Ph@ PICTURE \r\n";
    EXPECT_EQ(Once.substr(0, Start.size()), Start);
}

TEST(GedLineCopy, CopyHasAllFiveFieldsAndIsIndependent) {
    TObjectList Source = MakeLine(1, "Ph", "PICTURE", "v");
    Source[0].SetOwner("PERSON");
    TObjectList Copies;
    Copies.AddCopy(Source[0]);
    // Emptying the source before the checks shows that the copy holds its own bytes and does not
    // lean on those of the list it came from.
    Source.Clear();
    const TGedLine& Copy = Copies[0];
    EXPECT_EQ(Copy.Owner(), "PERSON");
    EXPECT_EQ(Copy.Level(), 1);
    EXPECT_EQ(Copy.XRef(), "Ph");
    EXPECT_EQ(Copy.Tag(), "PICTURE");
    EXPECT_EQ(Copy.Value(), "v");
}

TEST(GedLineCopy, LongPartsSurviveReadingCopyingAndWriting) {
    // Parts too long for the lengths a line keeps in a byte are found again in the
    // list's bytes; a long owner is a long cross-reference of a line.
    const std::string XRef(300, 'x');
    const std::string Tag(300, 'T');
    const std::string Value(300, 'v');
    TTempFolder Folder;
    TObjectList Source;
    ReadDefinitionFile(Folder.WriteFile("control.ged", "0 @" + XRef + "@ " + Tag + " " + Value +
                                                           "\r\n1 " + Tag + "\r\n"),
                       Source);
    ASSERT_EQ(Source.Count(), 2);
    Source[1].SetOwner(Source[0].XRef());
    TObjectList Copies;
    Copies.AddCopy(Source[0]);
    Copies.AddCopy(Source[1]);
    Copies.AddLine(2, XRef, Tag, Value);
    Source.Clear();
    for (int Index : {0, 2}) {
        EXPECT_EQ(Copies[Index].XRef(), XRef) << Index;
        EXPECT_EQ(Copies[Index].Tag(), Tag) << Index;
        EXPECT_EQ(Copies[Index].Value(), Value) << Index;
    }
    EXPECT_EQ(Copies[1].Tag(), Tag);
    EXPECT_EQ(Copies[1].Value(), "");
    EXPECT_EQ(Copies[1].Owner(), XRef);
    EXPECT_EQ(WriteLines(Copies), "0 @" + XRef + "@ " + Tag + " " + Value + "\r\n1 " + Tag +
                                      " \r\n2 @" + XRef + "@ " + Tag + " " + Value + "\r\n");
}

TEST(GedLineCopy, LongValuesStayWholeWithOwnersInCopiesOfCopies) {
    // A copy's owner follows its value in the list's bytes: a long value must still
    // end where it ends, in a read line, a copy, a copy of that, and a made line.
    for (const std::size_t Length : {254u, 255u, 256u, 300u, 70000u}) {
        SCOPED_TRACE(Length);
        const std::string Value(Length, 'v');
        TObjectList Source = LineFromText("2 NOTE " + Value);
        Source.AddLine(2, "N", "NOTE", Value);
        // A long owner is followed by an @, as a cross-reference is in the bytes.
        const std::string LongOwner(300, 'O');
        const std::string LongOwnerText = LongOwner + "@";
        Source[0].SetOwner("PERSON");
        Source[1].SetOwner(std::string_view(LongOwnerText).substr(0, LongOwner.size()));
        TObjectList Copies;
        Copies.AddCopy(Source[0]);
        Copies.InsertCopy(0, Source[1]);
        TObjectList Again;
        Again.AddCopy(Copies[1]);
        Again.AddCopy(Copies[0]);
        Source.Clear();
        Copies.Delete(0);
        EXPECT_EQ(Copies[0].Value(), Value);
        EXPECT_EQ(Copies[0].Owner(), "PERSON");
        EXPECT_EQ(Again[0].Value(), Value);
        EXPECT_EQ(Again[0].Owner(), "PERSON");
        EXPECT_EQ(Again[1].Value(), Value);
        EXPECT_EQ(Again[1].XRef(), "N");
        EXPECT_EQ(Again[1].Owner(), LongOwner);
        EXPECT_TRUE(Again[0].SameParts(Copies[0]));
        EXPECT_FALSE(Again[1].SameParts(Copies[0]));
        EXPECT_EQ(WriteLines(Again), "2 NOTE " + Value + "\r\n2 @N@ NOTE " + Value + "\r\n");
    }
}

TEST(GedLineCopy, PartsStayValidAfterDeleteAndReferencesAfterInserts) {
    TObjectList List = LineFromText("0 @P@ RECORD Person");
    const TGedLine& Line = List[0];
    const std::string_view XRef = Line.XRef();
    const std::string_view Value = Line.Value();
    for (int Count = 0; Count < 5000; ++Count) {
        // The source is the last line of the list being inserted into, so InsertCopy must read it
        // correctly while making room. After 5000 rounds the original line is at index 5000 and
        // its copies are at 0 to 4999.
        List.InsertCopy(0, List[List.Count() - 1]);
    }
    EXPECT_EQ(&List[List.Count() - 1], &Line) << "inserts before a line do not move it";
    // From here on Line must not be used, since its line is gone. The two views taken from it must
    // still read the old bytes, even after the next AddLine has stored new ones.
    List.Delete(List.Count() - 1);
    List.AddLine(1, "", "FIELD", "text");
    EXPECT_EQ(XRef, "P");
    EXPECT_EQ(Value, "Person");
    EXPECT_EQ(List[4999].XRef(), "P");
}

TEST(GedLineCopy, MovedListKeepsItsLinesAndTheirPlaces) {
    TObjectList List = LineFromText("1 @A@ PICTURE x");
    List.AddLine(0, "", "MADE", "");
    // The owner is a view of the line's own cross-reference, so it too must still be readable
    // after both moves.
    List[0].SetOwner(List[0].XRef());
    TObjectList Moved(std::move(List));
    TObjectList Assigned;
    Assigned.AddLine(0, "", "GONE", "");
    // Assigning replaces the "GONE" line rather than adding to it. The moved lines still count as
    // read in this list: the read line keeps position 0 and the made one stays at -1.
    Assigned = std::move(Moved);
    ASSERT_EQ(Assigned.Count(), 2);
    EXPECT_EQ(Assigned[0].Owner(), "A");
    EXPECT_EQ(Assigned.ReadPosition(0), 0);
    EXPECT_EQ(Assigned.ReadPosition(1), -1);
    EXPECT_EQ(Assigned[1].Tag(), "MADE");
}

TEST(GedLineCopy, LineFromReaderHasNoOwner) {
    EXPECT_EQ(LineFromText("1 @A@ PICTURE x")[0].Owner(), "");
}

// A list of lines tagged T0, T1, ... for the list tests.
TObjectList Numbered(int Count) {
    TObjectList List;
    for (int Index = 0; Index < Count; ++Index) {
        List.AddLine(0, "", "T" + std::to_string(Index), "");
    }
    return List;
}

std::string Tags(const TObjectList& List) {
    std::string Result;
    for (int Index = 0; Index < List.Count(); ++Index) {
        Result += Index ? " " : "";
        Result += List[Index].Tag();
    }
    return Result;
}

TEST(ObjectList, InsertAtBothEndsAndDelete) {
    TObjectList List = Numbered(3);
    List.InsertCopy(0, MakeLine(0, "", "First", "")[0]);
    // Inserting at Count is allowed and appends. At this point the list is First T0 T1 T2, so
    // "Last" goes to index 4, and "Middle" at index 2 then lands between T0 and T1.
    List.InsertCopy(List.Count(), MakeLine(0, "", "Last", "")[0]);
    List.InsertCopy(2, MakeLine(0, "", "Middle", "")[0]);
    EXPECT_EQ(Tags(List), "First T0 Middle T1 T2 Last");
    List.Delete(List.Count() - 1);
    List.Delete(0);
    EXPECT_EQ(Tags(List), "T0 Middle T1 T2");
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    // Clearing a list that is already empty is allowed and leaves it empty.
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
}

TEST(ObjectList, BadIndexRaisesListIndexErrorAndChangesNothing) {
    TObjectList List = Numbered(2);
    struct TCase {
        const char* What;
        std::function<void()> Action;
        const char* Message;
    };
    // Reading and deleting take 0 to Count - 1, while inserting also takes Count, so its first bad
    // index is 3 where the others fail at 2. The cases share one list: a case that changed it
    // before throwing would also spoil the line count in the messages of the later ones.
    const TCase Cases[] = {
        {"read at Count", [&] { (void)List[2]; }, "List index out of bounds (2), list has 2 lines"},
        {"read at -1", [&] { (void)List[-1]; }, "List index out of bounds (-1), list has 2 lines"},
        {"insert past Count", [&] { List.InsertCopy(3, MakeLine(0, "", "X", "")[0]); },
         "List index out of bounds (3), list has 2 lines"},
        {"insert at -1", [&] { List.InsertCopy(-1, MakeLine(0, "", "X", "")[0]); },
         "List index out of bounds (-1), list has 2 lines"},
        {"delete at Count", [&] { List.Delete(2); },
         "List index out of bounds (2), list has 2 lines"},
        {"delete at -1", [&] { List.Delete(-1); },
         "List index out of bounds (-1), list has 2 lines"},
    };
    for (const TCase& Case : Cases) {
        // A try block is used instead of EXPECT_THROW because the message is checked as well as
        // the type.
        try {
            Case.Action();
            ADD_FAILURE() << Case.What << " must throw";
        } catch (const TListIndexError& Error) {
            EXPECT_STREQ(Error.what(), Case.Message) << Case.What;
        }
        EXPECT_EQ(Tags(List), "T0 T1") << Case.What;
    }
    const TObjectList Single = Numbered(1);
    // The error can also be caught as std::out_of_range, so callers need not know the list's own
    // type.
    EXPECT_THROW((void)Single[1], std::out_of_range);
}

TEST(ObjectList, ReadPositionKnowsTheLinesReadHereWhereverTheyMove) {
    TTempFolder Folder;
    TObjectList Dest;
    ReadDefinitionFile(Folder.WriteFile("control.ged", "0 A\r\n0 B\r\n0 C\r\n"), Dest);
    TObjectList Source;
    ReadDefinitionFile(Folder.WriteFile("other.ged", "0 X\r\n"), Source);

    TObjectList Removed;
    // B was read at position 1 and is taken out through another list. Its copy carries the
    // position along, so once put back it still reports 1, although A and C have moved around it.
    Removed.AddCopy(Dest[1]);
    Dest.Delete(1);
    Dest.InsertCopy(0, Source[0]);
    Dest.AddLine(0, "", "MADE", "");
    Dest.InsertCopy(1, Removed[0]);
    EXPECT_EQ(Tags(Dest), "X B A C MADE");
    std::vector<int> Positions;
    for (int Index = 0; Index < Dest.Count(); ++Index) {
        Positions.push_back(Dest.ReadPosition(Index));
    }
    EXPECT_EQ(Positions, (std::vector<int>{-1, 1, 0, 2, -1}))
        << "a line of another file, or one made, was not read here";
    EXPECT_EQ(Source.ReadPosition(0), 0);

    // Clear ends the earlier reading. The same path is read again, but the old B does not regain a
    // position: what counts is the reading a line came from, not the name of the file.
    Dest.Clear();
    ReadDefinitionFile(Folder.WriteFile("control.ged", "0 N\r\n"), Dest);
    Dest.InsertCopy(0, Removed[0]);
    EXPECT_EQ(Dest.ReadPosition(0), -1) << "a line of the file read before the Clear";
    EXPECT_EQ(Dest.ReadPosition(1), 0);
}

TEST(ObjectList, RebasedLinesCountAsReadAtTheirPlacesAndEarlierCopiesNoLonger) {
    TTempFolder Folder;
    TObjectList Dest;
    ReadDefinitionFile(Folder.WriteFile("control.ged", "0 A\r\n0 B\r\n"), Dest);
    TObjectList Kept;
    Kept.AddCopy(Dest[0]);
    Dest.AddLine(0, "", "MADE", "");
    // Both A lines now stem from position 0 and MADE has none. The rebase gives each line its
    // current index instead, so the duplicate and the made line get places of their own.
    Dest.InsertCopy(0, Kept[0]);
    ASSERT_EQ(Tags(Dest), "A A B MADE");

    Dest.RebaseReadPositions();
    std::vector<int> Positions;
    for (int Index = 0; Index < Dest.Count(); ++Index) {
        Positions.push_back(Dest.ReadPosition(Index));
    }
    EXPECT_EQ(Positions, (std::vector<int>{0, 1, 2, 3}));
    Dest.InsertCopy(0, Kept[0]);
    EXPECT_EQ(Dest.ReadPosition(0), -1) << "a copy taken before the rebase";
    Kept.AddCopy(Dest[2]);
    Dest.Delete(2);
    Dest.InsertCopy(2, Kept[1]);
    EXPECT_EQ(Dest.ReadPosition(2), 1) << "a copy taken after it keeps its new place";
}

TEST(ObjectList, MadeLinesKeepToTheReadersLimits) {
    struct TCase {
        int Level;
        std::string XRef, Tag, Value;
    };
    const TCase Cases[] = {
        {10, "", "T", ""},
        {-1, "", "T", ""},
        {0, "a@b", "T", ""},
        {0, "", "", ""},
        {0, "", "A B", ""},
        {0, "", "T\r", ""},
        {0, "", "T", "a\nb"},
        {0, "", "T", "a\rb"},
        {0, "", "T", std::string(300, 'v') + "\x1a"},
    };
    TObjectList List;
    for (const TCase& Case : Cases) {
        try {
            List.AddLine(Case.Level, Case.XRef, Case.Tag, Case.Value);
            ADD_FAILURE() << "level " << Case.Level << " tag '" << Case.Tag << "' must throw";
        } catch (const std::invalid_argument& Error) {
            EXPECT_STREQ(Error.what(),
                         "a definition line takes a level from 0 to 9, a cross-reference "
                         "without @, a tag without spaces and a value without line ends");
        }
    }
    EXPECT_EQ(List.Count(), 0);
    List.AddLine(9, "x y", "@T", std::string(255, 'v'));
    EXPECT_EQ(List[0].XRef(), "x y");
    EXPECT_EQ(List[0].Tag(), "@T");
    EXPECT_EQ(List[0].Value().size(), 255u);
    List.AddLine(1, "", "NOTE", std::string(100000, 'w'));
    EXPECT_EQ(List[1].Value(), std::string(100000, 'w'));
}

TEST(ObjectList, ReadingStopsAtFirstLineThatDoesNotParseAndKeepsEarlierLines) {
    TTempFolder Folder;
    TObjectList List;
    List.AddLine(0, "", "Kept", "");
    // Reading appends, so the line added before stays in front. "bad" has no level and ends the
    // reading without an exception, and the good line after it is not taken.
    ReadDefinitionFile(Folder.WriteFile("control.ged", "0 GROUP a\r\nbad\r\n0 GROUP b\r\n"), List);
    EXPECT_EQ(Tags(List), "Kept GROUP");
}

TEST(GedLine, SamePartsIsEqualityOfLevelCrossReferenceTagAndValue) {
    const std::string LongTag(300, 'T');
    const std::string LongValue(255, 'v');
    struct TCase {
        const char* Why;
        std::string Left, Right;
        bool Same;
    };
    const TCase Cases[] = {
        {"equal", "1 @P@ PICTURE a b", "1 @P@ PICTURE a b", true},
        {"spaces between the parts", "1 @P@ PICTURE a b", "1   @P@   PICTURE a b", true},
        {"no value and one space", "1 EDITPANEL", "1 EDITPANEL ", true},
        {"level", "1 FIELD text", "2 FIELD text", false},
        {"tag", "1 FIELD text", "1 FIELE text", false},
        {"a cross-reference", "1 FIELD text", "1 @X@ FIELD text", false},
        {"case of a cross-reference", "0 @R@ RECORD", "0 @r@ RECORD", false},
        {"value of 3, first byte", "1 FIELD abc", "1 FIELD xbc", false},
        {"value of 3, last byte", "1 FIELD abc", "1 FIELD abx", false},
        {"value of 9, last byte", "1 FIELD abcdefghi", "1 FIELD abcdefghx", false},
        {"value of 17, middle byte", "1 FIELD abcdefghijklmnopq", "1 FIELD abcdefghXjklmnopq",
         false},
        {"a longer value", "1 FIELD abc", "1 FIELD abcd", false},
        {"long tags", "1 " + LongTag + " v", "1 " + LongTag + " v", true},
        {"long tags, last byte", "1 " + LongTag + " v", "1 " + LongTag + "X v", false},
        {"long values, last byte", "1 FIELD " + LongValue, "1 FIELD " + LongValue.substr(1) + "x",
         false},
        {"long values, a byte past 255", "1 FIELD " + LongValue + "a",
         "1 FIELD " + LongValue + "b", false},
        {"long values of two lengths", "1 FIELD " + LongValue + "a", "1 FIELD " + LongValue + "ab",
         false},
        {"long values, equal", "1 @X@ FIELD " + LongValue + "abc",
         "1 @X@ FIELD " + LongValue + "abc", true},
        {"long values, cross-references", "1 @X@ FIELD " + LongValue,
         "1 @Y@ FIELD " + LongValue, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Why);
        TObjectList Left;
        TObjectList Right;
        ReadDefinitionText(Case.Left + "\r\n", Left);
        ReadDefinitionText(Case.Right + "\n", Right);
        ASSERT_EQ(Left.Count(), 1);
        ASSERT_EQ(Right.Count(), 1);
        EXPECT_EQ(Left[0].SameParts(Right[0]), Case.Same);
        EXPECT_EQ(Right[0].SameParts(Left[0]), Case.Same);
        // Copies and made lines lay their bytes out otherwise; they compare alike.
        TObjectList Copies;
        Copies.AddCopy(Right[0]);
        Copies.AddLine(Left[0].Level(), Left[0].XRef(), Left[0].Tag(), Left[0].Value());
        EXPECT_EQ(Copies[0].SameParts(Left[0]), Case.Same);
        EXPECT_TRUE(Copies[1].SameParts(Left[0]));
    }
}

TEST(ObjectList, LinesFromGivesTheLinesInListOrder) {
    // Reading many lines fills several blocks of slots; copies, inserts and deletes
    // put the list out of the order of its slots.
    std::string Text;
    for (int Index = 0; Index < 3000; ++Index) {
        Text += "1 T" + std::to_string(Index) + "\r\n";
    }
    TObjectList List;
    ReadDefinitionText(Text, List);
    const auto ExpectWalkMatches = [&](const char* When) {
        SCOPED_TRACE(When);
        int Index = 0;
        while (Index < List.Count()) {
            const std::span<const TGedLine> Run = List.LinesFrom(Index);
            ASSERT_FALSE(Run.empty());
            ASSERT_LE(Index + static_cast<int>(Run.size()), List.Count());
            for (const TGedLine& Line : Run) {
                ASSERT_EQ(&Line, &List[Index]) << "line " << Index;
                ++Index;
            }
        }
    };
    ASSERT_NO_FATAL_FAILURE(ExpectWalkMatches("as read"));
    for (int Index = 0; Index < 40; ++Index) {
        List.AddCopy(List[Index]);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectWalkMatches("appended to"));
    List.InsertCopy(1500, List[7]);
    List.Delete(10);
    List.Delete(2500);
    ASSERT_NO_FATAL_FAILURE(ExpectWalkMatches("after an insert and deletes"));
    EXPECT_THROW((void)List.LinesFrom(List.Count()), TListIndexError);
}

} // namespace
} // namespace Orvinder
