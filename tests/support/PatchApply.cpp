// Applying unified diffs strictly, line by line.
#include "PatchApply.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Orvinder::Testing {

namespace {

// Rebuilds the new bytes in one forward pass over two line lists, the old file's and the diff's.
// Old lines keep their text and line end apart, so that texts can be compared while untouched
// lines are copied with the end they had. Each hunk first copies the old lines before it, then
// checks and consumes its own; what remains after the last hunk is copied too. The first mismatch
// throws, so no partial result is returned.
struct TOldLine {
    std::string Text;
    std::string End;
};

// Only a carriage return right before the feed counts as part of the line end: "a\r\nb" gives "a"
// with CR LF and "b" with an empty end. Empty input gives no lines.
std::vector<TOldLine> CutLines(const std::string& Bytes) {
    std::vector<TOldLine> Lines;
    std::size_t Start = 0;
    while (Start < Bytes.size()) {
        const std::size_t Feed = Bytes.find('\n', Start);
        if (Feed == std::string::npos) {
            Lines.push_back({Bytes.substr(Start), ""});
            break;
        }
        std::string Text = Bytes.substr(Start, Feed - Start);
        std::string End = "\n";
        if (!Text.empty() && Text.back() == '\r') {
            Text.pop_back();
            End = "\r\n";
        }
        Lines.push_back({std::move(Text), std::move(End)});
        Start = Feed + 1;
    }
    return Lines;
}

// Unlike the old file's lines, these keep a carriage return before the feed as part of their text.
std::vector<std::string> DiffLines(const std::string& Diff) {
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    while (Start < Diff.size()) {
        const std::size_t Feed = Diff.find('\n', Start);
        if (Feed == std::string::npos) {
            throw std::runtime_error("the diff's last line has no line feed");
        }
        Lines.push_back(Diff.substr(Start, Feed - Start));
        Start = Feed + 1;
    }
    return Lines;
}

} // namespace

std::string ApplyUnifiedDiff(const std::string& Old, const std::string& Diff) {
    const std::vector<TOldLine> OldLines = CutLines(Old);
    const std::vector<std::string> Lines = DiffLines(Diff);
    std::size_t At = 0;
    if (Lines.size() >= 2 && Lines[0].rfind("--- ", 0) == 0 && Lines[1].rfind("+++ ", 0) == 0) {
        At = 2;
    }
    std::string Output;
    std::size_t NextOld = 0;
    int NewWritten = 0;
    auto Fail = [&](const std::string& Why) {
        throw std::runtime_error(Why + " at diff line " + std::to_string(At + 1));
    };
    while (At < Lines.size()) {
        int OldStart = 0, OldCount = 0, NewStart = 0, NewCount = 0;
        char Rest = 0;
        // All five conversions must succeed, so both counts have to be written out: "@@ -3 +3 @@"
        // is refused. Text after the closing "@@" is ignored.
        if (std::sscanf(Lines[At].c_str(), "@@ -%d,%d +%d,%d @%c", &OldStart, &OldCount, &NewStart,
                        &NewCount, &Rest) != 5 ||
            Rest != '@') {
            Fail("not a hunk header: " + Lines[At]);
        }
        // With a count of 0 the start names the line before the insertion, so it is already the
        // number of lines to copy: "-5,0" gives 5, "-5,2" gives 4.
        const std::size_t OldFirst =
            static_cast<std::size_t>(OldCount > 0 ? OldStart - 1 : OldStart);
        // A start of 0 with a count above 0 gives -1, which the cast turns into a huge number that
        // this test refuses too.
        if (OldFirst < NextOld || OldFirst > OldLines.size()) {
            Fail("hunk out of order or beyond the file");
        }
        for (; NextOld < OldFirst; ++NextOld) {
            Output += OldLines[NextOld].Text + OldLines[NextOld].End;
            ++NewWritten;
        }
        if ((NewCount > 0 ? NewStart - 1 : NewStart) != NewWritten) {
            Fail("the new side's start does not match");
        }
        ++At;
        int OldSeen = 0, NewSeen = 0;
        while (At < Lines.size() && Lines[At].rfind("@@", 0) != 0) {
            const std::string& Line = Lines[At];
            if (Line.empty()) {
                Fail("an empty diff line");
            }
            const std::string Text = Line.substr(1);
            // The marker belongs to the line before it, so it is looked up ahead and skipped
            // together with that line below.
            const bool Ends =
                At + 1 < Lines.size() && Lines[At + 1] == "\\ No newline at end of file";
            if (Line[0] == ' ' || Line[0] == '-') {
                if (NextOld >= OldLines.size() || OldLines[NextOld].Text != Text) {
                    Fail("old line " + std::to_string(NextOld + 1) + " is not \"" + Text + "\"");
                }
                if (Line[0] == ' ' && OldLines[NextOld].End != "\r\n") {
                    Fail("a context line that does not end with CR LF");
                }
                if (Line[0] == '-' && Ends != OldLines[NextOld].End.empty()) {
                    Fail("the line end of a removed line is told wrongly");
                }
                if (Line[0] == ' ') {
                    Output += Text + "\r\n";
                    ++NewSeen;
                }
                ++NextOld;
                ++OldSeen;
            } else if (Line[0] == '+') {
                if (Ends) {
                    Fail("an added line without a line end");
                }
                Output += Text + "\r\n";
                ++NewSeen;
            } else if (Line != "\\ No newline at end of file") {
                Fail("a diff line with no mark: " + Line);
            }
            if (Ends) {
                ++At;
            }
            ++At;
        }
        if (OldSeen != OldCount || NewSeen != NewCount) {
            Fail("hunk counts do not match its lines");
        }
        // Copied lines were counted one by one above; adding the hunk's own keeps the next
        // header's new start checkable.
        NewWritten += NewSeen;
    }
    for (; NextOld < OldLines.size(); ++NextOld) {
        Output += OldLines[NextOld].Text + OldLines[NextOld].End;
    }
    return Output;
}

} // namespace Orvinder::Testing
