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

// The same for a message with a temporary file's name in it, which ends in six
// random characters: the text before them, and the text after them.
inline void ExpectErrorAround(const std::function<void()>& Action, const std::string& Start,
                              const std::string& End) {
    try {
        Action();
        ADD_FAILURE() << "no error; expected " << Start << "......" << End;
    } catch (const TInputOutputError& Error) {
        const std::string Message = Error.what();
        EXPECT_EQ(Message.size(), Start.size() + 6 + End.size()) << Message;
        EXPECT_TRUE(Message.starts_with(Start)) << Message;
        EXPECT_TRUE(Message.ends_with(End)) << Message;
    }
}

} // namespace Orvinder::Testing
