// The help window's panel over the built help file: the contents, the index and the
// full-text search, and the layout that the window keeps.
#include "HelpTestSupport.h"
#include "HelpWindow.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpEvent>
#include <QHelpIndexWidget>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolTip>

using namespace Orvinder;
using namespace Orvinder::Testing;

namespace {

constexpr int ContentsTab = 0;
constexpr int IndexTab = 1;
constexpr int SearchTab = 2;

struct TTopic {
    QString Title;
    QModelIndex Item;
};

// Every topic of the contents, depth first, as the panel lists them.
void CollectTopics(const QAbstractItemModel& Model, const QModelIndex& Parent,
                   QList<TTopic>& Topics) {
    for (int Row = 0; Row < Model.rowCount(Parent); ++Row) {
        const QModelIndex Item = Model.index(Row, 0, Parent);
        Topics.push_back({Item.data().toString(), Item});
        CollectTopics(Model, Item, Topics);
    }
}

// The help window with its first page, once the engine has read the contents and the
// index in the background; none when it has not in time.
THelpWindow* OpenedWindow(THelpUnderTest& Under) {
    Under.Help().ShowDefaultTopic();
    THelpWindow* Window = Under.Help().Window();
    if (Window == nullptr) {
        return nullptr;
    }
    const QHelpEngine& Engine = Window->Engine();
    const bool Read = QTest::qWaitFor([&] {
        return Engine.contentModel()->rowCount() > 0 &&
               !Engine.contentModel()->isCreatingContents() &&
               Engine.indexModel()->rowCount() > 0 && !Engine.indexModel()->isCreatingIndex();
    });
    return Read ? Window : nullptr;
}

// Whether the page in Window has an anchor named Name.
bool HasAnchor(const THelpWindow& Window, const QString& Name) {
    const QTextDocument& Page = *Window.Browser().document();
    for (QTextBlock Block = Page.begin(); Block.isValid(); Block = Block.next()) {
        if (Block.charFormat().anchorNames().contains(Name)) {
            return true;
        }
        for (auto Part = Block.begin(); !Part.atEnd(); ++Part) {
            if (Part.fragment().charFormat().anchorNames().contains(Name)) {
                return true;
            }
        }
    }
    return false;
}

QLineEdit& SearchField(const THelpWindow& Window) {
    auto* Field = Window.SearchQuery().findChild<QLineEdit*>();
    Q_ASSERT(Field != nullptr);
    return *Field;
}

// The pages that the last search found, by file name.
QStringList FoundPages(const THelpWindow& Window) {
    const QHelpSearchEngine& Search = *Window.Engine().searchEngine();
    QStringList Pages;
    for (const QHelpSearchResult& Result : Search.searchResults(0, Search.searchResultCount())) {
        Pages.push_back(Result.url().fileName());
    }
    Pages.sort();
    return Pages;
}

// Types Text into the search field and presses Enter, as a reader does; whether the
// results came in time.
bool SearchFor(THelpWindow& Window, const QString& Text) {
    QSignalSpy Finished(Window.Engine().searchEngine(), &QHelpSearchEngine::searchingFinished);
    QLineEdit& Field = SearchField(Window);
    Field.clear();
    QTest::keyClicks(&Field, Text);
    QTest::keyClick(&Field, Qt::Key_Return);
    return QTest::qWaitFor([&] { return Finished.count() == 1; }, 20000);
}

} // namespace

class THelpPanelTests final : public QObject {
    Q_OBJECT
private slots:
    void init() { QStandardPaths::setTestModeEnabled(true); }

    void PanelBesideThePage();
    void EveryPageOfTheContentsOpens();
    void PageInViewIsSelectedInTheContents();
    void IndexFindsAKeywordAsItIsTyped_data();
    void IndexFindsAKeywordAsItIsTyped();
    void EveryKeywordLeadsToItsPlace();
    void FirstSearchBuildsTheIndex();
    void SearchAfterAnotherHelpFileWasRegistered();
    void AHyphenatedWordIsFoundWithoutItsHyphens_data();
    void AHyphenatedWordIsFoundWithoutItsHyphens();
    void AnIndexEntryCutOffShowsWholeAsItsTooltip();
    void PanelKeepsItsWidth();
};

