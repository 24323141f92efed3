// TSourcePane: the source tree with its marks, its filter, the find field, the legend and its menu.
#pragma once

#include "CompareLegend.h"
#include "MarksPresenter.h"
#include "SessionHandlers.h"
#include "SourceFilter.h"
#include "TreeModel.h"
#include "WindowActions.h"
#include "comparing/Comparison.h"
#include "trees/Tree.h"

#include <QList>
#include <QObject>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPoint;
class QTreeView;
class QWidget;

namespace Orvinder {

class TCopySession;
class TTreeImages;

// The source side of the main window under the Choose button: the source view, in
// which many nodes may be selected (Ctrl+click, Shift+click, Ctrl+A) and each change
// of the selection goes to the session, the current node staying the tree's selected
// node; the marks of the comparison on it (TMarksPresenter); the find field ("Find in
// source") and the legend's toggles, both through one TSourceFilter, what the filter
// shows again opened as the core has it and what the find opened closed again once it
// is cleared; the step to the next or previous difference; the selection of every node
// of one status; the view's menu. Its widgets are children of the window, which places
// them; the commands that change the destination are the window's.
class TSourcePane final : public QObject {
    Q_OBJECT
public:
    // Creates the view, the find field and the legend as children of Window.
    TSourcePane(QWidget& Window, TCopySession& Session, const TTreeImages& Images,
                TSessionHandlers& Handlers);
    ~TSourcePane() override;

    QTreeView& View() const { return *SourceView; }
    QLineEdit& FindField() const { return *Find; }
    TCompareLegend& Legend() const { return *CompareLegend; }
    // The menu a right click on the view opens, of these actions.
    void SetMenu(const QList<QAction*>& Actions);

    // After every handler: the marks anew when the comparison changed, and a new
    // source tree opened where the find shows what it found.
    void ShowSession();
    // What the window's actions follow of the source view (the rest is the window's).
    TWindowFacts Facts();

    // The view's current node, and every node it has selected (in no set order).
    TTreeNode CurrentNode() const;
    std::vector<TTreeNode> SelectedNodes() const;
    // The status the marks show for Node, when they show one.
    std::optional<TCompareStatus> MarkedStatus(TTreeNode Node) { return Marks.MarkedStatus(Node); }
    // Node made current and selected alone, as a click on it would.
    void SelectAlone(TTreeNode Node);
    // Every toggle on again, as after a choice of either database.
    void ResetToggles();

    // Ctrl+F: the focus in the find field, its text selected.
    void FocusFind();
    // F8 (Forward) and Shift+F8: the next or previous node marked new or differs.
    void StepToDifference(bool Forward);
    // "Select All New", "Select All Differing": every node of that status that the
    // filter shows, in place of the selection, with their parents opened.
    void SelectAllOf(TCompareStatus Status);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The view's current node or selection changed, or a node was clicked: the
    // session is told every selected node and judges them again.
    void SelectionChanged();
    void ShowMenu(const QPoint& Position);
    // The find field's text changed: the source shows only what contains it.
    void FindChanged(const QString& Text);
    void ToggleChanged(TCompareStatus Status, bool On);
    // Runs Change on the filter, then has the view open the shown nodes that the core
    // has open, all at once rather than as each row comes back; a selection that the
    // filter changed goes to the session.
    template <typename TChange>
    void ChangeFilter(TChange&& Change);
    // SelectedNodes in the order of their handles, for comparing two selections.
    std::vector<TTreeNode> SortedSelection() const;
    // The view opens the shown nodes that the core has open, after the filter changed.
    void FollowExpanded();
    // Runs Open, which opens or closes many source nodes, with the model quiet.
    template <typename TOpen>
    void OpenQuietly(TOpen&& Open);
    // The view's row of Node; invalid while the filter hides it.
    QModelIndex RowOf(TTreeNode Node) const;
    // Opens every shown node that has shown children (while a text is found).
    void ExpandShown();
    // Closes what the find opened, once it is cleared.
    void RestoreExpanded();

    TCopySession& Session;
    TSessionHandlers& Handlers;
    QTreeView* SourceView;
    QLineEdit* Find;
    TCompareLegend* CompareLegend;
    QMenu* Menu;
    std::unique_ptr<TTreeModel> Model;
    std::unique_ptr<TSourceFilter> Filter;
    TMarksPresenter Marks;
    // The source nodes open before the find began, in the tree of that generation.
    std::vector<TTreeNode> ExpandedBeforeFind;
    unsigned ExpandedBeforeFindGeneration = 0;
    // The source tree's generation the find last opened nodes of.
    unsigned FoundGeneration = 0;
    // While the filter changes: the rows it shows again are opened after the change.
    bool Filtering = false;
    // How many source nodes the view has selected, as last handed to the session.
    int SelectedCount = 0;
};

} // namespace Orvinder
