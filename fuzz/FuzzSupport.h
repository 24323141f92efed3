// What the fuzz targets share: failing loudly, comparing line lists, scripted answers.
#pragma once

#include "definitions/ObjectList.h"
#include "dialogs/Dialogs.h"
#include "trees/Tree.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvinder::Fuzzing {

// Prints what went wrong and aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(std::string_view What, std::string_view Detail = {});

inline void Check(bool Holds, std::string_view What) {
    if (!Holds) {
        Fail(What);
    }
}

// The fields a line's written form is made of, as text for a failure report.
std::string Describe(const TGedLine& Line);

// Whether ReadBack is what reading the written form of InMemory must give: the same
// lines with the same level, cross-reference, tag and value, except that a value of
// one space comes back empty (its written form has no value). On a difference,
// Difference tells the first one.
bool ReadsBackAs(const TObjectList& InMemory, const TObjectList& ReadBack, std::string& Difference);

// Whether every line of Before that Removed does not mark stands in After, in its
// order, with the same level, cross-reference, tag and value (a value of one space
// taken as none, as its written form has it), other lines between. On a difference,
// Difference tells the first line missing.
bool KeepsLinesInOrder(const TObjectList& Before, const std::vector<bool>& Removed,
                       const TObjectList& After, std::string& Difference);

// Every line's five fields, Owner included, for comparing a list before and after.
std::string Snapshot(const TObjectList& Lines);

// The report and table nodes a tree lists, counted as the count labels count them.
struct TListedCounts {
    int Reports = 0;
    int Tables = 0;
};

// Checks what the copy command relies on in a built tree: every node's line index
// lies inside the list, element nodes stand for element headers and item nodes for
// item lines of their category, pictures listed under their owner. Returns the
// report and table nodes counted.
TListedCounts CheckTree(const TTree& Tree, const TObjectList& Lines);

// Answers every question from a stream of bits: a set bit is Yes or OK, a clear
// one No or Cancel. The bits are used in turn and then again from the first; with
// none at all every question is answered Yes or OK. Messages with an OK button
// alone take no bit.
class TAnswerScript final : public TDialogs {
public:
    explicit TAnswerScript(std::string_view Bits) : Bits(Bits) {}

    TAnswer ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                        int HelpContext) override;
    // The next bit, also for decisions other than answers.
    bool NextBit();

private:
    std::string_view Bits;
    std::size_t Position = 0;
};

// One input cut into a source file, a destination file and answer bits, at lines
// reading "====". Without such a line the whole input is both source and
// destination; without a second one there are no answer bits.
struct TCopyInput {
    std::string_view Source;
    std::string_view Destination;
    std::string_view Answers;
};
TCopyInput SplitCopyInput(std::string_view Input);

} // namespace Orvinder::Fuzzing