void THelpPanelTests::PanelBesideThePage() {
    THelpUnderTest Under;
    THelpWindow* Opened = OpenedWindow(Under);
    QVERIFY(Opened != nullptr);
    THelpWindow& Window = *Opened;
    QTabWidget& Panel = Window.Panel();
    QCOMPARE(Panel.count(), 3);
    QCOMPARE(Panel.tabText(ContentsTab), QStringLiteral("Contents"));
    QCOMPARE(Panel.tabText(IndexTab), QStringLiteral("Index"));
    QCOMPARE(Panel.tabText(SearchTab), QStringLiteral("Search"));
    QCOMPARE(Panel.currentIndex(), ContentsTab);
    QCOMPARE(Window.Splitter().count(), 2);
    QCOMPARE(Window.Splitter().widget(0), &Panel);
    QCOMPARE(Window.Splitter().widget(1), &Window.Browser());
    QVERIFY(Window.Contents().isVisible());
    QVERIFY(Window.BackButton().isVisible());
    QVERIFY(Window.ForwardButton().isVisible());
    Under.Help().CloseAll();
}

// Each topic of the contents, clicked, shows its page with its title, and stays
// selected; Back then goes through them again.
void THelpPanelTests::EveryPageOfTheContentsOpens() {
    THelpUnderTest Under;
    THelpWindow* Opened = OpenedWindow(Under);
    QVERIFY(Opened != nullptr);
    THelpWindow& Window = *Opened;
    QHelpContentWidget& Contents = Window.Contents();
    QList<TTopic> Topics;
    CollectTopics(*Contents.model(), {}, Topics);
    QStringList Titles;
    for (const TTopic& Topic : Topics) {
        Titles.push_back(Topic.Title);
    }
    QCOMPARE(Titles,
             (QStringList{"Orvinder Help", "The main window", "Differences", "Choosing a database",
                          "Questions", "Warnings", "Errors", "Review Changes",
                          "Previous Versions"}));

    QStringList Pages;
    for (const TTopic& Topic : Topics) {
        Contents.scrollTo(Topic.Item);
        const QRect Place = Contents.visualRect(Topic.Item);
        QVERIFY2(Place.isValid(), qPrintable(Topic.Title));
        QTest::mouseClick(Contents.viewport(), Qt::LeftButton, {}, Place.center());
        QCOMPARE(Window.Browser().documentTitle(), Topic.Title);
        QVERIFY2(Under.PageText().contains(Topic.Title), qPrintable(Topic.Title));
        QCOMPARE(SelectedInContents(Window), Topic.Title);
        Pages.push_back(Under.PageName());
    }
    QCOMPARE(Pages, (QStringList{"index.html", "main-window.html", "differences.html",
                                 "choosing-a-database.html", "questions.html", "warnings.html",
                                 "errors.html", "review.html", "history.html"}));
    // The first page was in view already: one click on it is no step in the history.
    QTest::mouseClick(&Window.BackButton(), Qt::LeftButton);
    QCOMPARE(Under.PageName(), QStringLiteral("review.html"));
    QCOMPARE(SelectedInContents(Window), QStringLiteral("Review Changes"));
    Under.Help().CloseAll();
}

// Whichever way a page comes into view, the contents select it.
void THelpPanelTests::PageInViewIsSelectedInTheContents() {
    THelpUnderTest Under;
    THelpWindow* Opened = OpenedWindow(Under);
    QVERIFY(Opened != nullptr);
    THelpWindow& Window = *Opened;
    QCOMPARE(SelectedInContents(Window), QStringLiteral("Orvinder Help"));
    Window.Panel().setCurrentIndex(SearchTab);
    Under.Help().ShowContext(HelpContexts::Questions);
    QCOMPARE(Window.Panel().currentIndex(), ContentsTab);
    QCOMPARE(SelectedInContents(Window), QStringLiteral("Questions"));
    // A link on the page.
    Window.Browser().setSource(Window.Topic().resolved(QUrl("review.html")));
    QCOMPARE(SelectedInContents(Window), QStringLiteral("Review Changes"));
    QTest::mouseClick(&Window.BackButton(), Qt::LeftButton);
    QCOMPARE(SelectedInContents(Window), QStringLiteral("Questions"));
    // A place on a page is that page's topic.
    Window.Browser().setSource(Window.Topic().resolved(QUrl("warnings.html#too-many")));
    QCOMPARE(SelectedInContents(Window), QStringLiteral("Warnings"));
    Under.Help().CloseAll();
}

