// The database chooser: folder list, volume selector and the start folder of each role.
#include "ChooseDB.h"

#include "HelpSystem.h"
#include "Text.h"
#include "WindowFont.h"
#include "copying/DatabaseArgument.h"
#include "definitions/GedErrors.h"
#include "dialogs/Dialogs.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Orvinder {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int LevelRole = Qt::UserRole + 1;
constexpr int EntryHeight = 16;
constexpr int LevelIndent = 10;

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

QString FileSystemRoot() {
    return QDir::toNativeSeparators(QDir::rootPath());
}

bool IsInside(const QString& Root, const QString& Folder) {
    const QChar Separator = QDir::separator();
    if (Folder.compare(Root, PathCase) == 0) {
        return true;
    }
    const QString Prefix = Root.endsWith(Separator) ? Root : Root + Separator;
    return Folder.startsWith(Prefix, PathCase);
}

// Draws each entry of the folder list indented by its depth below the volume root.
class TIndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override {
        QStyleOptionViewItem Indented(Option);
        Indented.rect.adjust(Index.data(LevelRole).toInt() * LevelIndent, 0, 0, 0);
        QStyledItemDelegate::paint(Painter, Indented, Index);
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        const QSize Hint = QStyledItemDelegate::sizeHint(Option, Index);
        return {Hint.width() + Index.data(LevelRole).toInt() * LevelIndent, EntryHeight};
    }
};

// The folder list's own check before it shows a folder: it must exist, be a
// folder and be readable.
void CheckFolder(const QString& Folder) {
    std::error_code Error;
    std::filesystem::directory_iterator Entries(FileSystemPath(PathFromQString(Folder)), Error);
    if (Error) {
        throw TInputOutputError::WithReason("Cannot open", PathFromQString(Folder),
                                            Error.message());
    }
}

} // namespace

std::vector<QString> TMountedVolumes::Roots() const {
    std::vector<QString> Roots;
#ifdef Q_OS_WIN
    // Every drive, ready or not, as Windows' own drive boxes list them: one that is
    // not ready says so when it is chosen.
    for (const std::string& Root : DriveRoots()) {
        Roots.push_back(PathToQString(Root));
    }
#else
    for (const QStorageInfo& Volume : QStorageInfo::mountedVolumes()) {
        if (Volume.isValid() && Volume.isReady()) {
            Roots.push_back(QDir::toNativeSeparators(Volume.rootPath()));
        }
    }
    Roots.push_back(FileSystemRoot());
#endif
    std::sort(Roots.begin(), Roots.end());
    Roots.erase(std::unique(Roots.begin(), Roots.end()), Roots.end());
    return Roots;
}

QString VolumeRootOf(const std::vector<QString>& Roots, const QString& Folder) {
    QString Best;
    for (const QString& Root : Roots) {
        if (Root.size() > Best.size() && IsInside(Root, Folder)) {
            Best = Root;
        }
    }
    return Best.isEmpty() ? FileSystemRoot() : Best;
}

QString NormalFolder(const QString& Folder) {
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(Folder).absolutePath()));
}

QString JoinPath(const QString& Folder, const QString& Name) {
    return Folder.endsWith(QDir::separator()) ? Folder + Name : Folder + QDir::separator() + Name;
}

QString PathPart(const QString& Folder) {
    qsizetype Last = Folder.lastIndexOf(QDir::separator());
#ifdef Q_OS_WIN
    Last = std::max(Last, Folder.lastIndexOf(QLatin1Char(':')));
#endif
    return Last < 0 ? Folder : Folder.left(Last + 1);
}

QString DefaultStartFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Quorvale");
#else
    return JoinPath(NormalFolder(QDir::homePath()), QStringLiteral("Quorvale"));
#endif
}

