// TMarksPresenter: the comparison's marks on the source tree, worked out as the view asks for them.
#pragma once

#include "CompareMarks.h"
#include "ErrorReport.h"
#include "comparing/Comparison.h"
#include "trees/Tree.h"

#include <QObject>
#include <optional>
#include <vector>

class QTreeView;

namespace Orvinder {

class TCopySession;
class TTreeModel;

// Shows TCompareMarks on the source view: through the model's role provider, each
// node's mark as the view asks for it, the status worked out then, and only against
// the destination the marks show (never in the middle of a press, nor after a change
// before Follow); through TMarkDelegate, the emblems; in the colours of the view's
// palette, light or dark. Follow takes the session's comparison anew after each
// change of it (Stale) and draws again only the rows in sight whose marks changed. It also
// tells the window a node's status as the marks show it and as the toggles filter
// by it. It changes neither the session nor the view's rows.
class TMarksPresenter final : public QObject {
public:
    TMarksPresenter(TCopySession& Session, QTreeView& View, TTreeModel& Model,
                    TErrorReport& Errors);

    // Whether marks are shown: a source and a destination are chosen.
    bool Showing() const { return Marks.Showing(); }
    // Whether the session's comparison changed since the marks showed it; Follow then
    // shows it.
    bool Stale() const;
    void Follow();
    // Whether statuses can be told now: the marks show the session's comparison as it
    // stands and no press is under way.
    bool Current() const;

    // The status the marks show for a source node, worked out when it may be.
    std::optional<TCompareStatus> MarkedStatus(TTreeNode Node);
    // The status by which the toggles filter a source node: as marked when the marks
    // know it, else from the session's whole comparison, worked out once.
    std::optional<TCompareStatus> FilterStatus(TTreeNode Node);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The source nodes of the rows in sight.
    std::vector<TTreeNode> NodesInSight() const;
    // Hands the status of a source node to the marks, when it may be worked out.
    void LearnStatus(TTreeNode Node);
    // The value of Role for a source node, with its mark.
    QVariant MarkData(TTreeNode Node, int Role, const QVariant& Standard);
    // The view's palette changed: the marks take its colours, and the rows in sight
    // are drawn again.
    void ColourMarks();

    TCopySession& Session;
    QTreeView& View;
    TTreeModel& Model;
    TErrorReport& Errors;
    TCompareMarks Marks;
    // The session's comparison generation that the marks show.
    unsigned Shown = 0;
};

} // namespace Orvinder
