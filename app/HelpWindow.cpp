// The help window: the contents, index and search of the help engine beside a text
// browser over its pages, with Back and Forward.
#include "HelpWindow.h"

#include "HelpSystem.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

namespace Orvinder {
namespace {

constexpr int InitialPanelWidth = 260;
constexpr int InitialPageWidth = 640;
constexpr int InitialHeight = 560;

// The caption of the window, and the title of the help's first page.
QString WindowCaption() {
    return THelpWindow::tr("Orvinder Help");
}

// The keys under which the help collection keeps the window's layout.
const QString WidthKey = QStringLiteral("OrvinderHelpWindowWidth");
const QString HeightKey = QStringLiteral("OrvinderHelpWindowHeight");
const QString SplitterKey = QStringLiteral("OrvinderHelpWindowSplitter");

// Reads the pages and their style sheet from the help file, not from the disk.
class THelpBrowser final : public QTextBrowser {
public:
    THelpBrowser(const QHelpEngineCore& Engine, QWidget* Parent)
        : QTextBrowser(Parent), Engine(Engine) {}

    QVariant loadResource(int Type, const QUrl& Name) override {
        if (Name.scheme() == QLatin1String("qthelp")) {
            return Engine.fileData(Name);
        }
        return QTextBrowser::loadResource(Type, Name);
    }

private:
    const QHelpEngineCore& Engine;
};

// Whether Word stands for itself in the query language of the full-text search: only
// letters, digits and "_", with a "*" at the end for the words that begin so.
bool IsBareWord(QStringView Word) {
    if (Word.endsWith(u'*')) {
        Word.chop(1);
    }
    if (Word.isEmpty()) {
        return false;
    }
    for (const QChar Character : Word) {
        if (Character.unicode() <= 127 && !Character.isLetterOrNumber() && Character != u'_') {
            return false;
        }
    }
    return true;
}

// The search reads SQLite's full-text query language, in which a hyphen or a dot
// outside quotes is an operator, and a query with one finds nothing. A reader who
// types back-up or control.gbk means the words, so such a word is searched as a
// phrase; one who types backup means the pages' back-up too, so a word that the
// pages write with hyphens (Hyphenated: their forms by the word without them) is
// searched in each form. Phrases in quotes and the operators AND, OR and NOT are
// kept.
QString FullTextQuery(const QString& Input, const QHash<QString, QStringList>& Hyphenated) {
    QStringList Parts;
    qsizetype At = 0;
    while (At < Input.size()) {
        if (Input[At].isSpace()) {
            ++At;
            continue;
        }
        if (Input[At] == u'"') {
            const qsizetype Close = Input.indexOf(u'"', At + 1);
            if (Close < 0) {
                Parts.push_back(Input.mid(At) + u'"');
                break;
            }
            Parts.push_back(Input.mid(At, Close + 1 - At));
            At = Close + 1;
            continue;
        }
        qsizetype Stop = At;
        while (Stop < Input.size() && !Input[Stop].isSpace() && Input[Stop] != u'"') {
            ++Stop;
        }
        const QString Word = Input.mid(At, Stop - At);
        const QStringList Forms = Hyphenated.value(Word.toLower());
        if (!IsBareWord(Word)) {
            Parts.push_back(u'"' + Word + u'"');
        } else if (Forms.isEmpty()) {
            Parts.push_back(Word);
        } else {
            Parts.push_back(QStringLiteral("(%1 OR \"%2\")").arg(Word, Forms.join("\" OR \"")));
        }
        At = Stop;
    }
    // A group in parentheses takes an AND of its own beside a word or phrase: the
    // query language reads a space there as no operator at all.
    const auto IsOperator = [](const QString& Part) {
        return Part == QLatin1String("AND") || Part == QLatin1String("OR") ||
               Part == QLatin1String("NOT");
    };
    QString Query;
    for (qsizetype Index = 0; Index < Parts.size(); ++Index) {
        if (Index > 0) {
            const QString& Before = Parts[Index - 1];
            const QString& Part = Parts[Index];
            const bool Group = Before.startsWith(u'(') || Part.startsWith(u'(');
            Query += Group && !IsOperator(Before) && !IsOperator(Part) ? QStringLiteral(" AND ")
                                                                       : QStringLiteral(" ");
        }
        Query += Parts[Index];
    }
    return Query;
}

// The words that the help pages write with hyphens ("back-up"), lower case, by the
// same words without the hyphens.
QHash<QString, QStringList> HyphenatedWords(QHelpEngine& Engine) {
    static const QRegularExpression Hyphenated(QStringLiteral(R"(\w+(?:-\w+)+)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QHash<QString, QStringList> Words;
    for (const QString& Namespace : Engine.registeredDocumentations()) {
        for (const QUrl& Page : Engine.files(Namespace, QString(), QStringLiteral("html"))) {
            const QString Text =
                QTextDocumentFragment::fromHtml(QString::fromUtf8(Engine.fileData(Page)))
                    .toPlainText();
            for (const QRegularExpressionMatch& Found : Hyphenated.globalMatch(Text)) {
                const QString Word = Found.captured().toLower();
                QStringList& Forms = Words[QString(Word).remove(u'-')];
                if (!Forms.contains(Word)) {
                    Forms.push_back(Word);
                }
            }
        }
    }
    return Words;
}

// Draws the index's keywords as the standard delegate does, and shows one that the
// panel cuts off whole as its tooltip.
class TWholeKeywordDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                   const QModelIndex& Index) override {
        if (Event->type() != QEvent::ToolTip || View == nullptr) {
            return QStyledItemDelegate::helpEvent(Event, View, Option, Index);
        }
        const int Room = Option.rect.intersected(View->viewport()->rect()).width();
        if (sizeHint(Option, Index).width() > Room) {
            QToolTip::showText(Event->globalPos(), Index.data().toString(), View);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
};

// A tab of the panel: its widgets one under the other, without margins of its own.
QVBoxLayout* TabLayout(QWidget& Tab) {
    auto* Layout = new QVBoxLayout(&Tab);
    Layout->setContentsMargins(0, 0, 0, 0);
    return Layout;
}

} // namespace

THelpWindow::THelpWindow(QHelpEngine& Engine)
    : HelpEngine(Engine), PageBrowser(new THelpBrowser(HelpEngine, this)),
      BackBut(new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"), this)),
      ForwardBut(
          new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"), this)),
      PanelSplitter(new QSplitter(Qt::Horizontal, this)), PanelTabs(new QTabWidget),
      ContentsView(HelpEngine.contentWidget()), IndexEdit(new QLineEdit),
      IndexView(HelpEngine.indexWidget()), QueryWidget(HelpEngine.searchEngine()->queryWidget()),
      ResultWidget(HelpEngine.searchEngine()->resultWidget()),
      IndexingLabel(new QLabel(tr("Building the search index..."))) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(WindowCaption());
    // F1 inside help has nothing further to explain.
    setProperty(HelpContextProperty, HelpContexts::None);

    PageBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    PageBrowser->setOpenExternalLinks(true);
    BackBut->setObjectName(QStringLiteral("BackBut"));
    ForwardBut->setObjectName(QStringLiteral("ForwardBut"));
    BackBut->setEnabled(false);
    ForwardBut->setEnabled(false);
    // The buttons take no focus, so that the keys always reach the page.
    BackBut->setFocusPolicy(Qt::NoFocus);
    ForwardBut->setFocusPolicy(Qt::NoFocus);

    PanelTabs->setObjectName(QStringLiteral("HelpPanel"));
    PanelTabs->addTab(CreateContentsTab(), tr("Contents"));
    PanelTabs->addTab(CreateIndexTab(), tr("Index"));
    PanelTabs->addTab(CreateSearchTab(), tr("Search"));

    PanelSplitter->setObjectName(QStringLiteral("HelpSplitter"));
    PanelSplitter->addWidget(PanelTabs);
    PanelSplitter->addWidget(PageBrowser);
    // A wider or narrower window changes the page; the panel keeps its width.
    PanelSplitter->setStretchFactor(0, 0);
    PanelSplitter->setStretchFactor(1, 1);
    PanelSplitter->setCollapsible(1, false);

    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(BackBut);
    Buttons->addWidget(ForwardBut);
    Buttons->addStretch();
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Buttons);
    Layout->addWidget(PanelSplitter);
    RestoreLayout();
    PageBrowser->setFocus();

    connect(BackBut, &QPushButton::clicked, PageBrowser, &QTextBrowser::backward);
    connect(ForwardBut, &QPushButton::clicked, PageBrowser, &QTextBrowser::forward);
    connect(PageBrowser, &QTextBrowser::backwardAvailable, BackBut, &QPushButton::setEnabled);
    connect(PageBrowser, &QTextBrowser::forwardAvailable, ForwardBut, &QPushButton::setEnabled);
    // The browser tells of the new page before its source() gives it.
    connect(PageBrowser, &QTextBrowser::sourceChanged, this, [this](const QUrl& Url) {
        const QString Title = PageBrowser->documentTitle();
        const QString Caption = WindowCaption();
        setWindowTitle(
            Title.isEmpty() || Title == Caption
                ? Caption
                : tr("%1 - %2", "the page's title, then the window's").arg(Title, Caption));
        SelectInContents(Url);
    });
}

THelpWindow::~THelpWindow() = default;

QWidget* THelpWindow::CreateContentsTab() {
    auto* Tab = new QWidget;
    ContentsView->setObjectName(QStringLiteral("HelpContents"));
    TabLayout(*Tab)->addWidget(ContentsView);
    // The engine reads the contents in the background, and again after each setup.
    connect(HelpEngine.contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        ContentsView->expandToDepth(0);
        SelectInContents(PageBrowser->source());
    });
    // One click opens a topic, as in the index; the widget itself asks for a double
    // click or Enter.
    connect(ContentsView, &QHelpContentWidget::linkActivated, this, &THelpWindow::ShowPage);
    connect(ContentsView, &QHelpContentWidget::clicked, this, [this](const QModelIndex& Item) {
        const QHelpContentItem* Topic = HelpEngine.contentModel()->contentItemAt(Item);
        if (Topic != nullptr && Topic->url().isValid()) {
            ShowPage(Topic->url());
        }
    });
    return Tab;
}

QWidget* THelpWindow::CreateIndexTab() {
    auto* Tab = new QWidget;
    IndexEdit->setObjectName(QStringLiteral("HelpIndexField"));
    IndexEdit->setPlaceholderText(tr("Look for a keyword"));
    IndexEdit->setClearButtonEnabled(true);
    IndexView->setObjectName(QStringLiteral("HelpIndex"));
    IndexView->setItemDelegate(new TWholeKeywordDelegate(IndexView));
    QVBoxLayout* Layout = TabLayout(*Tab);
    Layout->addWidget(IndexEdit);
    Layout->addWidget(IndexView);
    // Up, Down and the page keys in the field move through the list.
    IndexEdit->installEventFilter(this);

    connect(IndexEdit, &QLineEdit::textChanged, IndexView,
            [this](const QString& Text) { IndexView->filterIndices(Text); });
    connect(IndexEdit, &QLineEdit::returnPressed, IndexView,
            &QHelpIndexWidget::activateCurrentItem);
    // A new index shows every keyword; what the field holds still applies.
    connect(HelpEngine.indexModel(), &QHelpIndexModel::indexCreated, this, [this] {
        if (!IndexEdit->text().isEmpty()) {
            IndexView->filterIndices(IndexEdit->text());
        }
    });
    connect(IndexView, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& Document) { ShowPage(Document.url); });
    // Every keyword of this help file leads to one page; should one lead to more,
    // the first is shown.
    connect(IndexView, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& Documents) {
                if (!Documents.isEmpty()) {
                    ShowPage(Documents.first().url);
                }
            });
    return Tab;
}