void THelpPanelTests::IndexFindsAKeywordAsItIsTyped_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<int>("Down");
    QTest::addColumn<QString>("Keyword");
    QTest::addColumn<QString>("Page");
    QTest::addColumn<QString>("Place");
    QTest::newRow("question") << "Abandon changes?" << 0 << "Abandon changes?"
                              << "questions.html"
                              << "abandon-changes";
    QTest::newRow("warning") << "Too many Reports" << 0 << "Too many Reports"
                             << "warnings.html"
                             << "too-many";
    QTest::newRow("first of several") << "Review" << 0 << "Review Changes"
                                      << "review.html"
                                      << "";
    QTest::newRow("Down to the next") << "too many" << 1 << "Too many Tables"
                                      << "warnings.html"
                                      << "too-many";
    QTest::newRow("part of a keyword") << "back-up" << 0 << "Back-up (control.gbk)"
                                       << "index.html"
                                       << "";
}

// The keyword is found as it is typed, the list shows only keywords that hold what is
// typed, and Enter opens the keyword's place.
void THelpPanelTests::IndexFindsAKeywordAsItIsTyped() {
    QFETCH(QString, Typed);
    QFETCH(int, Down);
    QFETCH(QString, Keyword);
    QFETCH(QString, Page);
    QFETCH(QString, Place);
    THelpUnderTest Under;
    THelpWindow* Opened = OpenedWindow(Under);
    QVERIFY(Opened != nullptr);
    THelpWindow& Window = *Opened;
    Window.Panel().setCurrentIndex(IndexTab);
    QLineEdit& Field = Window.IndexField();
    QVERIFY(Field.isVisible());
    const int Everything = Window.Index().model()->rowCount();

    QTest::keyClicks(&Field, Typed);
    const QAbstractItemModel& Listed = *Window.Index().model();
    QVERIFY(Listed.rowCount() > 0);
    QVERIFY(Listed.rowCount() < Everything);
    for (int Row = 0; Row < Listed.rowCount(); ++Row) {
        const QString Shown = Listed.index(Row, 0).data().toString();
        QVERIFY2(Shown.contains(Typed, Qt::CaseInsensitive), qPrintable(Shown));
    }
    for (int Press = 0; Press < Down; ++Press) {
        QTest::keyClick(&Field, Qt::Key_Down);
    }
    QCOMPARE(Window.Index().currentIndex().data().toString(), Keyword);

    QTest::keyClick(&Field, Qt::Key_Return);
    QCOMPARE(Under.PageName(), Page);
    QCOMPARE(Window.Topic().fragment(), Place);
    if (!Place.isEmpty()) {
        QVERIFY(HasAnchor(Window, Place));
    }
    // Emptied, the field lists every keyword again.
    Field.clear();
    QCOMPARE(Window.Index().model()->rowCount(), Everything);
    Under.Help().CloseAll();
}

// Every keyword of the index opens a page of the help file, at an anchor of that page
// when it names one.
void THelpPanelTests::EveryKeywordLeadsToItsPlace() {
    THelpUnderTest Under;
    THelpWindow* Opened = OpenedWindow(Under);
    QVERIFY(Opened != nullptr);
    THelpWindow& Window = *Opened;
    QHelpIndexWidget& Index = Window.Index();
    const QAbstractItemModel& Keywords = *Index.model();
    QVERIFY(Keywords.rowCount() >= 30);
    for (int Row = 0; Row < Keywords.rowCount(); ++Row) {
        const QString Keyword = Keywords.index(Row, 0).data().toString();
        Under.Help().ShowDefaultTopic();
        Index.setCurrentIndex(Keywords.index(Row, 0));
        Index.activateCurrentItem();
        QVERIFY2(Under.PageName() != QStringLiteral("index.html") ||
                     Window.Topic().fragment().isEmpty(),
                 qPrintable(Keyword));
        QVERIFY2(!Under.PageText().trimmed().isEmpty(), qPrintable(Keyword));
        const QString Place = Window.Topic().fragment();
        QVERIFY2(Place.isEmpty() || HasAnchor(Window, Place),
                 qPrintable(Keyword + QStringLiteral(": no anchor ") + Place));
    }
    Under.Help().CloseAll();
}

