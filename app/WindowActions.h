// TWindowActions: the main window's commands, each one action with its keys, tooltip and state.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QPushButton;
class QWidget;

namespace Orvinder {

class TCopySession;

// What the enabled states follow beside the session: the source view's selection and
// its marks, and whether saves keep a history.
struct TWindowFacts {
    // How many source nodes the view has selected.
    int Selected = 0;
    // Whether the marks show a status for the view's current node.
    bool CurrentMarked = false;
    // Whether the marks show at all: a source and a destination are chosen.
    bool MarksShowing = false;
    bool KeepsHistory = false;
};

// One QAction for each command of the main window, added to the window so that its
// keys work wherever the focus is in it: "Copy >>", "Undo" and "Redo" (the platform's
// keys, Redo with Ctrl+Shift+Z and Ctrl+Y besides), "Review...", "Save Changes",
// "Differences..." (Ctrl+D), "Select All New", "Select All Differing", Find (the
// platform's key), Next and Previous Difference (F8, Shift+F8), "Restore Previous
// Version...", "Help" and "Exit".
// Show sets every enabled state, and the tooltip of "Copy >>", from the session in
// one place; a disabled action's key does nothing. Bind makes a button do what an
// action does. What a command does is the window's business; F1 is the help key
// filter's, which finds the topic of whatever window is in front.
class TWindowActions final : public QObject {
    Q_OBJECT
public:
    explicit TWindowActions(QWidget& Window);

    QAction& Copy() const { return *CopyAction; }
    QAction& Undo() const { return *UndoAction; }
    QAction& Redo() const { return *RedoAction; }
    QAction& Review() const { return *ReviewAction; }
    QAction& Save() const { return *SaveAction; }
    QAction& Differences() const { return *DifferencesAction; }
    QAction& SelectNew() const { return *SelectNewAction; }
    QAction& SelectDiffering() const { return *SelectDifferingAction; }
    QAction& Find() const { return *FindAction; }
    QAction& NextDifference() const { return *NextDifferenceAction; }
    QAction& PreviousDifference() const { return *PreviousDifferenceAction; }
    QAction& Restore() const { return *RestoreAction; }
    QAction& Help() const { return *HelpAction; }
    QAction& Exit() const { return *ExitAction; }

    void Show(const TCopySession& Session, const TWindowFacts& Facts);

    // Button runs Action when clicked and is enabled while Action is; with WithTip it
    // shows the action's tooltip too.
    static void Bind(QPushButton& Button, QAction& Action, bool WithTip = false);
    // The tooltip of "Copy >>" for Copyable of Selected nodes.
    static QString CopyTip(int Copyable, int Selected);
    // The platform's keys of Standard, then those of Also that it lacks: a key the
    // window has always answered stays, whatever the platform's list.
    static QList<QKeySequence> KeysOf(QKeySequence::StandardKey Standard,
                                      const QList<QKeySequence>& Also = {});

private:
    QAction* Make(const char* Name, const QString& Text, const QList<QKeySequence>& Keys = {});

    QWidget& Window;
    QAction* CopyAction;
    QAction* UndoAction;
    QAction* RedoAction;
    QAction* ReviewAction;
    QAction* SaveAction;
    QAction* DifferencesAction;
    QAction* SelectNewAction;
    QAction* SelectDifferingAction;
    QAction* FindAction;
    QAction* NextDifferenceAction;
    QAction* PreviousDifferenceAction;
    QAction* RestoreAction;
    QAction* HelpAction;
    QAction* ExitAction;
};

} // namespace Orvinder