TChooseDB::TChooseDB(QWidget* Owner, std::string Role, TSettings& Settings, TErrorReport& Errors,
                     const TVolumes& Volumes)
    : QDialog(Owner), FolderOutline(new QListWidget(this)), DriveCombo(new QComboBox(this)),
      CancelBut(new QPushButton(tr("Cancel"), this)), Settings(Settings), Errors(Errors),
      VolumeRoots(Volumes.Roots()), RoleName(std::move(Role)) {
    setObjectName(QStringLiteral("ChooseDB"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(342, 292);
    setFont(WindowFont());
    // The role is also the settings key, and stays as it is written there.
    setWindowTitle(tr("Choose Database : %1").arg(ToQString(RoleName)));
    setProperty(HelpContextProperty, HelpContexts::Chooser);

    FolderOutline->setObjectName(QStringLiteral("FolderOutline"));
    FolderOutline->setGeometry(8, 48, 225, 225);
    FolderOutline->setItemDelegate(new TIndentDelegate(FolderOutline));
    FolderOutline->setIconSize(QSize(14, 14));
    FolderOutline->setUniformItemSizes(true);
    FolderOutline->installEventFilter(this);
    connect(FolderOutline, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* Item) {
        RunHandler(this->Errors, [&] { OpenEntry(FolderOutline->row(Item)); });
    });

    DriveCombo->setObjectName(QStringLiteral("DriveCombo"));
    DriveCombo->setGeometry(168, 24, 57, 19);
    DriveCombo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    for (const QString& Root : VolumeRoots) {
        DriveCombo->addItem(Root, Root);
    }
    connect(DriveCombo, &QComboBox::currentIndexChanged, this,
            [this] { RunHandler(this->Errors, [&] { DriveComboChange(); }); });

    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    CancelBut->setGeometry(256, 112, 75, 25);
    // Enter belongs to the folder list, which opens the entry with it.
    CancelBut->setAutoDefault(false);
    connect(CancelBut, &QPushButton::clicked, this, [this] { CancelButClick(); });

    setTabOrder(FolderOutline, DriveCombo);
    setTabOrder(DriveCombo, CancelBut);

    // The folder list's state before creation applies the start folder.
    Folder = NormalFolder(QDir::homePath());
    FillFolderOutline();
    SelectVolumeOfFolder();
    FormCreate();
}

void TChooseDB::FormCreate() {
    if (const QWidget* Owner = parentWidget()) {
        const QRect Outer = Owner->frameGeometry();
        move(Outer.x() + (Outer.width() - width()) / 2,
             Outer.y() + (Outer.height() - height()) / 2);
    }
    const std::string Stored = Settings.ReadString(SettingsKeys::StartFolder, RoleName, "");
    QString Start = PathToQString(Stored);
    if (Stored.empty()) {
        Start = DefaultStartFolder();
        // Nothing stored and no default folder yet: stay at the home folder.
        if (!QFileInfo(Start).isDir()) {
            return;
        }
    }
    RunHandler(Errors, [&] {
        const int Volume = DriveCombo->findData(VolumeRootOf(VolumeRoots, NormalFolder(Start)));
        if (Volume >= 0 && Volume != DriveCombo->currentIndex()) {
            const QSignalBlocker Blocker(DriveCombo);
            DriveCombo->setCurrentIndex(Volume);
            DriveComboChange();
        }
        ShowFolder(Start);
    });
}

bool TChooseDB::ShowModal() {
    // Folder changes during creation may have found a database; the dialog opens all the same.
    Shown = true;
    return exec() == QDialog::Accepted;
}

void TChooseDB::ShowFolder(const QString& Requested) {
    if (Requested == Folder) {
        return;
    }
    const QString Normal = NormalFolder(Requested);
    CheckFolder(Normal);
    Folder = Normal;
    FillFolderOutline();
    SelectVolumeOfFolder();
    FolderOutlineChange();
}

void TChooseDB::FolderOutlineChange() {
    const std::optional<std::string> Found = FindDefinitionFile(PathFromQString(Folder));
    if (!Found) {
        return;
    }
    DefinitionFile = *Found;
    // A database at a volume's root keeps the root itself as the start folder.
    const bool AtVolumeRoot = VolumeRootOf(VolumeRoots, Folder).compare(Folder, PathCase) == 0;
    const QString StartFolder = AtVolumeRoot ? JoinPath(Folder, QString()) : PathPart(Folder);
    Settings.WriteString(SettingsKeys::StartFolder, RoleName, PathFromQString(StartFolder));
    if (Shown) {
        accept();
    }
}

void TChooseDB::DriveComboChange() {
    const QString Root = DriveCombo->currentData().toString();
    if (Root.isEmpty() || VolumeRootOf(VolumeRoots, Folder) == Root) {
        return;
    }
    try {
        ShowFolder(Root);
    } catch (...) {
        // The selector goes back to the volume of the folder still shown.
        SelectVolumeOfFolder();
        throw;
    }
}

void TChooseDB::CancelButClick() {
    reject();
}

void TChooseDB::OpenEntry(int Row) {
    if (const QListWidgetItem* Entry = FolderOutline->item(Row)) {
        ShowFolder(Entry->data(PathRole).toString());
    }
}

void TChooseDB::FillFolderOutline() {
    FolderOutline->clear();
    const QIcon OpenFolder = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon ClosedFolder = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto AddEntry = [&](const QString& Path, const QString& Text, int Level,
                              const QIcon& Icon) {
        auto* Entry = new QListWidgetItem(Icon, Text, FolderOutline);
        Entry->setData(PathRole, Path);
        Entry->setData(LevelRole, Level);
    };
    const QString Root = VolumeRootOf(VolumeRoots, Folder);
    int Level = 0;
    QString Path = Root;
    AddEntry(Root, Root, Level, OpenFolder);
    for (const QString& Name :
         Folder.mid(Root.size()).split(QDir::separator(), Qt::SkipEmptyParts)) {
        Path = JoinPath(Path, Name);
        AddEntry(Path, Name, ++Level, OpenFolder);
    }
    FolderOutline->setCurrentRow(FolderOutline->count() - 1);
    const QStringList Subfolders =
        QDir(Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& Name : Subfolders) {
        AddEntry(JoinPath(Folder, Name), Name, Level + 1, ClosedFolder);
    }
}

void TChooseDB::SelectVolumeOfFolder() {
    const QString Root = VolumeRootOf(VolumeRoots, Folder);
    const QSignalBlocker Blocker(DriveCombo);
    int Index = DriveCombo->findData(Root);
    if (Index < 0) {
        DriveCombo->addItem(Root, Root);
        Index = DriveCombo->count() - 1;
    }
    DriveCombo->setCurrentIndex(Index);
}

bool TChooseDB::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FolderOutline && Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            RunHandler(Errors, [&] { OpenEntry(FolderOutline->currentRow()); });
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

std::unique_ptr<TDatabaseChooser>
TChooseDBFactory::CreateChooser(QWidget* Owner, const std::string& Role, TSettings& Settings) {
    return std::make_unique<TChooseDB>(Owner, Role, Settings, Errors, Volumes);
}

} // namespace Orvinder
