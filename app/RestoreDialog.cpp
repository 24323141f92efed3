// The restore dialog: the list of versions, the diff of the one selected, and its buttons.
#include "RestoreDialog.h"

#include "DiffView.h"
#include "HelpSystem.h"
#include "Text.h"
#include "WindowFont.h"
#include "definitions/GedErrors.h"
#include "differences/EntryDiff.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Orvinder {

std::string WindowHistoryFolder() {
    // With the system's separators, as orvinder-cli's ProgramDataFolder writes it.
    const QString Data =
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // No data folder known: every save says so rather than keep its versions here.
    return Data.isEmpty() ? std::string() : TVersionStore::HistoryFolderIn(PathFromQString(Data));
}

namespace {

QString LinesText(int Lines) {
    return Lines < 0 ? QStringLiteral("?") : QString::number(Lines);
}

QString SummaryText(const std::vector<std::string>& Summary) {
    QStringList Lines;
    for (const std::string& Line : Summary) {
        Lines << ToQString(Line);
    }
    return Lines.join(QStringLiteral("; "));
}

} // namespace

TRestoreDialog::TRestoreDialog(QWidget* Owner, TCopySession& Session, const TVersionStore& History,
                               TFileSystem& Files, TErrorReport& Errors)
    : QDialog(Owner), Session(Session), Files(Files), Errors(Errors),
      Versions(History.Versions(Files, Session.DestFile())), List(new QTreeWidget(this)),
      Diff(new TDiffView(this)) {
    setObjectName(QStringLiteral("RestoreDialog"));
    setWindowTitle(tr("Restore Previous Version"));
    setFont(WindowFont());
    setProperty(HelpContextProperty, HelpContexts::History);
    setModal(true);
    resize(680, 560);

    auto* Layout = new QVBoxLayout(this);
    auto* Heading = new QLabel(tr("Versions of %1 that saves replaced, newest first:")
                                   .arg(PathToQString(Session.DestFile())),
                               this);
    Heading->setWordWrap(true);
    Layout->addWidget(Heading);

    List->setObjectName(QStringLiteral("Versions"));
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setHeaderLabels({tr("No."), tr("Time"), tr("Lines"), tr("What that save did")});
    for (const TVersion& Version : Versions) {
        auto* Row = new QTreeWidgetItem(List);
        Row->setText(0, QString::number(Version.Number));
        Row->setText(1, ToQString(VersionTimeText(Version.Time)));
        Row->setText(2, LinesText(Version.Lines));
        Row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        Row->setText(3, SummaryText(Version.Summary));
    }
    List->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    List->header()->setStretchLastSection(true);
    List->setMaximumHeight(160);
    Layout->addWidget(List);

    Diff->setObjectName(QStringLiteral("Diff"));
    Layout->addWidget(Diff, 1);

    auto* Buttons = new QDialogButtonBox(this);
    RestoreBut = Buttons->addButton(tr("Restore"), QDialogButtonBox::AcceptRole);
    RestoreBut->setObjectName(QStringLiteral("RestoreBut"));
    auto* CloseBut = Buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    CloseBut->setDefault(true);
    Layout->addWidget(Buttons);
    // What the core throws is shown by the error report, as for every handler of the window.
    connect(RestoreBut, &QPushButton::clicked, this,
            [this] { RunHandler(this->Errors, [&] { Restore(); }); });
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(List, &QTreeWidget::currentItemChanged, this,
            [this] { RunHandler(this->Errors, [&] { VersionSelected(); }); });

    RestoreBut->setEnabled(false);
    if (Versions.empty()) {
        Diff->Show(tr("No version of this destination is kept yet: each save keeps the file it "
                      "replaces."),
                   false);
        return;
    }
    List->setCurrentItem(List->topLevelItem(0));
    List->setFocus();
}

void TRestoreDialog::VersionSelected() {
    SelectedRow = List->indexOfTopLevelItem(List->currentItem());
    Selected.reset();
    RestoreBut->setEnabled(false);
    if (SelectedRow < 0) {
        Diff->Show(QString(), false);
        return;
    }
    const TVersion& Version = Versions[static_cast<std::size_t>(SelectedRow)];
    TObjectList Lines;
    std::optional<TCutShort> CutShort;
    try {
        CutShort = ReadDefinitionText(Files.ReadAll(Version.File), Lines);
    } catch (const TInputOutputError& Error) {
        Diff->Show(ToQString(Error.what()), false);
        return;
    }
    if (CutShort) {
        // Its lines as read would be saved without the rest of the file.
        Diff->Show(tr("This version cannot be read whole: line %1 is not a definition line "
                      "(\"%2\"). Restoring it here would lose what follows that line, so it "
                      "cannot be restored.")
                       .arg(CutShort->LineNumber)
                       .arg(ToQString(CutShort->Beginning)),
                   false);
        return;
    }
    const std::vector<TDiffHunk> Hunks = DiffLists(Session.DestLines(), Lines);
    if (Hunks.empty()) {
        Diff->Show(tr("The destination holds the lines of this version already."), false);
        return;
    }
    // "---" the destination as it stands, "+++" the version.
    QString Text =
        ToQString("--- " + Session.DestFile() + "\n+++ " + Version.File + "\n" + HunksText(Hunks));
    if (Text.endsWith('\n')) {
        Text.chop(1);
    }
    Diff->Show(Text, true);
    Selected.emplace(std::move(Lines));
    RestoreBut->setEnabled(true);
}

void TRestoreDialog::Restore() {
    if (!Selected || SelectedRow < 0) {
        return;
    }
    Session.RestoreLines(*Selected,
                         RestoredSummary(Versions[static_cast<std::size_t>(SelectedRow)]));
    accept();
}

} // namespace Orvinder
