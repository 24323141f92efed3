// The main window: its parts put together, the commands' handlers, and closing.
#include "TreeForm.h"

#include "DatabaseDrops.h"
#include "RestoreDialog.h"
#include "ReviewDialog.h"
#include "SourcePane.h"
#include "Text.h"
#include "TreeViews.h"
#include "WindowActions.h"
#include "WindowFont.h"
#include "WindowLayout.h"
#include "WindowPlacement.h"
#include "copying/DatabaseArgument.h"
#include "dialogs/Messages.h"
#include "saving/Review.h"
#include "saving/Save.h"
#include "trees/NodePath.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>
#include <algorithm>
#include <utility>

namespace Orvinder {

TTreeForm::TTreeForm(const std::string& SettingsPath, const TTreeFormServices& Services)
    : Services(Services), PressDialogs(Services.Dialogs),
      CopySession(std::make_unique<TCopySession>(PressDialogs)),
      IniFile(std::make_unique<TSettings>(SettingsPath, Services.Errors)),
      Handlers(Services.Errors, [this] { ShowSession(); }), Actions(new TWindowActions(*this)),
      SourcePane(std::make_unique<TSourcePane>(*this, *CopySession, TreeImages, Handlers)),
      DestTree(MakeTreeView(this, "DestTree", {304, 40, 201, 305})),
      DestModel(std::make_unique<TTreeModel>(CopySession->DestTree(), TreeImages)),
      DestMenu(new QMenu(this)), RepStats(MakeLabel(this, "RepStats", QString(), {368, 360})),
      TblStats(MakeLabel(this, "TblStats", QString(), {368, 384})) {
    setObjectName(QStringLiteral("TreeForm"));
    setWindowTitle(tr("Orvinder - Copy Definitions between Databases"));
    setFont(WindowFont());
    setProperty(HelpContextProperty, HelpContexts::MainWindow);

    const TWindowControls Controls{
        MakeLabel(this, "Source", tr("Source"), {24, 8}, 12),
        MakeButton(this, "GetSrcBut", tr("Choose"), {104, 8, 57, 25}),
        MakeLabel(this, "Destination", tr("Destination"), {304, 8}, 12),
        MakeButton(this, "GetDestBut", tr("Choose"), {416, 8, 57, 25}),
        &SourcePane->View(),
        DestTree,
        MakeButton(this, "CopyButton", Actions->Copy().text(), {240, 168, 57, 25}),
        MakeButton(this, "UndoBut", Actions->Undo().text(), {24, 360, 57, 25}),
        MakeButton(this, "RedoBut", Actions->Redo().text(), {88, 360, 57, 25}),
        MakeButton(this, "ReviewBut", Actions->Review().text(), {152, 360, 81, 25}),
        &SourcePane->Legend(),
        &SourcePane->FindField(),
        MakeLabel(this, "Reports", tr("Reports"), {320, 360}),
        RepStats,
        MakeLabel(this, "Tables", tr("Tables"), {320, 384}),
        TblStats,
        MakeButton(this, "SaveBut", Actions->Save().text(), {424, 360, 81, 25}),
        MakeButton(this, "HelpBut", Actions->Help().text(), {320, 416, 81, 25}),
        MakeButton(this, "QuitBut", Actions->Exit().text(), {424, 416, 75, 25}),
    };
    Placement = new TWindowPlacement(*this, *IniFile, {OuterWidth, OuterHeight},
                                     LayOutWindow(*this, Controls));
    QWidget* Previous = Controls.SourceTree;
    for (QWidget* Next : std::initializer_list<QWidget*>{
             Controls.DestTree, Controls.CopyButton, Controls.GetSrcBut, Controls.GetDestBut,
             Controls.SaveBut, Controls.HelpBut, Controls.QuitBut, Controls.UndoBut,
             Controls.RedoBut, Controls.ReviewBut, Controls.FindField}) {
        setTabOrder(Previous, Next);
        Previous = Next;
    }
    for (const TCompareStatus Status : TStatusStyle::Statuses) {
        setTabOrder(Previous, &SourcePane->Legend().Toggle(Status));
        Previous = &SourcePane->Legend().Toggle(Status);
    }

    FollowCoreTree(*DestTree, *DestModel, *DestModel, CopySession->DestTree(), Services.Errors);
    ShowSelectionOnlyWithFocus(*DestTree);
    DestTree->setContextMenuPolicy(Qt::CustomContextMenu);
    DestMenu->setObjectName(QStringLiteral("DestMenu"));
    DestMenu->addAction(&Actions->Restore());
    Handlers.Connect(DestTree, &QWidget::customContextMenuRequested, this,
                     &TTreeForm::ShowDestinationMenu);
    connect(DestTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) {
                RunHandler(this->Services.Errors,
                           [&] { CopySession->DestTree().Select(TTreeModel::NodeOf(Current)); });
            });
    auto* Drops = new TDatabaseDrops(*SourcePane->View().viewport(), *DestTree->viewport(), this);
    Handlers.Connect(Drops, &TDatabaseDrops::Dropped, this, &TTreeForm::DatabaseDropped);

