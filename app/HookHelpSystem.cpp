// Finding help topics through Qt Help, and the message when the help file is missing.
#include "HookHelpSystem.h"

#include "ErrorReport.h"
#include "ExecutablePaths.h"
#include "HelpWindow.h"
#include "dialogs/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>
#include <QMessageBox>
#include <QStandardPaths>

namespace Orvinder {

// Turns a topic id into the address of a page in the help file and shows that page in one window
// kept for later topics. Every request goes through ShowTopic, which asks FindTopic, which calls
// OpenHelpFile first; only when that returns true may the engine be used. Engine and window are
// made on first need and then kept, and the window holds a reference to the engine.
THookHelpSystem::THookHelpSystem(QStringList HelpFilePaths, QString CollectionFilePath,
                                 TShowWarning ShowWarning)
    : HelpFilePaths(std::move(HelpFilePaths)), CollectionFilePath(std::move(CollectionFilePath)),
      ShowWarning(std::move(ShowWarning)) {}

// The window reads through the engine, so it goes first.
THookHelpSystem::~THookHelpSystem() {
    HelpWindow.reset();
    Engine.reset();
}

void THookHelpSystem::ShowDefaultTopic() {
    ShowTopic(DefaultTopicId);
}

void THookHelpSystem::ShowContext(int HelpContext) {
    ShowTopic(ContextTopicId(HelpContext));
}

// Closing only hides the window, which is not set to delete itself, so HelpWindow stays valid and
// the next topic reuses it.
void THookHelpSystem::CloseAll() {
    if (HelpWindow != nullptr) {
        HelpWindow->close();
    }
}

QString THookHelpSystem::HelpFileFor(const QString& ExecutablePath) {
    return BesideExecutable(ExecutablePath, QStringLiteral(".qch"));
}

QStringList THookHelpSystem::HelpFilesFor(const QString& ExecutablePath) {
    return {HelpFileFor(ExecutablePath),
            InInstalledDataFolder(ExecutablePath, QStringLiteral(".qch"))};
}

QString THookHelpSystem::DefaultCollection() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("orvinder-help.qhc"));
}

// Context 12 gives "ctx-12", which must match a keyword id in the help file exactly.
QString THookHelpSystem::ContextTopicId(int HelpContext) {
    return QStringLiteral("ctx-%1").arg(HelpContext);
}

std::unique_ptr<QMessageBox> THookHelpSystem::CreateHelpNotInstalledBox(const QString& Caption,
                                                                        const QString& Text) {
    // Without a parent the box is centred on the screen.
    auto Box = std::make_unique<QMessageBox>(QMessageBox::Warning, Caption, Text, QMessageBox::Ok);
    // F1 in this box must not ask for help a second time.
    Box->setProperty(HelpContextProperty, HelpContexts::None);
    return Box;
}

void THookHelpSystem::ShowHelpNotInstalled(const QString& Caption, const QString& Text) {
    CreateHelpNotInstalledBox(Caption, Text)->exec();
}

void THookHelpSystem::ShowTopic(const QString& TopicId) {
    std::optional<QUrl> Topic = FindTopic(TopicId);
    // Asking for the default topic itself skips the second lookup, which would only repeat the
    // first.
    if (!Topic && TopicId != DefaultTopicId) {
        Topic = FindTopic(DefaultTopicId);
    }
    if (!Topic) {
        const std::string_view Text = Messages::HelpNotInstalled.Format;
        ShowWarning(QString::fromLatin1(ApplicationTitle),
                    QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
        return;
    }
    // A topic was found, so OpenHelpFile has succeeded and Engine is not null here.
    if (HelpWindow == nullptr) {
        HelpWindow = std::make_unique<THelpWindow>(*Engine);
    }
    HelpWindow->ShowTopic(*Topic);
}

std::optional<QUrl> THookHelpSystem::FindTopic(const QString& TopicId) {
    if (!OpenHelpFile()) {
        return std::nullopt;
    }
    const QList<QHelpLink> Links = Engine->documentsForIdentifier(TopicId);
    // A keyword may still lead to a page without data; that counts as not found. When several
    // pages share the id, the first is taken.
    if (Links.isEmpty() || Engine->fileData(Links.first().url).isEmpty()) {
        return std::nullopt;
    }
    return Links.first().url;
}

// Checked at every request: the help file may come or go while the program runs.
bool THookHelpSystem::OpenHelpFile() {
    QFileInfo HelpFile;
    QString Namespace;
    for (const QString& Candidate : HelpFilePaths) {
        const QFileInfo Info(Candidate);
        if (Info.isFile() && Info.isReadable()) {
            Namespace = QHelpEngineCore::namespaceName(Info.absoluteFilePath());
            if (!Namespace.isEmpty()) {
                HelpFile = Info;
                break;
            }
        }
    }
    if (Namespace.isEmpty()) {
        return false;
    }
    if (Engine == nullptr) {
        if (!QDir().mkpath(QFileInfo(CollectionFilePath).absolutePath())) {
            return false;
        }
        auto NewEngine = std::make_unique<QHelpEngine>(CollectionFilePath);
        NewEngine->setReadOnly(false);
        if (!NewEngine->setupData()) {
            return false;
        }
        Engine = std::move(NewEngine);
    }
    // Another copy of the program, elsewhere, may have registered its own help file
    // under the same namespace in this collection.
    const QString Registered = Engine->documentationFileName(Namespace);
    if (!Registered.isEmpty() && QFileInfo(Registered) == HelpFile) {
        return true;
    }
    if (!Registered.isEmpty()) {
        Engine->unregisterDocumentation(Namespace);
    }
    if (HelpWindow != nullptr) {
        HelpWindow->SearchIndexOutOfDate();
    }
    return Engine->registerDocumentation(HelpFile.absoluteFilePath());
}

} // namespace Orvinder