QWidget* THelpWindow::CreateSearchTab() {
    auto* Tab = new QWidget;
    QueryWidget->setObjectName(QStringLiteral("HelpSearchQuery"));
    ResultWidget->setObjectName(QStringLiteral("HelpSearchResults"));
    IndexingLabel->setObjectName(QStringLiteral("HelpSearchStatus"));
    IndexingLabel->setWordWrap(true);
    IndexingLabel->hide();
    QVBoxLayout* Layout = TabLayout(*Tab);
    Layout->addWidget(QueryWidget);
    Layout->addWidget(IndexingLabel);
    Layout->addWidget(ResultWidget, 1);

    QHelpSearchEngine* SearchEngine = HelpEngine.searchEngine();
    // The engine would index whenever the collection is set up; the index is built
    // only when a search needs it.
    disconnect(&HelpEngine, &QHelpEngineCore::setupFinished, SearchEngine,
               &QHelpSearchEngine::scheduleIndexDocumentation);
    connect(QueryWidget, &QHelpSearchQueryWidget::search, this, &THelpWindow::Search);
    connect(SearchEngine, &QHelpSearchEngine::indexingFinished, this,
            &THelpWindow::IndexingFinished);
    connect(ResultWidget, &QHelpSearchResultWidget::requestShowLink, this, &THelpWindow::ShowPage);
    return Tab;
}