    Handlers.Connect(Controls.GetSrcBut, &QPushButton::clicked, this,
                     &TTreeForm::ChooseSourceClick);
    Handlers.Connect(Controls.GetDestBut, &QPushButton::clicked, this,
                     &TTreeForm::ChooseDestinationClick);
    TWindowActions::Bind(*Controls.CopyButton, Actions->Copy(), true);
    TWindowActions::Bind(*Controls.UndoBut, Actions->Undo());
    TWindowActions::Bind(*Controls.RedoBut, Actions->Redo());
    TWindowActions::Bind(*Controls.ReviewBut, Actions->Review());
    TWindowActions::Bind(*Controls.SaveBut, Actions->Save());
    TWindowActions::Bind(*Controls.HelpBut, Actions->Help());
    TWindowActions::Bind(*Controls.QuitBut, Actions->Exit());
    SourcePane->SetMenu({&Actions->Differences(), &Actions->Copy(), &Actions->SelectNew(),
                         &Actions->SelectDiffering()});
    ConnectCommands();

    Handlers.Run([&] { Placement->Restore(); });
}

TTreeForm::~TTreeForm() = default;

void TTreeForm::ConnectCommands() {
    const auto OnTrigger = [this](QAction& Action, auto Handler) {
        Handlers.Connect(&Action, &QAction::triggered, this, Handler);
    };
    OnTrigger(Actions->Copy(), &TTreeForm::Press);
    OnTrigger(Actions->Undo(), &TTreeForm::Undo);
    OnTrigger(Actions->Redo(), &TTreeForm::Redo);
    OnTrigger(Actions->Review(), &TTreeForm::Review);
    OnTrigger(Actions->Save(), &TTreeForm::SaveAndReview);
    OnTrigger(Actions->Differences(), &TTreeForm::OpenDifferences);
    OnTrigger(Actions->Restore(), &TTreeForm::RestorePreviousVersion);
    OnTrigger(Actions->Help(), &TTreeForm::ShowHelp);
    OnTrigger(Actions->SelectNew(), [this] { SourcePane->SelectAllOf(TCompareStatus::New); });
    OnTrigger(Actions->SelectDiffering(),
              [this] { SourcePane->SelectAllOf(TCompareStatus::Differs); });
    OnTrigger(Actions->NextDifference(), [this] { SourcePane->StepToDifference(true); });
    OnTrigger(Actions->PreviousDifference(), [this] { SourcePane->StepToDifference(false); });
    // Neither changes the session: the focus moves, or the window closes as its own
    // close asks.
    connect(&Actions->Find(), &QAction::triggered, SourcePane.get(), &TSourcePane::FocusFind);
    connect(&Actions->Exit(), &QAction::triggered, this, &QWidget::close);
}

void TTreeForm::ShowSession() {
    SourcePane->ShowSession();
    TWindowFacts Facts = SourcePane->Facts();
    Facts.KeepsHistory = HistoryFolder.has_value();
    Actions->Show(*CopySession, Facts);
    RepStats->setText(ToQString(CopySession->ReportCountText()));
    RepStats->adjustSize();
    TblStats->setText(ToQString(CopySession->TableCountText()));
    TblStats->adjustSize();
    if (RevealPending) {
        RevealPending = false;
        if (const QModelIndex Revealed = DestModel->IndexOf(CopySession->RevealedNode());
            Revealed.isValid()) {
            DestTree->scrollTo(Revealed);
        }
    }
}

void TTreeForm::OpenDatabases(const QStringList& Arguments) {
    if (!Arguments.isEmpty()) {
        Handlers.Run([&] { ChooseSource(LocateDefinitionFile(PathFromQString(Arguments[0]))); });
    }
    if (Arguments.size() > 1) {
        Handlers.Run([&] {
            if (CopySession->MayChooseDestination()) {
                CopySession->DestinationChosen(LocateDefinitionFile(PathFromQString(Arguments[1])));
            }
        });
    }
}

