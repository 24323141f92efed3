// Message boxes printed on standard error, and their answers.
#include "ConsoleDialogs.h"

#include "dialogs/Messages.h"

#include <istream>
#include <ostream>

namespace Orvinder {

namespace {

std::string_view AnswerName(TAnswer Answer) {
    switch (Answer) {
    case TAnswer::Ok:
        return "OK";
    case TAnswer::Cancel:
        return "Cancel";
    case TAnswer::Yes:
        return "Yes";
    case TAnswer::No:
        return "No";
    case TAnswer::Reapply:
        return "Re-apply";
    }
    return "";
}

// Folds the letters A to Z only, whatever the locale; other bytes stay as they are.
std::string Folded(std::string Text) {
    for (char& Character : Text) {
        if (Character >= 'A' && Character <= 'Z') {
            Character = static_cast<char>(Character - 'A' + 'a');
        }
    }
    return Text;
}

// "\r" is trimmed too, since getline removes only "\n" and a reply of "yes\r" would match nothing.
// A blank reply becomes empty, which takes the default button.
std::string Trimmed(const std::string& Text) {
    const auto First = Text.find_first_not_of(" \t\r");
    if (First == std::string::npos) {
        return "";
    }
    return Text.substr(First, Text.find_last_not_of(" \t\r") - First + 1);
}

} // namespace

TUnansweredQuestion::TUnansweredQuestion(const std::string& QuestionText)
    : std::runtime_error("a question needs an answer: " + QuestionText +
                         " (use --include or --replace)") {}

TConsoleDialogs::TConsoleDialogs(TConsole& Console, TAnswerPolicy Include, TAnswerPolicy Replace,
                                 const std::vector<std::string>& IncludeNames)
    : Console(Console), Include(Include), Replace(Replace) {
    for (const std::string& Name : IncludeNames) {
        Included.SetState(Name, ftInclude);
    }
}

TAnswer TConsoleDialogs::ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                                     int /*HelpContext*/) {
    // Counted before an answer is sought, so a warning that asks something counts whatever the
    // answer is.
    if (Type == TMessageType::Error || Type == TMessageType::Warning) {
        ++Problems;
    }
    const std::string Line = std::string(CaptionOf(Type)) + ": " + Text;
    if (Buttons == TButtons::Ok) {
        Console.Err << Line << '\n';
        return TAnswer::Ok;
    }
    // The answer comes first because the printed line ends with it. After a question on the
    // terminal, the text therefore appears twice: as the prompt, then with the answer taken.
    const TAnswer Answer = AnswerQuestion(Text, Line, Buttons);
    Console.Err << Line << " [" << AnswerName(Answer) << "]\n";
    return Answer;
}

TAnswer TConsoleDialogs::AnswerQuestion(const std::string& Text, const std::string& Line,
                                        TButtons Buttons) {
    if (Buttons == TButtons::OkReapplyCancel) {
        // Whether to save over another program's change: no option answers it, and
        // without a terminal the answer is the one that writes nothing.
        return Console.InputIsTerminal ? AskOnTerminal(Line, Buttons) : TAnswer::Cancel;
    }
    // The only Yes/No question a copy asks is whether to include a type, and the
    // only OK/Cancel question whether to replace an item.
    const bool IsInclude = Buttons == TButtons::YesNo;
    const TAnswer Yes = IsInclude ? TAnswer::Yes : TAnswer::Ok;
    const TAnswer No = IsInclude ? TAnswer::No : TAnswer::Cancel;
    // The question names the type after the words that come before it in the
    // message, which are always the same.
    const std::string_view Format = Messages::IncludeType.Format;
    const std::string_view Before = Format.substr(0, Format.find("%s"));
    if (IsInclude && Included.EntryCount() > 0 && Text.starts_with(Before) &&
        Included.GetState(std::string_view(Text).substr(Before.size())) == ftInclude) {
        return Yes;
    }
    switch (IsInclude ? Include : Replace) {
    case TAnswerPolicy::Yes:
        return Yes;
    case TAnswerPolicy::No:
        return No;
    case TAnswerPolicy::Ask:
        break;
    }
    if (!Console.InputIsTerminal) {
        throw TUnansweredQuestion(Text);
    }
    return AskOnTerminal(Line, Buttons);
}

TAnswer TConsoleDialogs::AskOnTerminal(const std::string& Line, TButtons Buttons) {
    const bool IsYesNo = Buttons == TButtons::YesNo;
    const bool OffersReapply = Buttons == TButtons::OkReapplyCancel;
    const char* Choices = IsYesNo         ? " (yes/no) "
                          : OffersReapply ? " (ok/re-apply/cancel) "
                                          : " (ok/cancel) ";
    // As in the message box: Enter takes the default button (Yes, OK), and the end
    // of input stands for Esc (No, Cancel).
    for (;;) {
        Console.Err << Line << Choices << std::flush;
        std::string Reply;
        if (!std::getline(Console.In, Reply)) {
            Console.Err << '\n';
            return IsYesNo ? TAnswer::No : TAnswer::Cancel;
        }
        Reply = Folded(Trimmed(Reply));
        if (IsYesNo) {
            if (Reply.empty() || Reply == "y" || Reply == "yes") {
                return TAnswer::Yes;
            }
            if (Reply == "n" || Reply == "no") {
                return TAnswer::No;
            }
        } else {
            if (Reply.empty() || Reply == "o" || Reply == "ok") {
                return TAnswer::Ok;
            }
            if (Reply == "c" || Reply == "cancel") {
                return TAnswer::Cancel;
            }
            if (OffersReapply && (Reply == "r" || Reply == "re-apply" || Reply == "reapply")) {
                return TAnswer::Reapply;
            }
        }
    }
}

} // namespace Orvinder
