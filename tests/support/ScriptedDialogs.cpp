// Scripted answers and the record of shown messages.
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <ostream>

namespace Orvinder::Testing {

TAnswer TScriptedDialogs::ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                                      int HelpContext) {
    Messages.push_back({Text, Type, Buttons, HelpContext});
    if (WhileShown) {
        WhileShown(Messages.back());
    }
    switch (Buttons) {
    case TButtons::Ok:
        return TAnswer::Ok;
    case TButtons::OkCancel:
    case TButtons::YesNo:
    case TButtons::OkReapplyCancel:
        break;
    }
    const TAnswer Refusal = Buttons == TButtons::YesNo ? TAnswer::No : TAnswer::Cancel;
    if (Pending.empty()) {
        ADD_FAILURE() << "unexpected question: " << Text;
        return Refusal;
    }
    const TAnswer Answer = Pending.front();
    Pending.pop_front();
    return Answer;
}

std::vector<std::string> TScriptedDialogs::Texts() const {
    std::vector<std::string> Result;
    for (const TShownMessage& Message : Messages) {
        Result.push_back(Message.Text);
    }
    return Result;
}

void PrintTo(const TShownMessage& Message, std::ostream* Stream) {
    *Stream << CaptionOf(Message.Type) << " [" << static_cast<int>(Message.Buttons) << ", "
            << Message.HelpContext << "]: " << Message.Text;
}

TShownMessage Expected(const TMessage& Message, std::initializer_list<std::string_view> Arguments) {
    return {FormatMessage(Message, Arguments), Message.Type, Message.Buttons, Message.HelpContext};
}

} // namespace Orvinder::Testing