void TTreeForm::ChooseSourceClick() {
    const std::unique_ptr<TDatabaseChooser> Chooser =
        Services.Choosers.CreateChooser(this, SourceRole, *IniFile);
    if (Chooser->ShowModal()) {
        ChooseSource(Chooser->FileName());
    } else {
        CopySession->SourceChoiceCancelled();
    }
}

void TTreeForm::ChooseDestinationClick() {
    if (!CopySession->MayChooseDestination()) {
        return;
    }
    const std::unique_ptr<TDatabaseChooser> Chooser =
        Services.Choosers.CreateChooser(this, DestinationRole, *IniFile);
    if (Chooser->ShowModal()) {
        ChooseDestination(Chooser->FileName());
    } else {
        CopySession->DestinationChoiceCancelled();
    }
}

void TTreeForm::ChooseSource(const std::string& FileName) {
    CopySession->SourceChosen(FileName);
    SourcePane->ResetToggles();
}

void TTreeForm::ChooseDestination(const std::string& FileName) {
    CopySession->DestinationChosen(FileName);
    SourcePane->ResetToggles();
}

void TTreeForm::DatabaseDropped(bool OnSource, const std::string& Path) {
    // Located first: a drop of what is no database must not cost unsaved changes.
    const std::string FileName = LocateDefinitionFile(Path);
    if (OnSource) {
        ChooseSource(FileName);
    } else if (CopySession->MayChooseDestination()) {
        ChooseDestination(FileName);
    }
}

void TTreeForm::Press() {
    const unsigned Generation = CopySession->DestTree().Generation();
    const int Copyable = CopySession->CopyableCount();
    TCopyResult Result;
    {
        TPressProgressDialog Progress(this);
        PressDialogs.SetProgress(&Progress);
        const auto Done = qScopeGuard([this] { PressDialogs.SetProgress(nullptr); });
        Result = CopySession->Copy(&Progress);
    }
    RevealPending = CopySession->DestTree().Generation() != Generation;
    // A press of one entry has said what stopped it; of several, what it left undone
    // is told once it is over.
    if (Copyable > 1 && !Result.StoppedAt.empty()) {
        const std::string Copied = std::to_string(Result.CopiedCount);
        const std::string Of = std::to_string(std::max(Copyable, Result.CopiedCount));
        if (Result.Outcome == TCopyOutcome::Cancelled) {
            Services.Dialogs.Show(Messages::PressCancelled, {Copied, Of, Result.StoppedAt});
        } else {
            Services.Dialogs.Show(Messages::PressStopped,
                                  {Copied, Of, Result.StoppedAt, Result.Message});
        }
    }
}

void TTreeForm::OpenDifferences() {
    const TTreeNode Node = SourcePane->CurrentNode();
    if (Node == NoNode || !SourcePane->MarkedStatus(Node)) {
        QApplication::beep();
        return;
    }
    const std::string Path = NodePath(CopySession->SourceTree(), Node);
    TDifferencesDialog Dialog(
        this, ToQString(Path),
        [this, Node, &Path] {
            // Asked again after the dialog's copy too, inside the error report.
            TDifferencesShown Shown;
            RunHandler(Services.Errors, [&] { Shown = DescribeDifferences(Node, Path); });
            return Shown;
        },
        [this, Node] { Handlers.Run([&] { CopyAlone(Node); }); });
    Dialog.exec();
}

TDifferencesShown TTreeForm::DescribeDifferences(TTreeNode Node, const std::string& Path) {
    const std::optional<TEntryDiff> Diff = CopySession->DifferencesOf(Node);
    if (!Diff) {
        return {};
    }
    const TTree& Source = CopySession->SourceTree();
    const TTree& Dest = CopySession->DestTree();
    return DescribeEntry(Diff, Source.Text(Source.Root()), Dest.Text(Dest.Root()), Path,
                         CopyableAlone(Node), CopySession->CopyRefusalOf(Node));
}

bool TTreeForm::CopyableAlone(TTreeNode Node) {
    // Selected alone, it is as "Copy >>" stands, which a press that made its copy
    // leaves disabled until the node is selected anew.
    if (SourcePane->SelectedNodes() == std::vector{Node}) {
        return CopySession->CanCopy();
    }
    return CopySession->CanCopyAlone(Node);
}

