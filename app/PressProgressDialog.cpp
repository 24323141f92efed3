// The press's progress dialog: its caption, label and Cancel.
#include "PressProgressDialog.h"

#include "Text.h"
#include "WindowFont.h"

#include <chrono>
#include <limits>

namespace Orvinder {

TPressProgressDialog::TPressProgressDialog(QWidget* Owner, TClock Clock)
    : Dialog(Owner), Clock(std::move(Clock)), Started(this->Clock()) {
    Dialog.setObjectName(QStringLiteral("PressProgress"));
    Dialog.setWindowTitle(tr("Copying"));
    Dialog.setFont(WindowFont());
    Dialog.setCancelButtonText(tr("Cancel"));
    Dialog.setWindowModality(Qt::WindowModal);
    // It goes with the press, not when the bar is full: the last node is told
    // before its copy.
    Dialog.setAutoReset(false);
    Dialog.setAutoClose(false);
    // It shows when Next finds the press long enough, never by a timer of its own,
    // which would show it in the event loop of a question: the one it starts when it
    // is made is stopped.
    Dialog.setMinimumDuration(std::numeric_limits<int>::max());
    Dialog.reset();
    QObject::connect(&Dialog, &QProgressDialog::canceled, &Dialog, [this] { Cancelled = true; });
}

qint64 TPressProgressDialog::SteadyClock() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool TPressProgressDialog::LongEnough(qint64 Elapsed, int Done, int Count) {
    constexpr qint64 FirstFew = 50;
    if (Elapsed >= ShowAfterMilliseconds) {
        return true;
    }
    return Done > 0 && Elapsed > FirstFew &&
           Elapsed * (Count - Done) / Done >= ShowAfterMilliseconds;
}

QString TPressProgressDialog::LabelText(int Number, int Of, const std::string& Path) {
    return tr("Entry %1 of %2").arg(Number).arg(Of) + QLatin1Char('\n') + ToQString(Path);
}

bool TPressProgressDialog::Next(int Index, int Count, const std::string& Path) {
    if (Cancelled) {
        return false;
    }
    Dialog.setMaximum(Count);
    Dialog.setLabelText(LabelText(Index + 1, Count, Path));
    Dialog.setValue(Index);
    if (!Dialog.isVisible() && LongEnough(Clock() - Started, Index, Count)) {
        Dialog.show();
    }
    // Once the dialog shows, the event loop runs at each node: the user's Cancel
    // comes here.
    if (Dialog.isVisible()) {
        QCoreApplication::processEvents();
    }
    return !Cancelled;
}

void TPressProgressDialog::Pause() {
    Dialog.hide();
    // Shown again only by the next node.
    Dialog.reset();
}

TAnswer TQuestionsOverProgress::ShowMessage(const std::string& Text, TMessageType Type,
                                            TButtons Buttons, int HelpContext) {
    if (Progress != nullptr) {
        Progress->Pause();
    }
    return Dialogs.ShowMessage(Text, Type, Buttons, HelpContext);
}

} // namespace Orvinder
