// THelpWindow: the program's own window that shows the pages of the help file.
#pragma once

#include <QHash>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <optional>

class QHelpContentWidget;
class QHelpEngine;
class QHelpIndexWidget;
class QHelpSearchQueryWidget;
class QHelpSearchResultWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTextBrowser;

namespace Orvinder {

// One top-level window that shows help pages read through a help engine: a side
// panel with the contents, the index and a full-text search, and beside it the page
// with Back and Forward through the pages seen. The contents show the page in view
// selected. The panel and the page share a splitter; the window's size and the
// panel's width are kept in the help collection when the window closes, and the next
// window opens with them. The search index is built in the collection's folder at the
// first search, and again at the next search after SearchIndexOutOfDate; a word that
// the pages write with hyphens is found however it is typed ("backup", "back-up"). An
// index entry that the panel cuts off shows whole as its tooltip. Esc and the
// platform's Close key (Ctrl+W) in it close the window.
// It does not find topics, decide when help is shown, or report a missing help file:
// THookHelpSystem does that, and reuses one window for every topic. It takes the
// engine's own contents, index and search widgets, of which an engine has one each:
// make one window per engine. The engine must outlive the window.
class THelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QHelpEngine& Engine);
    ~THelpWindow() override;

    // Shows the page at Url with the Contents tab in front, and brings the window to
    // the front. While a modal window is open the help window is made its transient
    // child, so that the modal window does not block it.
    void ShowTopic(const QUrl& Url);
    // The help file was registered anew; the next search builds the index again.
    void SearchIndexOutOfDate() {
        SearchIndexReady = false;
        Hyphenated.reset();
    }

    QUrl Topic() const;
    QHelpEngine& Engine() const { return HelpEngine; }
    QTextBrowser& Browser() const { return *PageBrowser; }
    QPushButton& BackButton() const { return *BackBut; }
    QPushButton& ForwardButton() const { return *ForwardBut; }
    QSplitter& Splitter() const { return *PanelSplitter; }
    QTabWidget& Panel() const { return *PanelTabs; }
    QHelpContentWidget& Contents() const { return *ContentsView; }
    QLineEdit& IndexField() const { return *IndexEdit; }
    QHelpIndexWidget& Index() const { return *IndexView; }
    QHelpSearchQueryWidget& SearchQuery() const { return *QueryWidget; }
    QHelpSearchResultWidget& SearchResults() const { return *ResultWidget; }
    // "Building the search index...", shown while the index is built.
    QLabel& SearchStatus() const { return *IndexingLabel; }

protected:
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* CreateContentsTab();
    QWidget* CreateIndexTab();
    QWidget* CreateSearchTab();
    void ShowPage(const QUrl& Url);
    void SelectInContents(const QUrl& Url);
    void Search();
    void IndexingFinished();
    void RestoreLayout();
    void SaveLayout();
    void BringToFront();
    void FollowModalWindow();

    QHelpEngine& HelpEngine;
    QTextBrowser* PageBrowser;
    QPushButton* BackBut;
    QPushButton* ForwardBut;
    QSplitter* PanelSplitter;
    QTabWidget* PanelTabs;
    QHelpContentWidget* ContentsView;
    QLineEdit* IndexEdit;
    QHelpIndexWidget* IndexView;
    QHelpSearchQueryWidget* QueryWidget;
    QHelpSearchResultWidget* ResultWidget;
    QLabel* IndexingLabel;
    bool SearchIndexReady = false;
    bool Indexing = false;
    // The search asked for while the index is built, run when it is done.
    std::optional<QString> PendingSearch;
    // The pages' words written with hyphens, read at the first search.
    std::optional<QHash<QString, QStringList>> Hyphenated;
};

} // namespace Orvinder
