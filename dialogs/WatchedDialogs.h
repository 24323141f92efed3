// TWatchedDialogs: another TDialogs passed through, with its problems noted.
#pragma once

#include "Dialogs.h"

#include <string>

namespace Orvinder {

// Shows every message through the dialogs it is given, and notes the errors and
// warnings among them: how many, and the text of the first since it was made or
// last told to forget. A press of "Copy >>" and a plan's destination tell what
// went wrong by it. It decides nothing and changes no answer.
class TWatchedDialogs final : public TDialogs {
public:
    explicit TWatchedDialogs(TDialogs& User) : User(User) {}

    TAnswer ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                        int HelpContext) override {
        if (Type == TMessageType::Error || Type == TMessageType::Warning) {
            if (Problems == 0) {
                First = Text;
            }
            ++Problems;
        }
        return User.ShowMessage(Text, Type, Buttons, HelpContext);
    }

    int ProblemCount() const { return Problems; }
    // Empty while there is none.
    const std::string& FirstProblem() const { return First; }
    void Forget() {
        Problems = 0;
        First.clear();
    }

private:
    TDialogs& User;
    int Problems = 0;
    std::string First;
};

} // namespace Orvinder
