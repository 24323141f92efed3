// The press's progress dialog: its caption, label and Cancel.
#include "PressProgressDialog.h"

#include "Text.h"
#include "WindowFont.h"

namespace Orvinder {

TPressProgressDialog::TPressProgressDialog(QWidget* Owner) : Dialog(Owner) {
    Dialog.setObjectName(QStringLiteral("PressProgress"));
    Dialog.setWindowTitle(QStringLiteral("Copying"));
    Dialog.setFont(WindowFont());
    Dialog.setCancelButtonText(QStringLiteral("Cancel"));
    Dialog.setWindowModality(Qt::WindowModal);
    Dialog.setMinimumDuration(ShowAfterMilliseconds);
    // It goes with the press, not when the bar is full: the last node is told
    // before its copy.
    Dialog.setAutoReset(false);
    Dialog.setAutoClose(false);
    QObject::connect(&Dialog, &QProgressDialog::canceled, &Dialog, [this] { Cancelled = true; });
    // The clock starts with the press, whichever node is told first.
    Dialog.setValue(0);
}

QString TPressProgressDialog::LabelText(int Number, int Of, const std::string& Path) {
    return QStringLiteral("Entry %1 of %2\n").arg(Number).arg(Of) + ToQString(Path);
}

bool TPressProgressDialog::Next(int Index, int Count, const std::string& Path) {
    if (Cancelled) {
        return false;
    }
    Dialog.setMaximum(Count);
    Dialog.setLabelText(LabelText(Index + 1, Count, Path));
    // Once the dialog shows, this runs the event loop: the user's Cancel comes here.
    Dialog.setValue(Index);
    return !Cancelled;
}

void TPressProgressDialog::Pause() {
    Dialog.hide();
    // Stops the dialog's own clock, which would show it in the question's event loop.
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
