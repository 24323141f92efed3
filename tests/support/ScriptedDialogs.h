// TScriptedDialogs: a dialogs implementation that records every message and
// answers from a list given by the test.
#pragma once

#include "dialogs/Dialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Orvinder::Testing {

struct TShownMessage {
    std::string Text;
    TMessageType Type;
    TButtons Buttons;
    int HelpContext;
    bool operator==(const TShownMessage&) const = default;
};

class TScriptedDialogs final : public TDialogs {
public:
    // Answers, in order, for the questions to come. A question with no answer
    // left fails the test and is answered with the "no" of its buttons.
    void Answer(std::initializer_list<TAnswer> Answers) { Pending.insert(Pending.end(), Answers); }

    TAnswer ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                        int HelpContext) override;

    const std::vector<TShownMessage>& Shown() const { return Messages; }
    std::vector<std::string> Texts() const;
    void Forget() { Messages.clear(); }
    bool AllAnswersUsed() const { return Pending.empty(); }
    // Called with each message as it is shown, for a test that looks at what stands
    // behind the box while it is open.
    std::function<void(const TShownMessage&)> WhileShown;

private:
    std::deque<TAnswer> Pending;
    std::vector<TShownMessage> Messages;
};

// For readable failures.
void PrintTo(const TShownMessage& Message, std::ostream* Stream);

// The message as the table of messages gives it, with its parts filled in.
TShownMessage Expected(const TMessage& Message,
                       std::initializer_list<std::string_view> Arguments = {});

} // namespace Orvinder::Testing
