// The main window's tree views: how one is made and follows its core tree.
#pragma once

#include "ErrorReport.h"
#include "TreeModel.h"
#include "trees/Tree.h"

#include <QRect>

class QAbstractItemModel;
class QTreeView;
class QWidget;

namespace Orvinder {

// A view of one column without a header, in which nothing is edited and one node is
// selected at a time, of Geometry's size in a window of the least size and of all the
// room beyond it in a larger one. Its rows are of one height, beside 16-pixel images.
QTreeView* MakeTreeView(QWidget* Parent, const char* Name, QRect Geometry);

// View shows Shown (Model itself, or a proxy over it) and opens and closes the rows of
// the nodes that the core opens or closes; the user's opening and closing goes to the
// core in turn, inside the error report. A rebuilt tree leaves the view no current row.
void FollowCoreTree(QTreeView& View, QAbstractItemModel& Shown, TTreeModel& Model, TTree& Tree,
                    TErrorReport& Errors);

// The view shows its selection only while it has the focus, in the colours of the
// platform's palette for a selection; without the focus a selected row is drawn as any
// other.
void ShowSelectionOnlyWithFocus(QTreeView& View);

} // namespace Orvinder
