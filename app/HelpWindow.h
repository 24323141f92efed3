// THelpWindow: the program's own window that shows the pages of the help file.
#pragma once

#include <QUrl>
#include <QWidget>

class QHelpEngineCore;
class QPushButton;
class QTextBrowser;

namespace Orvinder {

// One top-level window that shows help pages read through a help engine, with Back
// and Forward through the pages seen. It does not find topics, decide when help is
// shown, or report a missing help file: THookHelpSystem does that, and reuses one
// window for every topic. The engine must outlive the window.
class THelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(const QHelpEngineCore& Engine);
    ~THelpWindow() override;

    // Shows the page at Url and brings the window to the front. While a modal window
    // is open the help window is made its transient child, so that the modal window
    // does not block it.
    void ShowTopic(const QUrl& Url);

    QUrl Topic() const;
    QTextBrowser& Browser() const { return *PageBrowser; }
    QPushButton& BackButton() const { return *BackBut; }
    QPushButton& ForwardButton() const { return *ForwardBut; }

private:
    void BringToFront();
    void FollowModalWindow();

    QTextBrowser* PageBrowser;
    QPushButton* BackBut;
    QPushButton* ForwardBut;
};

} // namespace Orvinder
