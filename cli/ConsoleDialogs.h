// TConsoleDialogs: message boxes as lines on standard error, questions answered from options.
#pragma once

#include "dialogs/Dialogs.h"
#include "trees/FieldType.h"

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvinder {

// The streams a command runs with, and whether its input is a terminal to ask on.
struct TConsole {
    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
    bool InputIsTerminal;
    // Whether the error stream is a terminal, where apply shows its progress.
    bool ErrorIsTerminal = false;
};

// How one kind of question is answered: on the terminal, or always yes or always no.
enum class TAnswerPolicy { Ask, Yes, No };

// A question that must be asked on the terminal while there is none. It ends the
// whole command: nothing it was copying may be written.
class TUnansweredQuestion : public std::runtime_error {
public:
    explicit TUnansweredQuestion(const std::string& QuestionText);
};

// Prints every message box as "CAPTION: TEXT" on the console's error stream, with
// the answer in brackets for a question. The Include question (Yes/No) follows the
// include policy and the replace question (OK/Cancel) the replace policy; "ask"
// reads the answer from a terminal and throws TUnansweredQuestion without one.
// With IncludeNames, the Include question is answered Yes for the groups and
// records named there (compared as the copy compares names) and by the include
// policy for every other. The question whether to save over another program's
// change (OK, Re-apply, Cancel) follows no policy: it is asked on a terminal, and
// answered Cancel without one. It counts the error and warning boxes, so that a
// caller can tell whether a save went wrong; it does not decide what follows.
class TConsoleDialogs final : public TDialogs {
public:
    TConsoleDialogs(TConsole& Console, TAnswerPolicy Include, TAnswerPolicy Replace,
                    const std::vector<std::string>& IncludeNames = {});

    TAnswer ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                        int HelpContext) override;

    // Error and warning boxes shown so far.
    int ProblemCount() const { return Problems; }

private:
    TAnswer AnswerQuestion(const std::string& Text, const std::string& Line, TButtons Buttons);
    TAnswer AskOnTerminal(const std::string& Line, TButtons Buttons);

    TConsole& Console;
    TAnswerPolicy Include;
    TAnswerPolicy Replace;
    // The names to include, each in the state ftInclude; the registry only for
    // its comparison of names.
    TFieldType Included;
    int Problems = 0;
};

} // namespace Orvinder
