// TRandomDialogs: answers every question at random, for tests over random presses.
#pragma once

#include "dialogs/Dialogs.h"

#include <random>

namespace Orvinder::Testing {

// Yes or OK six times in ten, No or Cancel otherwise; a message with OK alone is
// answered OK. It records nothing.
class TRandomDialogs final : public TDialogs {
public:
    explicit TRandomDialogs(std::mt19937& Random) : Random(Random) {}
    TAnswer ShowMessage(const std::string&, TMessageType, TButtons Buttons, int) override {
        const bool Yes = std::bernoulli_distribution(0.6)(Random);
        switch (Buttons) {
        case TButtons::Ok:
            return TAnswer::Ok;
        case TButtons::OkCancel:
        case TButtons::OkReapplyCancel:
            return Yes ? TAnswer::Ok : TAnswer::Cancel;
        case TButtons::YesNo:
            return Yes ? TAnswer::Yes : TAnswer::No;
        }
        return TAnswer::No;
    }

private:
    std::mt19937& Random;
};

} // namespace Orvinder::Testing
