// ReapplySession: the session's copies made again on the destination as another program left it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Orvinder {

class TCopySession;

// A copy of the session that the replay left out, and why, in the words of the
// message that refused it.
struct TLeftOutCopy {
    std::string Path; // the source node, as a NODE of orvinder-cli names it
    std::string Reason;

    bool operator==(const TLeftOutCopy&) const = default;
};

// What a replay did: the source nodes copied again and those left out, each in
// the order they were first copied.
struct TReapplied {
    std::vector<std::string> Replayed;
    std::vector<TLeftOutCopy> LeftOut;

    bool operator==(const TReapplied&) const = default;
};

// For "Re-apply", the answer to a save that found the destination's definition
// file changed by another program: reads the file again as the session's
// destination and copies onto it, in order, every node that the session's presses
// copied since the destination was read or saved, each as a press of its own with
// the answers the user gave then: Yes to the types included with it and No to the
// others, OK to a replace question where its copy replaced and Cancel where it
// copied anew. No question is put to the user and no message of the copies is
// shown: a node that can no longer be copied (the other program added one of that
// name, say), or whose press refuses, is left out with its reason, and a press
// that copied part of its node is kept as the session kept it before. Nothing is
// written: the window shows the result in the review and saves when the user
// confirms there, so that both the other program's change and the session's copies
// are saved. The session is changed only once the file has been read: when it
// cannot be taken as the destination (the message shown says why) the result is
// nothing, and an error reading it is thrown as TInputOutputError, the session's
// copies staying as they were in both cases.
std::optional<TReapplied> ReapplySession(TCopySession& Session);

} // namespace Orvinder
