// The main window's actions: their texts, keys, enabled states and the buttons bound to them.
#include "WindowActions.h"

#include "copying/CopySession.h"

#include <QAction>
#include <QPushButton>
#include <QWidget>

namespace Orvinder {

TWindowActions::TWindowActions(QWidget& Window)
    : QObject(&Window), Window(Window), CopyAction(Make("CopyAction", tr("Copy >>"))),
      UndoAction(Make("UndoAction", tr("Undo"),
                      KeysOf(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}))),
      RedoAction(Make("RedoAction", tr("Redo"),
                      KeysOf(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                  QKeySequence(Qt::CTRL | Qt::Key_Y)}))),
      ReviewAction(Make("ReviewAction", tr("Review..."))),
      SaveAction(Make("SaveAction", tr("Save Changes"))),
      DifferencesAction(
          Make("DifferencesAction", tr("Differences..."), {QKeySequence(Qt::CTRL | Qt::Key_D)})),
      SelectNewAction(Make("SelectNewAction", tr("Select All New"))),
      SelectDifferingAction(Make("SelectDifferingAction", tr("Select All Differing"))),
      FindAction(Make("FindAction", tr("Find in source"), KeysOf(QKeySequence::Find))),
      NextDifferenceAction(
          Make("NextDifferenceAction", tr("Next Difference"), {QKeySequence(Qt::Key_F8)})),
      PreviousDifferenceAction(Make("PreviousDifferenceAction", tr("Previous Difference"),
                                    {QKeySequence(Qt::SHIFT | Qt::Key_F8)})),
      RestoreAction(Make("RestoreAction", tr("Restore Previous Version..."))),
      HelpAction(Make("HelpAction", tr("Help"))), ExitAction(Make("ExitAction", tr("Exit"))) {
    DifferencesAction->setShortcutVisibleInContextMenu(true);
}

QAction* TWindowActions::Make(const char* Name, const QString& Text,
                              const QList<QKeySequence>& Keys) {
    auto* Action = new QAction(Text, &Window);
    Action->setObjectName(QString::fromLatin1(Name));
    Action->setShortcuts(Keys);
    Window.addAction(Action);
    return Action;
}

QList<QKeySequence> TWindowActions::KeysOf(QKeySequence::StandardKey Standard,
                                           const QList<QKeySequence>& Also) {
    QList<QKeySequence> Keys = QKeySequence::keyBindings(Standard);
    for (const QKeySequence& Key : Also) {
        if (!Keys.contains(Key)) {
            Keys.push_back(Key);
        }
    }
    return Keys;
}

void TWindowActions::Show(const TCopySession& Session, const TWindowFacts& Facts) {
    CopyAction->setEnabled(Session.CanCopy());
    CopyAction->setToolTip(CopyTip(Session.CopyableCount(), Facts.Selected));
    UndoAction->setEnabled(Session.CanUndo());
    RedoAction->setEnabled(Session.CanRedo());
    ReviewAction->setEnabled(Session.Modified());
    SaveAction->setEnabled(Session.CanSave());
    DifferencesAction->setEnabled(Facts.CurrentMarked);
    SelectNewAction->setEnabled(Facts.MarksShowing);
    SelectDifferingAction->setEnabled(Facts.MarksShowing);
    RestoreAction->setEnabled(Facts.KeepsHistory && !Session.DestFile().empty());
}

void TWindowActions::Bind(QPushButton& Button, QAction& Action, bool WithTip) {
    const auto Follow = [&Button, &Action, WithTip] {
        Button.setEnabled(Action.isEnabled());
        if (WithTip) {
            Button.setToolTip(Action.toolTip());
        }
    };
    Follow();
    QObject::connect(&Action, &QAction::changed, &Button, Follow);
    QObject::connect(&Button, &QPushButton::clicked, &Action, &QAction::trigger);
}

QString TWindowActions::CopyTip(int Copyable, int Selected) {
    const QString Keys = tr(" (F8: next difference, Shift+F8: previous)");
    if (Selected <= 1) {
        return tr("Copy the selected source entry into the destination") + Keys;
    }
    if (Copyable == 0) {
        return tr("None of the %1 selected entries can be copied into the destination")
                   .arg(Selected) +
               Keys;
    }
    if (Copyable == Selected) {
        return tr("Copy all %1 selected entries into the destination").arg(Selected) + Keys;
    }
    return tr("Copy %1 of the %2 selected entries into the destination")
               .arg(Copyable)
               .arg(Selected) +
           Keys;
}

} // namespace Orvinder