void TTreeForm::CopyAlone(TTreeNode Node) {
    if (SourcePane->SelectedNodes() != std::vector{Node}) {
        SourcePane->SelectAlone(Node);
    }
    if (CopySession->CanCopy()) {
        Press();
    }
}

void TTreeForm::Undo() {
    CopySession->Undo();
}

void TTreeForm::Redo() {
    const unsigned Generation = CopySession->DestTree().Generation();
    CopySession->Redo();
    RevealPending = CopySession->DestTree().Generation() != Generation;
}

void TTreeForm::Review() {
    // A replay is shown even when it left every copy out: the review names them.
    if (!CopySession->Modified() && !Replayed) {
        return;
    }
    // A save inside the review that replays again closes it for a review of its own.
    do {
        const std::vector<TLeftOutCopy> LeftOut =
            Replayed ? std::exchange(Replayed, std::nullopt)->LeftOut : std::vector<TLeftOutCopy>();
        TReviewDialog Dialog(this, ReviewChanges(*CopySession, Services.Files), LeftOut,
                             PlanOfSession(*CopySession), *IniFile, Services.Errors, [this] {
                                 // The main window's own command, with its error report
                                 // and its update.
                                 Handlers.Run([&] { Save(); });
                                 return CopySession->Modified() && !Replayed;
                             });
        Dialog.exec();
    } while (Replayed);
}

void TTreeForm::SaveAndReview() {
    Save();
    if (Replayed) {
        Review();
    }
}

void TTreeForm::Save() {
    const std::optional<TVersionStore> Versions = History();
    const TSaveResult Result = SaveChanges(*CopySession, Services.Files, TOutsideChange::Ask,
                                           Versions ? &*Versions : nullptr);
    switch (Result.Outcome) {
    case TSaveOutcome::Unchanged:
        // The window shows itself saved before it says why nothing was written.
        ShowSession();
        Services.Dialogs.Show(Messages::NothingNeededWriting, {CopySession->DestFile()});
        break;
    case TSaveOutcome::Reapply:
        // Nothing is saved until the user confirms the replay in its review.
        Replayed = ReapplySession(*CopySession);
        break;
    case TSaveOutcome::Saved:
    case TSaveOutcome::NothingToSave:
    case TSaveOutcome::Refused:
    case TSaveOutcome::Cancelled:
    case TSaveOutcome::Failed:
        // The save has said what went wrong, if anything did.
        break;
    }
}

std::optional<TVersionStore> TTreeForm::History() const {
    if (!HistoryFolder) {
        return std::nullopt;
    }
    // A number below 0 is no number of versions: the history keeps as many as by default.
    const int Count = IniFile->ReadInteger(SettingsKeys::History, SettingsKeys::Versions,
                                           TVersionStore::DefaultCount);
    return TVersionStore(*HistoryFolder, Count < 0 ? TVersionStore::DefaultCount : Count);
}

void TTreeForm::RestorePreviousVersion() {
    const std::optional<TVersionStore> Versions = History();
    if (!Versions || CopySession->DestFile().empty()) {
        QApplication::beep();
        return;
    }
    TRestoreDialog Dialog(this, *CopySession, *Versions, Services.Files, Services.Errors);
    Dialog.exec();
}

void TTreeForm::ShowDestinationMenu(const QPoint& Position) {
    DestMenu->popup(DestTree->viewport()->mapToGlobal(Position));
}

void TTreeForm::ShowHelp() {
    if (Services.Help != nullptr) {
        Services.Help->ShowDefaultTopic();
    }
}

bool TTreeForm::MayClose() {
    // The position and size are kept even when the close is refused below.
    Placement->Remember();
    if (!CopySession->MayClose()) {
        return false;
    }
    if (Services.Help != nullptr) {
        Services.Help->CloseAll();
    }
    return true;
}

void TTreeForm::keyPressEvent(QKeyEvent* Event) {
    const QAction& Differences = Actions->Differences();
    if (!Differences.isEnabled() &&
        Differences.shortcuts().contains(QKeySequence(Event->keyCombination()))) {
        QApplication::beep();
        Event->accept();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void TTreeForm::closeEvent(QCloseEvent* Event) {
    bool Close = false;
    RunHandler(Services.Errors, [&] { Close = MayClose(); });
    if (Close) {
        Event->accept();
    } else {
        Event->ignore();
    }
}

} // namespace Orvinder
