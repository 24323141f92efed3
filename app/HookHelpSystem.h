// THookHelpSystem: help topics by context number, read from the program's help file.
#pragma once

#include "HelpSystem.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QHelpEngine;
class QMessageBox;

namespace Orvinder {

class THelpWindow;

// Shows the topics of a Qt compressed help file (".qch") in one help window: the
// default topic for the Help button, and the topic of a help context for F1. Topics
// are found by keyword ids in the help file, "default-topic" and "ctx-" followed by
// the context number; a context without a topic shows the default topic. The help
// file is the first of its candidate paths that is a readable help file, looked
// for again at every request; it is registered in a collection file of its own in
// the user's data folder, where the window's search index is kept too, since the
// program's own folder is not writable once installed. When no candidate is such a
// file, or the help file cannot be read, it shows "Orvinder Help is not installed on
// this PC." and nothing else.
// It does not route F1 (THelpKeyFilter does) and does not know which window asks.
// Destroy it before the application.
class THookHelpSystem final : public THelpSystem {
public:
    // Shows the message that help is missing; the program's box by default, something
    // else in tests so that no modal box waits for an answer.
    using TShowWarning = std::function<void(const QString& Caption, const QString& Text)>;

    // HelpFilePaths: where the help file may be, in the order they are tried.
    explicit THookHelpSystem(QStringList HelpFilePaths,
                             QString CollectionFilePath = DefaultCollection(),
                             TShowWarning ShowWarning = ShowHelpNotInstalled);
    ~THookHelpSystem() override;
    THookHelpSystem(const THookHelpSystem&) = delete;
    THookHelpSystem& operator=(const THookHelpSystem&) = delete;

    void ShowDefaultTopic() override;
    void ShowContext(int HelpContext) override;
    // Closes the help window; the next topic opens it again.
    void CloseAll() override;

    // The help window, or none before the first topic was shown.
    THelpWindow* Window() const { return HelpWindow.get(); }

    // The help file beside the executable at ExecutablePath: the same path with the
    // extension ".qch" in place of the executable's own extension, if any.
    static QString HelpFileFor(const QString& ExecutablePath);
    // Where the executable at ExecutablePath looks for its help file, in this order:
    // beside it (a build tree, a folder copied whole), then under the same name in
    // "../share/orvinder/" from its folder (an installed program).
    static QStringList HelpFilesFor(const QString& ExecutablePath);
    // "orvinder-help.qhc" in the user's application data folder.
    static QString DefaultCollection();
    static QString ContextTopicId(int HelpContext);
    static inline const QString DefaultTopicId = QStringLiteral("default-topic");

    // The box that says help is missing: captioned with the program's title, the
    // exclamation icon, OK only, and no help of its own for F1.
    static std::unique_ptr<QMessageBox> CreateHelpNotInstalledBox(const QString& Caption,
                                                                  const QString& Text);
    static void ShowHelpNotInstalled(const QString& Caption, const QString& Text);

private:
    void ShowTopic(const QString& TopicId);
    std::optional<QUrl> FindTopic(const QString& TopicId);
    bool OpenHelpFile();

    QStringList HelpFilePaths;
    QString CollectionFilePath;
    TShowWarning ShowWarning;
    std::unique_ptr<QHelpEngine> Engine;
    std::unique_ptr<THelpWindow> HelpWindow;
};

} // namespace Orvinder
