// The review dialog: its parts and its buttons.
#include "ReviewDialog.h"

#include "DiffView.h"
#include "HelpSystem.h"
#include "Text.h"
#include "WindowFont.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orvinder {

namespace {

QLabel* Heading(const QString& Text, QWidget* Parent) {
    auto* Label = new QLabel(Text, Parent);
    QFont Font = WindowFont();
    Font.setBold(true);
    Label->setFont(Font);
    return Label;
}

QPlainTextEdit* TextView(const char* Name, const QString& Text, QWidget* Parent) {
    auto* View = new QPlainTextEdit(Text, Parent);
    View->setObjectName(QString::fromLatin1(Name));
    View->setReadOnly(true);
    View->setLineWrapMode(QPlainTextEdit::NoWrap);
    return View;
}

// Puts newlines between the texts and none after the last, so the view shows no blank line at the
// end; an empty list gives an empty string.
QString Lines(const std::vector<std::string>& Texts) {
    QStringList Lines;
    for (const std::string& Text : Texts) {
        Lines << ToQString(Text);
    }
    return Lines.join('\n');
}

} // namespace

TReviewDialog::TReviewDialog(QWidget* Owner, const TReview& Review,
                             const std::vector<TLeftOutCopy>& LeftOut, TPlan Plan,
                             TSettings& Settings, TErrorReport& Errors, std::function<bool()> Save)
    : QDialog(Owner), Save(std::move(Save)), Plan(std::move(Plan)), Settings(Settings),
      Errors(Errors) {
    setObjectName(QStringLiteral("ReviewDialog"));
    setWindowTitle(tr("Review Changes"));
    setFont(WindowFont());
    setProperty(HelpContextProperty, HelpContexts::Review);
    setModal(true);
    resize(640, 540);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Heading(tr("Changes"), this));
    QString SummaryText = Lines(Review.Summary);
    for (const TLeftOutCopy& Copy : LeftOut) {
        if (!SummaryText.isEmpty()) {
            SummaryText += QLatin1Char('\n');
        }
        SummaryText += tr("Left out: %1 (%2)").arg(ToQString(Copy.Path), ToQString(Copy.Reason));
    }
    auto* Summary = TextView("Summary", SummaryText, this);
    Summary->setMaximumHeight(96);
    Layout->addWidget(Summary);

    Layout->addWidget(Heading(tr("Data files"), this));
    std::vector<std::string> Files;
    for (const TRecordTypeFiles& Plan : Review.DataFiles) {
        Files.push_back(DescribeDataFiles(Plan));
    }
    auto* DataFiles =
        TextView("DataFiles", Files.empty() ? tr("No data files are made.") : Lines(Files), this);
    DataFiles->setMaximumHeight(64);
    Layout->addWidget(DataFiles);

    Layout->addWidget(Heading(tr("Definition file"), this));
    QString DiffText = ToQString(Review.Diff);
    if (!Review.DiffProblem.empty()) {
        DiffText = tr("%1: what the save would change in it cannot be shown.")
                       .arg(ToQString(Review.DiffProblem));
    } else if (DiffText.isEmpty()) {
        DiffText = tr("The definition file would not change.");
    } else if (DiffText.endsWith('\n')) {
        DiffText.chop(1);
    }
    auto* Diff = new TDiffView(this);
    Diff->setObjectName(QStringLiteral("Diff"));
    Diff->Show(DiffText, Review.DiffProblem.empty());
    Layout->addWidget(Diff, 1);

    auto* Buttons = new QDialogButtonBox(this);
    auto* SaveBut = Buttons->addButton(tr("Save Changes"), QDialogButtonBox::AcceptRole);
    SaveBut->setObjectName(QStringLiteral("SaveBut"));
    auto* SavePlanBut = Buttons->addButton(tr("Save Plan..."), QDialogButtonBox::ActionRole);
    SavePlanBut->setObjectName(QStringLiteral("SavePlanBut"));
    auto* CloseBut = Buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    CloseBut->setDefault(true);
    Layout->addWidget(Buttons);
    connect(SaveBut, &QPushButton::clicked, this, [this] {
        if (!this->Save()) {
            accept();
        }
    });
    connect(SavePlanBut, &QPushButton::clicked, this, &TReviewDialog::SavePlan);
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TReviewDialog::SavePlan() {
    // The folder last chosen for a plan, else the one that holds the source database,
    // where a plan travels with the databases.
    QString Folder =
        PathToQString(Settings.ReadString(SettingsKeys::StartFolder, SettingsKeys::PlanRole, ""));
    if (Folder.isEmpty() && !Plan.Source.empty()) {
        Folder = QFileInfo(QFileInfo(PathToQString(Plan.Source)).absolutePath()).absolutePath();
    }
    // Qt's own chooser rather than the system's, so that it looks and behaves the
    // same wherever the program runs.
    QFileDialog Chooser(this, tr("Save Plan"), QDir(Folder).filePath(QStringLiteral("plan.json")),
                        tr("Plans (*.json)"));
    Chooser.setObjectName(QStringLiteral("PlanChooser"));
    Chooser.setOption(QFileDialog::DontUseNativeDialog);
    Chooser.setAcceptMode(QFileDialog::AcceptSave);
    Chooser.setDefaultSuffix(QStringLiteral("json"));
    if (Chooser.exec() != QDialog::Accepted || Chooser.selectedFiles().isEmpty()) {
        return;
    }
    const QString File = Chooser.selectedFiles().constFirst();
    // Written with the system's separators, as the choosers write their folders.
    Settings.WriteString(SettingsKeys::StartFolder, SettingsKeys::PlanRole,
                         PathFromQString(QDir::toNativeSeparators(QFileInfo(File).absolutePath())));
    RunHandler(Errors, [&] {
        TPlan Written = Plan;
        Written.Source = PlanSourceFor(Plan.Source, PathFromQString(File));
        WritePlan(Written, PathFromQString(File));
    });
}

} // namespace Orvinder
