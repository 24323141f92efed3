// The built help file: a topic for every help context, and every message in its topic.
#include "HelpTestSupport.h"
#include "HelpWindow.h"
#include "copying/DatabaseArgument.h"
#include "definitions/GedErrors.h"
#include "dialogs/Messages.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <cerrno>

using namespace Orvinder;
using namespace Orvinder::Testing;

namespace {

// The length goes along with the pointer because a string view need not end in a null character.
// The bytes are decoded as UTF-8.
QString FromView(std::string_view Text) {
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// The fixed parts of a message text: what stands between its %s and %d parts.
QStringList FixedParts(std::string_view Format) {
    // Splitting at the placeholders turns a format such as "Unable to write to %s" into the parts
    // "Unable to write to " and "". The first is kept with its trailing blank, the second is
    // dropped. A format made of placeholders alone gives an empty list.
    QStringList Parts;
    for (const QString& Part :
         FromView(Format).split(QRegularExpression(QStringLiteral("%[sd]")))) {
        // A piece of blanks alone would be found on almost any page and prove nothing, so it is
        // left out.
        if (!Part.trimmed().isEmpty()) {
            Parts.push_back(Part);
        }
    }
    return Parts;
}

} // namespace

class THelpFileTests final : public QObject {
    Q_OBJECT
private slots:
    void ContextShowsItsTopic_data();
    void ContextShowsItsTopic();
    void DefaultTopic();
    void MainWindowTopicExplainsUndoRedoAndReview();
    void TopicsExplainTheMenuTheDialogAndManyInOnePress_data();
    void TopicsExplainTheMenuTheDialogAndManyInOnePress();
    void UnknownContextShowsDefaultTopic();
    void StyleSheetComesFromTheHelpFile();
    void EveryMessageInTheTopicOfItsContext_data();
    void EveryMessageInTheTopicOfItsContext();
    void InputOutputErrorsExplained();
};

void THelpFileTests::ContextShowsItsTopic_data() {
    QTest::addColumn<int>("Context");
    QTest::addColumn<QString>("Page");
    QTest::addColumn<QString>("Title");
    QTest::addColumn<QString>("Heading");
    QTest::newRow("main window") << HelpContexts::MainWindow << "main-window.html"
                                 << "The main window"
                                 << "Copy >>";
    QTest::newRow("chooser") << HelpContexts::Chooser << "choosing-a-database.html"
                             << "Choosing a database"
                             << "Where it opens";
    QTest::newRow("questions") << HelpContexts::Questions << "questions.html"
                               << "Questions"
                               << "Abandon changes?";
    QTest::newRow("warnings") << HelpContexts::Warnings << "warnings.html"
                              << "Warnings"
                              << "Unable to make back-up file";
    QTest::newRow("errors") << HelpContexts::Errors << "errors.html"
                            << "Errors"
                            << "Errors reported by the system";
    QTest::newRow("review") << HelpContexts::Review << "review.html"
                            << "Review Changes"
                            << "Definition file";
    QTest::newRow("differences") << HelpContexts::Differences << "differences.html"
                                 << "Differences"
                                 << "The caption and the status";
}

void THelpFileTests::ContextShowsItsTopic() {
    QFETCH(int, Context);
    QFETCH(QString, Page);
    QFETCH(QString, Title);
    QFETCH(QString, Heading);
    THelpUnderTest Under;
    Under.Help().ShowContext(Context);
    // A request that finds no help leaves its message here. This check comes first because
    // QCOMPARE and QVERIFY return from the test on failure, which keeps the lines below from using
    // a null window.
    QCOMPARE(Under.Warnings(), QStringList());
    QVERIFY(Under.Help().Window() != nullptr);
    QCOMPARE(Under.PageName(), Page);
    QCOMPARE(Under.Help().Window()->Browser().documentTitle(), Title);
    // On failure the first 200 characters of the page are printed, enough to tell which page was
    // shown instead.
    QVERIFY2(Under.PageText().contains(Heading), qPrintable(Under.PageText().left(200)));
    // The caption is built from the document title, so the row "Warnings" expects "Warnings -
    // Orvinder Help".
    QCOMPARE(Under.Help().Window()->windowTitle(), Title + " - Orvinder Help");
}

void THelpFileTests::DefaultTopic() {
    THelpUnderTest Under;
    Under.Help().ShowDefaultTopic();
    QCOMPARE(Under.Warnings(), QStringList());
    QCOMPARE(Under.PageName(), QStringLiteral("index.html"));
    QCOMPARE(Under.Help().Window()->windowTitle(), QStringLiteral("Orvinder Help"));
    // The first page walks through a session, names every file a save touches, and
    // names the licence.
    for (const char* Section :
         {"A session, step by step", "What can be copied", "Groups, records and Include",
          "Pictures, plan pictures and chart scripts", "Replace",
          "Reports, tables and the limit of 20", "Saving, the back-up and the data files",
          "control.gbk", ".ind", ".dat", ".spc", "Licence",
          "GNU General Public License, version 3 or any later version (GPL-3.0-or-later)"}) {
        QVERIFY2(Under.PageText().contains(QLatin1String(Section)), Section);
    }
}

void THelpFileTests::MainWindowTopicExplainsUndoRedoAndReview() {
    THelpUnderTest Under;
    Under.Help().ShowContext(HelpContexts::MainWindow);
    for (const char* Part :
         {"Undo and Redo", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y", "Review...", "Review Changes"}) {
        QVERIFY2(Under.PageText().contains(QLatin1String(Part)), Part);
    }
}

// The main window's topic tells of many selected entries, the source tree's menu and
// the press's progress; the dialog's topic of its keys and buttons, in their words.
void THelpFileTests::TopicsExplainTheMenuTheDialogAndManyInOnePress_data() {
    QTest::addColumn<int>("Context");
    QTest::addColumn<QStringList>("Parts");
    QTest::newRow("main window") << HelpContexts::MainWindow
                                 << QStringList{"Ctrl+A",
                                                "Differences...",
                                                "Ctrl+D",
                                                "Select All New",
                                                "Select All Differing",
                                                "Copy 3 of the 5 selected entries into the "
                                                "destination",
                                                "one Undo takes it all back",
                                                "half a second",
                                                "Entry 2 of 5"};
    QTest::newRow("differences") << HelpContexts::Differences
                                 << QStringList{"Differences - Records/PERSON",
                                                "@@ -0,0 +1,3 @@",
                                                "The entry has the same lines in both databases.",
                                                "The destination has no counterpart to compare it "
                                                "with.",
                                                "Copy >>",
                                                "Close",
                                                "F1"};
}

void THelpFileTests::TopicsExplainTheMenuTheDialogAndManyInOnePress() {
    QFETCH(int, Context);
    QFETCH(QStringList, Parts);
    THelpUnderTest Under;
    Under.Help().ShowContext(Context);
    for (const QString& Part : Parts) {
        QVERIFY2(Under.PageText().contains(Part), qPrintable(Part));
    }
}

void THelpFileTests::UnknownContextShowsDefaultTopic() {
    THelpUnderTest Under;
    // A context without a topic is not the same as missing help: the first page appears and no
    // message is given. Tests that look for a topic must therefore check the page name as well as
    // the warnings.
    Under.Help().ShowContext(55);
    QCOMPARE(Under.Warnings(), QStringList());
    QCOMPARE(Under.PageName(), QStringLiteral("index.html"));
}

// The pages link their style sheet; the window reads it from the help file too.
void THelpFileTests::StyleSheetComesFromTheHelpFile() {
    THelpUnderTest Under;
    Under.Help().ShowContext(HelpContexts::Errors);
    // The colour of the first block's text shows whether the style sheet was applied. A page whose
    // style sheet could not be read would still show the right words.
    const QTextBlock Heading = Under.Help().Window()->Browser().document()->firstBlock();
    QCOMPARE(Heading.text().trimmed(), QStringLiteral("Errors"));
    // The first fragment carries the character format. The block has one because the comparison
    // above has found text in it.
    const QTextFragment Text = Heading.begin().fragment();
    QCOMPARE(Text.charFormat().foreground().color(), QColor(QStringLiteral("#1f3b5a")));
}

void THelpFileTests::EveryMessageInTheTopicOfItsContext_data() {
    QTest::addColumn<int>("Context");
    QTest::addColumn<QStringList>("Parts");
    // Counts the rows added, so that a message table in which no entry has a context fails here
    // instead of leaving the test with nothing to check.
    int WithContext = 0;
    for (const TMessage& Message : Messages::All) {
        // Messages without a help context have no topic in which their text could be looked for.
        if (Message.HelpContext == HelpContexts::None) {
            continue;
        }
        ++WithContext;
        // The whole format serves as the row name, so a failure names the message concerned. The
        // byte array behind the pointer lives until the end of the statement, after newRow has
        // returned.
        QTest::newRow(FromView(Message.Format).toUtf8().constData())
            << Message.HelpContext << FixedParts(Message.Format);
    }
    QVERIFY(WithContext > 0);
}

void THelpFileTests::EveryMessageInTheTopicOfItsContext() {
    QFETCH(int, Context);
    QFETCH(QStringList, Parts);
    THelpUnderTest Under;
    Under.Help().ShowContext(Context);
    QCOMPARE(Under.Warnings(), QStringList());
    // An unmapped context ends at index.html without a warning. Without this check it would show
    // up only as a text that is not found, which hides the real cause.
    QVERIFY2(Under.PageName() != QStringLiteral("index.html"),
             "the context has no topic of its own");
    // With no parts the loop below would check nothing and the test would pass for that message.
    QVERIFY(!Parts.isEmpty());
    for (const QString& Part : Parts) {
        // Both arguments go into one call to arg, which fills the places in a single pass. A
        // percent sign with a digit inside the message part is thus not taken for a place of its
        // own.
        QVERIFY2(Under.PageText().contains(Part),
                 qPrintable(QStringLiteral("\"%1\" is not in %2").arg(Part, Under.PageName())));
    }
}

// Errors from files are not in the table of messages; the errors page shows their
// form and examples as the program writes them.
void THelpFileTests::InputOutputErrorsExplained() {
    THelpUnderTest Under;
    Under.Help().ShowContext(HelpContexts::Errors);
    const QString Page = Under.PageText();
    const struct {
        const char* Action;
        const char* Path;
        int Reason;
    } Examples[] = {
        {"Cannot open", "/home/ann/Quorvale/Parish/control.ged", ENOENT},
        {"Cannot open", "/home/ann/Quorvale/Parish/control.ged", EACCES},
        {"Cannot read", "/media/usb/Heritage/control.ged", EIO},
        {"Write", "/home/ann/Quorvale/Parish/PLACE.dat", ENOSPC},
    };
    for (const auto& Example : Examples) {
        const QString Text = QString::fromUtf8(
            TInputOutputError::FromErrno(Example.Action, Example.Path, Example.Reason).what());
        QVERIFY2(Page.contains(Text), qPrintable(Text));
    }
    const QString NoDatabase = QString::fromUtf8(
        TInputOutputError::WithReason("Cannot open", "/home/ann/Quorvale/Parish/control.gbk",
                                      std::string(NotADatabase))
            .what());
    QVERIFY2(Page.contains(NoDatabase), qPrintable(NoDatabase));
    QVERIFY(Page.contains(QStringLiteral("action file path: reason")));
    QString IndexErrorForm = QString::fromUtf8(TListIndexError(7, 3).what());
    IndexErrorForm.replace(QStringLiteral("7"), QStringLiteral("index"))
        .replace(QStringLiteral("3"), QStringLiteral("count"));
    QVERIFY2(Page.contains(IndexErrorForm), qPrintable(IndexErrorForm));
}

// This main function makes a QApplication, which the help window needs because it is a widget.
QTEST_MAIN(THelpFileTests)
#include "HelpFileTests.moc"
