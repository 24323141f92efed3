// Help systems for tests: the built help file with a scratch collection, and a recorder.
#pragma once

#include "HelpSystem.h"
#include "HookHelpSystem.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace Orvinder {
class THelpWindow;
}

namespace Orvinder::Testing {

// The help file that the build made for the program.
QString BuiltHelpFile();
// A well-formed help file of another program, without Orvinder's topics.
QString ForeignHelpFile();
// A help file under Orvinder's namespace with other pages, as another copy of the
// program installed elsewhere would have.
QString OlderHelpFile();

// THookHelpSystem over a help file (or the paths where one may be), with its
// collection in a folder of its own that is removed afterwards. The message about
// missing help is recorded as "caption: text" instead of being shown in a modal box.
class THelpUnderTest {
public:
    explicit THelpUnderTest(const QString& HelpFile = BuiltHelpFile());
    THelpUnderTest(const QString& HelpFile, const QString& CollectionFile);
    explicit THelpUnderTest(const QStringList& HelpFiles, const QString& CollectionFile = {});

    THookHelpSystem& Help() { return *System; }
    const QStringList& Warnings() const { return Shown; }
    const QTemporaryDir& Folder() const { return Scratch; }

    // The name of the page the help window shows, "" without a window.
    QString PageName() const;
    // The text of that page as the window shows it.
    QString PageText() const;

private:
    QTemporaryDir Scratch;
    QStringList Shown;
    std::unique_ptr<THookHelpSystem> System;
};

// The title of the topic selected in the window's contents, "" when none is.
QString SelectedInContents(const THelpWindow& Window);

// Records what it is asked to show.
class TRecordedHelpRequests final : public THelpSystem {
public:
    void ShowDefaultTopic() override { Requests.push_back(QStringLiteral("default")); }
    void ShowContext(int HelpContext) override { Requests.push_back(QString::number(HelpContext)); }
    void CloseAll() override { Requests.push_back(QStringLiteral("close")); }

    QStringList Requests;
};

} // namespace Orvinder::Testing