// The first search builds the index beside the collection and says so meanwhile;
// the search then lists every page with the word, each with its title, and a result
// opens its page. A second search uses the index built.
void THelpPanelTests::FirstSearchBuildsTheIndex() {
    THelpUnderTest Under;
    THelpWindow* Opened = OpenedWindow(Under);
    QVERIFY(Opened != nullptr);
    THelpWindow& Window = *Opened;
    Window.Panel().setCurrentIndex(SearchTab);
    QLabel& Status = Window.SearchStatus();
    QVERIFY(!Status.isVisible());
    QCOMPARE(Status.text(), QStringLiteral("Building the search index..."));

    QSignalSpy Finished(Window.Engine().searchEngine(), &QHelpSearchEngine::searchingFinished);
    QSignalSpy Built(Window.Engine().searchEngine(), &QHelpSearchEngine::indexingFinished);
    QTest::keyClicks(&SearchField(Window), QStringLiteral("back-up"));
    QTest::keyClick(&SearchField(Window), Qt::Key_Return);
    QVERIFY(Status.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(Finished.count(), 1, 20000);
    QVERIFY(!Status.isVisible());
    QCOMPARE(Built.count(), 1);
    QCOMPARE(FoundPages(Window),
             (QStringList{"errors.html", "history.html", "index.html", "questions.html",
                          "warnings.html"}));
    QVERIFY(QFileInfo(QDir(Under.Folder().path()).filePath(".help/fts")).isFile());

    // The results show the titles of the pages, as links that open them.
    auto* Results = Window.SearchResults().findChild<QTextBrowser*>();
    QVERIFY(Results != nullptr);
    QTRY_VERIFY(Results->toPlainText().contains(QStringLiteral("Orvinder Help")));
    QVERIFY(Results->toPlainText().contains(QStringLiteral("Warnings")));
    Under.Help().ShowContext(HelpContexts::Review);
    const QUrl SaveTopic = Window.Topic().resolved(QUrl("index.html"));
    emit Results->anchorClicked(SaveTopic);
    QCOMPARE(Under.PageName(), QStringLiteral("index.html"));

    QVERIFY(SearchFor(Window, QStringLiteral("control.gbk")));
    QCOMPARE(Built.count(), 1);
    QVERIFY(!Status.isVisible());
    QCOMPARE(FoundPages(Window),
             (QStringList{"errors.html", "history.html", "index.html", "main-window.html",
                          "questions.html", "warnings.html"}));
    Under.Help().CloseAll();
}

// When a help file of another copy of the program takes the place of the one indexed,
// the next search reads its pages.
void THelpPanelTests::SearchAfterAnotherHelpFileWasRegistered() {
    QTemporaryDir Prefix;
    const QString Beside = Prefix.filePath("bin/orvinder.qch");
    const QString Installed = Prefix.filePath("share/orvinder/orvinder.qch");
    QVERIFY(QDir().mkpath(Prefix.filePath("bin")));
    QVERIFY(QDir().mkpath(Prefix.filePath("share/orvinder")));
    QVERIFY(QFile::copy(BuiltHelpFile(), Installed));
    THelpUnderTest Under(QStringList{Beside, Installed});
    THelpWindow* Opened = OpenedWindow(Under);
    QVERIFY(Opened != nullptr);
    THelpWindow& Window = *Opened;
    QVERIFY(SearchFor(Window, QStringLiteral("elsewhere")));
    QCOMPARE(FoundPages(Window), QStringList());

    QVERIFY(QFile::copy(OlderHelpFile(), Beside));
    Under.Help().ShowDefaultTopic();
    QCOMPARE(Under.PageName(), QStringLiteral("older.html"));
    QSignalSpy Built(Window.Engine().searchEngine(), &QHelpSearchEngine::indexingFinished);
    QVERIFY(SearchFor(Window, QStringLiteral("elsewhere")));
    QCOMPARE(Built.count(), 1);
    QCOMPARE(FoundPages(Window), QStringList{"older.html"});
    Under.Help().CloseAll();
}

void THelpPanelTests::AHyphenatedWordIsFoundWithoutItsHyphens_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("AsThePagesWriteIt");
    QTest::newRow("backup") << "backup"
                            << "back-up";
    QTest::newRow("in capitals") << "Backup"
                                 << "back-up";
    QTest::newRow("readonly") << "readonly"
                              << "read-only";
    QTest::newRow("recordtype") << "recordtype"
                                << "record-type";
    QTest::newRow("beside another word") << "backup definition"
                                         << "back-up definition";
    QTest::newRow("with an operator") << "backup OR readonly"
                                      << "back-up OR read-only";
}