void THelpWindow::ShowTopic(const QUrl& Url) {
    PanelTabs->setCurrentIndex(PanelTabs->indexOf(ContentsView->parentWidget()));
    PageBrowser->setSource(Url);
    SelectInContents(PageBrowser->source());
    BringToFront();
}

QUrl THelpWindow::Topic() const {
    return PageBrowser->source();
}

// The panel asks for the page in view again when its item is clicked twice; that
// would only add the page to the history once more.
void THelpWindow::ShowPage(const QUrl& Url) {
    if (Url != PageBrowser->source()) {
        PageBrowser->setSource(Url);
    }
}

void THelpWindow::SelectInContents(const QUrl& Url) {
    const QModelIndex Item = ContentsView->indexOf(Url);
    if (!Item.isValid()) {
        ContentsView->clearSelection();
        return;
    }
    ContentsView->setCurrentIndex(Item);
    ContentsView->scrollTo(Item);
}

void THelpWindow::Search() {
    if (!Hyphenated) {
        Hyphenated = HyphenatedWords(HelpEngine);
    }
    const QString Input = FullTextQuery(QueryWidget->searchInput(), *Hyphenated);
    if (SearchIndexReady) {
        HelpEngine.searchEngine()->search(Input);
        return;
    }
    PendingSearch = Input;
    if (!Indexing) {
        Indexing = true;
        IndexingLabel->show();
        // Built anew, whole: another help file may have been registered under the
        // same namespace, which the engine's own update would take as indexed.
        HelpEngine.searchEngine()->reindexDocumentation();
    }
}

