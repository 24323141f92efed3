// Checking that an action fails with an input/output error of exactly one text.
#pragma once

#include "definitions/GedErrors.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Orvinder::Testing {

// Runs Action and expects it to throw TInputOutputError whose text is Message.
inline void ExpectError(const std::function<void()>& Action, const std::string& Message) {
    try {
        Action();
        ADD_FAILURE() << "no error; expected " << Message;
    } catch (const TInputOutputError& Error) {
        EXPECT_EQ(std::string(Error.what()), Message);
    }
}

} // namespace Orvinder::Testing
