// The session's copies made again, with the answers given before, on the destination as read anew.
#include "Reapply.h"

#include "ApplyPlan.h"
#include "copying/CopySession.h"
#include "definitions/Elements.h"
#include "dialogs/Messages.h"
#include "trees/NodePath.h"

#include <algorithm>
#include <ostream>

namespace Orvinder {
namespace {

// The end of both replace questions, which the reason for a Cancel leaves out.
constexpr std::string_view ReplaceQuestion = ": replace it?";
static_assert(Messages::ReplaceItem.Format.ends_with(ReplaceQuestion) &&
              Messages::ReplaceChartScript.Format.ends_with(ReplaceQuestion));

// Answers the questions of one node's press as the user answered them when the node
// was first copied, and keeps the first reason the press gave for refusing: an
// error or warning, or a replace question answered Cancel.
class TRecordedAnswers final : public TDialogs {
public:
    void Answering(const TCopiedNode& Node) {
        Included = &Node.IncludedTypes;
        Replaced = !Node.Items.empty() && Node.Items.front().Replaced;
        Reason.clear();
    }
    const std::string& Why() const { return Reason; }

    TAnswer ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                        int /*HelpContext*/) override {
        switch (Buttons) {
        case TButtons::YesNo:
            return IncludedBefore(Text) ? TAnswer::Yes : TAnswer::No;
        case TButtons::OkCancel:
            if (Replaced) {
                return TAnswer::Ok;
            }
            Note(Text.substr(0, Text.size() - std::min(Text.size(), ReplaceQuestion.size())));
            return TAnswer::Cancel;
        case TButtons::Ok:
            if (Type == TMessageType::Error || Type == TMessageType::Warning) {
                Note(Text);
            }
            break;
        case TButtons::OkReapplyCancel:
            // Only a save asks it, and a replay saves nothing.
            return TAnswer::Cancel;
        }
        return TAnswer::Ok;
    }

private:
    void Note(const std::string& Text) {
        if (Reason.empty()) {
            Reason = Text;
        }
    }

    // The only Yes/No question of a press asks whether to include the type it
    // names after the words that always come before it.
    bool IncludedBefore(std::string_view Question) const {
        const std::string_view Format = Messages::IncludeType.Format;
        const std::string_view Type = Question.substr(std::min(Question.size(), Format.find("%s")));
        return std::any_of(Included->begin(), Included->end(),
                           [&](const std::string& Name) { return SameName(Name, Type); });
    }

    const std::vector<std::string>* Included = nullptr;
    bool Replaced = false;
    std::string Reason;
};

} // namespace

std::optional<TReapplied> ReapplySession(TCopySession& Session) {
    // The copies to make again, taken before the read forgets them.
    std::vector<TCopiedNode> Copies;
    for (int Index = 0; Index < Session.AppliedStepCount(); ++Index) {
        const std::vector<TCopiedNode>& Nodes = Session.AppliedStep(Index).Nodes;
        Copies.insert(Copies.end(), Nodes.begin(), Nodes.end());
    }
    const std::string DestFile = Session.DestFile();
    {
        // Read apart first, so that a file that cannot be the destination leaves the
        // session, and the copies it would lose, as they are.
        TCopySession Trial(Session.Dialogs(), Session);
        Trial.DestinationChosen(DestFile);
        if (Trial.DestFile().empty()) {
            return std::nullopt;
        }
    }
    Session.DestinationChosen(DestFile);
    if (Session.DestFile().empty()) {
        return std::nullopt;
    }
    TRecordedAnswers Answers;
    TReapplied Result;
    // What CopyNode would print goes nowhere: the reasons are the result's.
    std::ostream Nowhere(nullptr);
    Session.AnsweredBy(Answers, [&] {
        for (const TCopiedNode& Copy : Copies) {
            const std::string Path = JoinNodePath(Copy.SourcePath);
            Answers.Answering(Copy);
            const int StepsBefore = Session.AppliedStepCount();
            const std::optional<std::string> Refused = CopyNode(
                Session, FindNodeByPath(Session.SourceTree(), Copy.SourcePath), Path, Nowhere);
            if (!Refused || Session.AppliedStepCount() != StepsBefore) {
                Result.Replayed.push_back(Path);
            } else {
                Result.LeftOut.push_back({Path, Answers.Why().empty() ? *Refused : Answers.Why()});
            }
        }
    });
    return Result;
}

} // namespace Orvinder