void THelpWindow::IndexingFinished() {
    Indexing = false;
    SearchIndexReady = true;
    IndexingLabel->hide();
    if (PendingSearch) {
        const QString Input = *PendingSearch;
        PendingSearch.reset();
        HelpEngine.searchEngine()->search(Input);
    }
}

bool THelpWindow::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == IndexEdit && Event->type() == QEvent::KeyPress) {
        switch (static_cast<const QKeyEvent*>(Event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QApplication::sendEvent(IndexView, Event);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void THelpWindow::keyPressEvent(QKeyEvent* Event) {
    // Keys rather than shortcuts: a shortcut would be heard in the window that is
    // active, and the help window is often active beside a modal box that F1 left open.
    if (Event->keyCombination() == QKeyCombination(Qt::Key_Escape) ||
        Event->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_W) ||
        Event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void THelpWindow::closeEvent(QCloseEvent* Event) {
    SaveLayout();
    QWidget::closeEvent(Event);
}

void THelpWindow::RestoreLayout() {
    const int Width = HelpEngine.customValue(WidthKey).toInt();
    const int Height = HelpEngine.customValue(HeightKey).toInt();
    if (Width > 0 && Height > 0) {
        resize(Width, Height);
    } else {
        resize(InitialPanelWidth + InitialPageWidth, InitialHeight);
    }
    if (!PanelSplitter->restoreState(HelpEngine.customValue(SplitterKey).toByteArray())) {
        PanelSplitter->setSizes({InitialPanelWidth, InitialPageWidth});
    }
}

void THelpWindow::SaveLayout() {
    // A maximised window keeps the size it will have again when restored.
    const QSize Size = isMaximized() || isFullScreen() ? normalGeometry().size() : size();
    HelpEngine.setCustomValue(WidthKey, Size.width());
    HelpEngine.setCustomValue(HeightKey, Size.height());
    HelpEngine.setCustomValue(SplitterKey, PanelSplitter->saveState());
}

void THelpWindow::BringToFront() {
    FollowModalWindow();
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void THelpWindow::FollowModalWindow() {
    // A modal window blocks every window but its own transient children; help asked
    // for from a modal box must stay readable while the box waits for its answer.
    const QWidget* Modal = QApplication::activeModalWidget();
    QWindow* Wanted = Modal != nullptr && Modal != this ? Modal->windowHandle() : nullptr;
    if (windowHandle() == nullptr) {
        create();
    }
    QWindow* Handle = windowHandle();
    if (Handle->transientParent() == Wanted) {
        return;
    }
    // The window manager learns of a transient parent when the window is mapped.
    const bool WasVisible = isVisible();
    if (WasVisible) {
        hide();
    }
    Handle->setTransientParent(Wanted);
    if (WasVisible) {
        show();
    }
}

} // namespace Orvinder
