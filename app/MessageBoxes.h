// Message boxes: the Qt form of the core's dialogs and of the default error report.
#pragma once

#include "ErrorReport.h"
#include "dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace Orvinder {

// A message box centred on the primary screen once its size is known. It keeps
// its help context in the property HelpContextProperty, where F1 finds it.
class TCentredMessageBox final : public QMessageBox {
    Q_OBJECT
public:
    TCentredMessageBox(Icon BoxIcon, const QString& Caption, const QString& Text, int HelpContext,
                       QWidget* Parent);

protected:
    void showEvent(QShowEvent* Event) override;
};

// The core's questions and notices as modal boxes: caption "Warning", "Error",
// "Information" or "Confirm" with the type's icon, no Help button; Yes is the
// default with Esc answering No, OK the default with Esc answering Cancel, also
// beside "Re-apply" where the question offers it.
class TMessageBoxDialogs final : public TDialogs {
    Q_DECLARE_TR_FUNCTIONS(TMessageBoxDialogs)

public:
    TAnswer ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                        int HelpContext) override;
};

// The default error report: an error box captioned "Orvinder" with OK only and
// the help context of errors.
class TMessageBoxErrorReport final : public TErrorReport {
public:
    void ShowError(const std::string& Text) override;
};

} // namespace Orvinder
