// The source tree's marks: the statuses handed to them as the view asks, and shown anew after a change.
#include "MarksPresenter.h"

#include "TreeModel.h"
#include "copying/CopySession.h"

#include <QEvent>
#include <QTreeView>

namespace Orvinder {

TMarksPresenter::TMarksPresenter(TCopySession& Session, QTreeView& View, TTreeModel& Model,
                                 TErrorReport& Errors)
    : Session(Session), View(View), Model(Model), Errors(Errors) {
    View.setItemDelegate(new TMarkDelegate(Marks, &View));
    Model.SetRoleProvider([this](TTreeNode Node, int Role, const QVariant& Standard) {
        return MarkData(Node, Role, Standard);
    });
    // The marks' colours follow the view's palette, light or dark.
    ColourMarks();
    View.installEventFilter(this);
}

bool TMarksPresenter::Stale() const {
    return Session.ComparisonGeneration() != Shown;
}

bool TMarksPresenter::Current() const {
    return !Stale() && Session.ComparesNow();
}

void TMarksPresenter::Follow() {
    // Taken first, so that marks that fail to show are reported once, not after
    // every later handler.
    Shown = Session.ComparisonGeneration();
    // The rows in sight are drawn again only where their marks change: after most
    // copies the marks in sight stay as they were, and drawing a tree costs as much
    // as a good part of the copy.
    const std::vector<TTreeNode> InSight = NodesInSight();
    const auto MarksOf = [this](TTreeNode Node) {
        std::vector<QVariant> Values;
        for (const int Role : TCompareMarks::Roles) {
            Values.push_back(Marks.Data(Session.SourceTree(), Node, Role, QVariant()));
        }
        return Values;
    };
    std::vector<std::vector<QVariant>> Before;
    for (const TTreeNode Node : InSight) {
        Before.push_back(MarksOf(Node));
    }
    Marks.Clear();
    if (Session.Compares()) {
        const TTree& Dest = Session.DestTree();
        Marks.Show(Session.SourceTree(),
                   Dest.Root() != NoNode ? std::string(Dest.Text(Dest.Root())) : std::string());
    }
    for (std::size_t Index = 0; Index < InSight.size(); ++Index) {
        // Worked out now, as the view would when it draws the row.
        LearnStatus(InSight[Index]);
        if (MarksOf(InSight[Index]) != Before[Index]) {
            Model.NodeChanged(InSight[Index], TCompareMarks::Roles);
        }
    }
}

std::vector<TTreeNode> TMarksPresenter::NodesInSight() const {
    // Only the rows in sight: the view asks for the others when it shows them. A
    // change over every open row would cost the view a walk of all of them, and
    // an open category of a big tree holds far more rows than a screen.
    std::vector<TTreeNode> Nodes;
    const QRect Sight = View.viewport()->rect();
    for (QModelIndex Row = View.indexAt(Sight.topLeft());
         Row.isValid() && View.visualRect(Row).top() <= Sight.bottom();
         Row = View.indexBelow(Row)) {
        Nodes.push_back(TTreeModel::NodeOf(Row));
    }
    return Nodes;
}

void TMarksPresenter::LearnStatus(TTreeNode Node) {
    // A status is worked out when a view first asks for it, and only for the
    // destination the marks show: not once it changed and before they are shown
    // anew, nor in the middle of a press.
    if (Marks.Showing() && !Marks.Knows(Node) && Current()) {
        Marks.Remember(Node, Session.StatusOf(Node));
    }
}

QVariant TMarksPresenter::MarkData(TTreeNode Node, int Role, const QVariant& Standard) {
    if (TCompareMarks::Roles.contains(Role)) {
        LearnStatus(Node);
    }
    return Marks.Data(Session.SourceTree(), Node, Role, Standard);
}

void TMarksPresenter::ColourMarks() {
    const QPalette& Palette = View.palette();
    Marks.SetColours(Palette.color(QPalette::Active, QPalette::Base),
                     Palette.color(QPalette::Active, QPalette::Text));
    for (const TTreeNode Node : NodesInSight()) {
        Model.NodeChanged(Node, TCompareMarks::Roles);
    }
}

std::optional<TCompareStatus> TMarksPresenter::MarkedStatus(TTreeNode Node) {
    LearnStatus(Node);
    const QVariant Status =
        Marks.Data(Session.SourceTree(), Node, TCompareMarks::StatusRole, QVariant());
    if (!Status.isValid()) {
        return std::nullopt;
    }
    return static_cast<TCompareStatus>(Status.toInt());
}

std::optional<TCompareStatus> TMarksPresenter::FilterStatus(TTreeNode Node) {
    // A node the marks show keeps the status shown; for the others the filter takes
    // the session's whole comparison, worked out once, rather than one node at a
    // time: turning a toggle off asks for the status of every node.
    if (!Marks.Showing() || Marks.Knows(Node)) {
        return MarkedStatus(Node);
    }
    if (!Current()) {
        return std::nullopt;
    }
    const TNodeStatus* Status = Session.Comparison().StatusOf(Node);
    return Status != nullptr ? std::optional(Status->Status) : std::nullopt;
}

bool TMarksPresenter::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == &View && Event->type() == QEvent::PaletteChange) {
        RunHandler(Errors, [&] { ColourMarks(); });
    }
    return QObject::eventFilter(Watched, Event);
}

} // namespace Orvinder
