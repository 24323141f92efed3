// TDialogs: how the core asks and tells the user something.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Orvinder {

enum class TMessageType { Warning, Error, Information, Confirmation };
// OkReapplyCancel: OK, Re-apply and Cancel, the buttons of the one question that
// offers Re-apply.
enum class TButtons { Ok, OkCancel, YesNo, OkReapplyCancel };
// Reapply: read the definition file again and replay the copies onto it, an answer
// that only the question about another program's change offers.
enum class TAnswer { Ok, Cancel, Yes, No, Reapply };

// Help contexts: the topics F1 shows.
namespace HelpContexts {
inline constexpr int None = 0;
inline constexpr int MainWindow = 80;
inline constexpr int Chooser = 90;
inline constexpr int Questions = 100;
inline constexpr int Warnings = 110;
inline constexpr int Errors = 120;
inline constexpr int Review = 130;
inline constexpr int Differences = 140;
inline constexpr int History = 150;
} // namespace HelpContexts

// One message of the program: its text (with %s or %d for the parts filled in),
// type, buttons and help context.
struct TMessage {
    std::string_view Format;
    TMessageType Type;
    TButtons Buttons;
    int HelpContext;
};

// "Warning", "Error", "Information" or "Confirm".
std::string_view CaptionOf(TMessageType Type);

// The message's text with each %s or %d replaced by the next argument in turn.
std::string FormatMessage(const TMessage& Message,
                          std::initializer_list<std::string_view> Arguments);

// A modal message box, shown by the window, printed by the command line, scripted
// by the tests. Callers test for one answer and treat every other alike.
class TDialogs {
public:
    virtual ~TDialogs() = default;

    virtual TAnswer ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                                int HelpContext) = 0;

    TAnswer Show(const TMessage& Message, std::initializer_list<std::string_view> Arguments = {}) {
        return ShowMessage(FormatMessage(Message, Arguments), Message.Type, Message.Buttons,
                           Message.HelpContext);
    }
};

} // namespace Orvinder
