// Help systems for tests.
#include "HelpTestSupport.h"

#include "HelpWindow.h"

#include <QDir>
#include <QHelpContentWidget>
#include <QItemSelectionModel>
#include <QTextBrowser>

namespace Orvinder::Testing {

QString BuiltHelpFile() {
    return QStringLiteral(ORVINDER_HELP_FILE);
}

QString ForeignHelpFile() {
    // The macro must expand to a string literal: the compiler joins it with the file name into one
    // literal.
    return QStringLiteral(ORVINDER_HELP_TEST_DATA "/foreign.qch");
}

QString OlderHelpFile() {
    return QStringLiteral(ORVINDER_HELP_TEST_DATA "/older.qch");
}

// The constructors pass on to the one that takes a list, so the help system is made in a single
// place.
THelpUnderTest::THelpUnderTest(const QString& HelpFile) : THelpUnderTest(HelpFile, QString()) {}

THelpUnderTest::THelpUnderTest(const QString& HelpFile, const QString& CollectionFile)
    : THelpUnderTest(QStringList{HelpFile}, CollectionFile) {}

THelpUnderTest::THelpUnderTest(const QStringList& HelpFiles, const QString& CollectionFile) {
    // An empty collection path selects one in the scratch folder, which is removed together with
    // this object.
    const QString Collection =
        CollectionFile.isEmpty() ? QDir(Scratch.path()).filePath("help.qhc") : CollectionFile;
    // The callback keeps a pointer to this object and writes to Shown. System is declared after
    // Shown and Scratch, so it is destroyed before both.
    System = std::make_unique<THookHelpSystem>(
        HelpFiles, Collection, [this](const QString& Caption, const QString& Text) {
            Shown.push_back(Caption + QStringLiteral(": ") + Text);
        });
}

QString THelpUnderTest::PageName() const {
    // There is no window until a topic has been shown, hence the check for null.
    const THelpWindow* Window = System->Window();
    return Window == nullptr ? QString() : Window->Topic().fileName();
}

QString THelpUnderTest::PageText() const {
    const THelpWindow* Window = System->Window();
    return Window == nullptr ? QString() : Window->Browser().toPlainText();
}

QString SelectedInContents(const THelpWindow& Window) {
    const QHelpContentWidget& Contents = Window.Contents();
    const QModelIndex Current = Contents.currentIndex();
    if (!Current.isValid() || !Contents.selectionModel()->isSelected(Current)) {
        return {};
    }
    return Current.data().toString();
}

} // namespace Orvinder::Testing