// A word that the pages write with hyphens finds, typed without them, every page that
// the hyphenated word finds.
void THelpPanelTests::AHyphenatedWordIsFoundWithoutItsHyphens() {
    QFETCH(QString, Typed);
    QFETCH(QString, AsThePagesWriteIt);
    THelpUnderTest Under;
    THelpWindow* Opened = OpenedWindow(Under);
    QVERIFY(Opened != nullptr);
    THelpWindow& Window = *Opened;
    Window.Panel().setCurrentIndex(SearchTab);
    QVERIFY(SearchFor(Window, AsThePagesWriteIt));
    const QStringList Found = FoundPages(Window);
    QVERIFY(!Found.isEmpty());
    QVERIFY(SearchFor(Window, Typed));
    const QStringList Typing = FoundPages(Window);
    for (const QString& Page : Found) {
        QVERIFY2(Typing.contains(Page), qPrintable(Page));
    }
    Under.Help().CloseAll();
}

// The panel is narrower than the longest keywords: each that it cuts off tells its
// whole text as its tooltip, and one that fits tells none.
void THelpPanelTests::AnIndexEntryCutOffShowsWholeAsItsTooltip() {
    THelpUnderTest Under;
    THelpWindow* Opened = OpenedWindow(Under);
    QVERIFY(Opened != nullptr);
    THelpWindow& Window = *Opened;
    Window.Panel().setCurrentIndex(IndexTab);
    const int Total = Window.Splitter().sizes().at(0) + Window.Splitter().sizes().at(1);
    Window.Splitter().setSizes({Window.Panel().minimumSizeHint().width() + 10, Total});
    QHelpIndexWidget& Index = Window.Index();
    const auto TipOf = [&](const QString& Keyword) {
        const QModelIndexList Rows = Index.model()->match(
            Index.model()->index(0, 0), Qt::DisplayRole, Keyword, 1, Qt::MatchExactly);
        if (Rows.isEmpty()) {
            return QStringLiteral("no keyword ") + Keyword;
        }
        Index.scrollTo(Rows.front());
        const QPoint At = Index.visualRect(Rows.front()).center();
        QHelpEvent Event(QEvent::ToolTip, At, Index.viewport()->mapToGlobal(At));
        QApplication::sendEvent(Index.viewport(), &Event);
        const QString Tip = QToolTip::text();
        QToolTip::hideText();
        return Tip;
    };
    const QString Long =
        QStringLiteral("Internal failure - copied item is not listed under its owner");
    QVERIFY(QFontMetrics(Index.font()).horizontalAdvance(Long) > Index.viewport()->width());
    // The one that fits first: a tooltip goes only after a while.
    QCOMPARE(TipOf(QStringLiteral("Plans")), QString());
    QCOMPARE(TipOf(Long), Long);
    Under.Help().CloseAll();
}

// The page takes what the window gains or loses; the panel can be narrowed; the next
// window opens with the size and the panel's width that the last one closed with.
void THelpPanelTests::PanelKeepsItsWidth() {
    QTemporaryDir Folder;
    const QString Collection = Folder.filePath("help.qhc");
    QSize Closed;
    int Narrowed = 0;
    {
        THelpUnderTest Under(BuiltHelpFile(), Collection);
        THelpWindow* Opened = OpenedWindow(Under);
        QVERIFY(Opened != nullptr);
        THelpWindow& Window = *Opened;
        QSplitter& Splitter = Window.Splitter();
        const int Panel = Splitter.sizes().at(0);
        QVERIFY(Panel > 0);
        const int Page = Splitter.sizes().at(1);
        QVERIFY(Page > Panel);
        Window.resize(Window.width() + 150, Window.height() + 40);
        QTRY_COMPARE(Splitter.sizes().at(1), Page + 150);
        QCOMPARE(Splitter.sizes().at(0), Panel);

        const int Total = Splitter.sizes().at(0) + Splitter.sizes().at(1);
        Narrowed = Window.Panel().minimumSizeHint().width() + 10;
        QVERIFY(Narrowed < Panel);
        Splitter.setSizes({Narrowed, Total - Narrowed});
        QCOMPARE(Splitter.sizes().at(0), Narrowed);
        Closed = Window.size();
        Under.Help().CloseAll();
    }
    THelpUnderTest Under(BuiltHelpFile(), Collection);
    THelpWindow* Opened = OpenedWindow(Under);
    QVERIFY(Opened != nullptr);
    THelpWindow& Window = *Opened;
    QCOMPARE(Window.size(), Closed);
    QTRY_COMPARE(Window.Splitter().sizes().at(0), Narrowed);
    Under.Help().CloseAll();
}

QTEST_MAIN(THelpPanelTests)
#include "HelpPanelTests.moc"
