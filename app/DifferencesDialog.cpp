// The differences dialog: its parts and its two buttons.
#include "DifferencesDialog.h"

#include "DiffView.h"
#include "HelpSystem.h"
#include "Text.h"
#include "WindowFont.h"
#include "dialogs/Dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orvinder {

TDifferencesDialog::TDifferencesDialog(QWidget* Owner, const QString& Path,
                                       std::function<TDifferencesShown()> Describe,
                                       std::function<void()> Copy)
    : QDialog(Owner), Describe(std::move(Describe)), Copy(std::move(Copy)),
      Status(new QLabel(this)), Diff(new TDiffView(this)) {
    setObjectName(QStringLiteral("DifferencesDialog"));
    setWindowTitle(tr("Differences - %1").arg(Path));
    setFont(WindowFont());
    setProperty(HelpContextProperty, HelpContexts::Differences);
    setModal(true);
    resize(600, 420);

    auto* Layout = new QVBoxLayout(this);
    Status->setObjectName(QStringLiteral("Status"));
    QFont Bold = WindowFont();
    Bold.setBold(true);
    Status->setFont(Bold);
    Status->setTextFormat(Qt::PlainText);
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Layout->addWidget(Status);
    Diff->setObjectName(QStringLiteral("Diff"));
    Layout->addWidget(Diff, 1);

    auto* Buttons = new QDialogButtonBox(this);
    CopyBut = Buttons->addButton(tr("Copy >>"), QDialogButtonBox::ActionRole);
    CopyBut->setObjectName(QStringLiteral("CopyBut"));
    auto* CloseBut = Buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    CloseBut->setDefault(true);
    Layout->addWidget(Buttons);
    connect(CopyBut, &QPushButton::clicked, this, [this] {
        this->Copy();
        ShowEntry();
    });
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
    ShowEntry();
}

void TDifferencesDialog::ShowEntry() {
    const TDifferencesShown Shown = Describe();
    Status->setText(Shown.Status);
    Diff->Show(Shown.Text, Shown.IsDiff);
    CopyBut->setEnabled(Shown.Copyable);
    CopyBut->setToolTip(Shown.CopyTip);
}

TDifferencesShown DescribeEntry(const std::optional<TEntryDiff>& Diff, std::string_view Source,
                                std::string_view Destination, const std::string& Path,
                                bool CopyableAlone, std::string_view Refusal) {
    TDifferencesShown Shown;
    if (!Diff) {
        return Shown;
    }
    const QString Dest = ToQString(Destination);
    Shown.Status = ToQString(StatusTip(Diff->Status, Destination));
    const TCompareStatus Status = Diff->Status.Status;
    switch (Status) {
    case TCompareStatus::Same:
        Shown.Text = TDifferencesDialog::tr("The entry has the same lines in both databases.");
        break;
    case TCompareStatus::NoOwner:
    case TCompareStatus::NoScript:
        Shown.Text =
            TDifferencesDialog::tr("The destination has no counterpart to compare it with.");
        break;
    case TCompareStatus::New:
    case TCompareStatus::Differs: {
        QString Text = ToQString(DiffHeader(Destination, Source, Path) + HunksText(Diff->Hunks));
        if (Text.endsWith(QLatin1Char('\n'))) {
            Text.chop(1);
        }
        Shown.Text = Text;
        Shown.IsDiff = true;
        Shown.Copyable = CopyableAlone;
        break;
    }
    }
    if (Shown.Copyable) {
        Shown.CopyTip = TDifferencesDialog::tr("Copy the entry into %1").arg(Dest);
    } else if (Status == TCompareStatus::Same) {
        Shown.CopyTip = TDifferencesDialog::tr("%1 has the same lines already").arg(Dest);
    } else if (!Refusal.empty()) {
        Shown.CopyTip = ToQString(Refusal);
    } else {
        Shown.CopyTip =
            TDifferencesDialog::tr("It cannot be copied into %1 as it stands").arg(Dest);
    }
    return Shown;
}

} // namespace Orvinder
