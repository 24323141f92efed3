// TChooseDB: the modal dialog in which the user picks a database for one role.
#pragma once

#include "ErrorReport.h"
#include "Settings.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;

namespace Orvinder {

inline constexpr const char* SourceRole = "source";
inline constexpr const char* DestinationRole = "destination";

// What the window needs of a chooser: shown modally, true for OK; after OK,
// FileName is the full path of an existing definition file.
class TDatabaseChooser {
public:
    virtual ~TDatabaseChooser() = default;
    virtual bool ShowModal() = 0;
    virtual std::string FileName() const = 0;
};

// Makes one chooser for one choice; tests put scripted choosers in its place.
class TChooserFactory {
public:
    virtual ~TChooserFactory() = default;
    virtual std::unique_ptr<TDatabaseChooser> CreateChooser(QWidget* Owner, const std::string& Role,
                                                            TSettings& Settings) = 0;
};

// The volumes the drive selector offers, each by its root folder.
class TVolumes {
public:
    virtual ~TVolumes() = default;
    virtual std::vector<QString> Roots() const = 0;
};

// The volumes of this system: on Windows every drive, ready or not; on POSIX the
// mounted, ready volumes, the root folder always among them.
class TMountedVolumes final : public TVolumes {
public:
    std::vector<QString> Roots() const override;
};

// The root among Roots that holds Folder (the longest one), or the root of the
// file system when none does.
QString VolumeRootOf(const std::vector<QString>& Roots, const QString& Folder);

// A folder as the folder list reports it: absolute, cleaned, with native
// separators and no trailing separator except at a volume root.
QString NormalFolder(const QString& Folder);

// Name inside Folder, with exactly one separator between them.
QString JoinPath(const QString& Folder, const QString& Name);

// Everything up to and including the last separator of Folder (a volume root
// stays itself): what the chooser stores as a role's start folder.
QString PathPart(const QString& Folder);

// "Quorvale" in the user's home folder ("C:\Quorvale" on Windows).
QString DefaultStartFolder();

// The dialog. Creation centres it over its owner and opens the role's start
// folder; the moment the folder shown holds a regular file "control.ged", it
// stores that folder's parent as the role's start folder and closes with OK.
// It has no OK button. It neither reads nor checks the definition file.
class TChooseDB final : public QDialog, public TDatabaseChooser {
    Q_OBJECT
public:
    TChooseDB(QWidget* Owner, std::string Role, TSettings& Settings, TErrorReport& Errors,
              const TVolumes& Volumes);

    bool ShowModal() override;
    std::string FileName() const override { return DefinitionFile; }

    // The folder shown.
    const QString& Directory() const { return Folder; }

private:
    void FormCreate();
    void FolderOutlineChange();
    void DriveComboChange();
    void CancelButClick();

    // The folder list told to show a folder: no change when it already shows
    // Requested written the same way; a folder that cannot be opened throws
    // TInputOutputError and leaves the list as it was.
    void ShowFolder(const QString& Requested);
    void OpenEntry(int Row);
    void FillFolderOutline();
    void SelectVolumeOfFolder();
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    QListWidget* FolderOutline;
    QComboBox* DriveCombo;
    QPushButton* CancelBut;

    TSettings& Settings;
    TErrorReport& Errors;
    std::vector<QString> VolumeRoots;
    QString Folder;
    std::string RoleName;
    std::string DefinitionFile;
    bool Shown = false;
};

// Makes TChooseDB dialogs.
class TChooseDBFactory final : public TChooserFactory {
public:
    TChooseDBFactory(TErrorReport& Errors, const TVolumes& Volumes)
        : Errors(Errors), Volumes(Volumes) {}
    std::unique_ptr<TDatabaseChooser> CreateChooser(QWidget* Owner, const std::string& Role,
                                                    TSettings& Settings) override;

private:
    TErrorReport& Errors;
    const TVolumes& Volumes;
};

} // namespace Orvinder
