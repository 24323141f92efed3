// The help window: a text browser over the help engine, with Back and Forward.
#include "HelpWindow.h"

#include "HelpSystem.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEngineCore>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace Orvinder {
namespace {

constexpr int InitialWidth = 640;
constexpr int InitialHeight = 560;

const QString WindowCaption = QStringLiteral("Orvinder Help");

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

} // namespace

THelpWindow::THelpWindow(const QHelpEngineCore& Engine)
    : PageBrowser(new THelpBrowser(Engine, this)),
      BackBut(new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"), this)),
      ForwardBut(
          new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"), this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(WindowCaption);
    // F1 inside help has nothing further to explain.
    setProperty(HelpContextProperty, HelpContexts::None);
    resize(InitialWidth, InitialHeight);

    PageBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    PageBrowser->setOpenExternalLinks(true);
    BackBut->setObjectName(QStringLiteral("BackBut"));
    ForwardBut->setObjectName(QStringLiteral("ForwardBut"));
    BackBut->setEnabled(false);
    ForwardBut->setEnabled(false);
    // The buttons take no focus, so that the keys always reach the page.
    BackBut->setFocusPolicy(Qt::NoFocus);
    ForwardBut->setFocusPolicy(Qt::NoFocus);

    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(BackBut);
    Buttons->addWidget(ForwardBut);
    Buttons->addStretch();
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Buttons);
    Layout->addWidget(PageBrowser);
    PageBrowser->setFocus();

    connect(BackBut, &QPushButton::clicked, PageBrowser, &QTextBrowser::backward);
    connect(ForwardBut, &QPushButton::clicked, PageBrowser, &QTextBrowser::forward);
    connect(PageBrowser, &QTextBrowser::backwardAvailable, BackBut, &QPushButton::setEnabled);
    connect(PageBrowser, &QTextBrowser::forwardAvailable, ForwardBut, &QPushButton::setEnabled);
    connect(PageBrowser, &QTextBrowser::sourceChanged, this, [this] {
        const QString Title = PageBrowser->documentTitle();
        setWindowTitle(Title.isEmpty() || Title == WindowCaption
                           ? WindowCaption
                           : Title + QStringLiteral(" - ") + WindowCaption);
    });
}

THelpWindow::~THelpWindow() = default;

void THelpWindow::ShowTopic(const QUrl& Url) {
    PageBrowser->setSource(Url);
    BringToFront();
}

QUrl THelpWindow::Topic() const {
    return PageBrowser->source();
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
