// Scripted choosers, the main window's rig, tree walks and the wait for modal windows.
#include "AppTestSupport.h"

#include "Text.h"
#include "support/GedBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>

namespace Orvinder::Testing {

// Plays the user's part for the main window in Qt tests. A test queues results, and the rig's
// choose methods queue one and then click the button that is to use it up, so the result has to be
// there before the click. The tree helpers turn Qt models into indexes and lines of text for
// comparison. Modal windows block their caller, so their handler is registered beforehand and
// works from a timer inside the window's own event loop.
class TScriptedChoosers::TChooser final : public TDatabaseChooser {
public:
    TChooser(TScriptedChoosers& Owner, std::optional<std::string> Result)
        : Owner(Owner), Result(std::move(Result)) {
        ++Owner.Alive;
    }
    ~TChooser() override { --Owner.Alive; }
    bool ShowModal() override { return Result.has_value(); }
    std::string FileName() const override { return Result.value_or(""); }

private:
    TScriptedChoosers& Owner;
    std::optional<std::string> Result;
};

std::unique_ptr<TDatabaseChooser>
TScriptedChoosers::CreateChooser(QWidget* Owner, const std::string& Role, TSettings&) {
    // The request is recorded before the queue is looked at, so even an unexpected chooser shows
    // up in Requests.
    Requests.push_back({Role, Owner});
    std::optional<std::string> Next;
    if (Results.empty()) {
        // qFail only records the failure and returns. Next then stays empty, and the chooser
        // handed out behaves as if cancelled.
        QTest::qFail("a chooser was opened that the test did not expect", __FILE__, __LINE__);
    } else {
        Next = Results.front();
        Results.pop_front();
    }
    return std::make_unique<TChooser>(*this, std::move(Next));
}

void TFormRig::Open(bool WithHelp) {
    Window = std::make_unique<TTreeForm>(
        SettingsPath,
        TTreeFormServices{Dialogs, Errors, Choosers, Files, WithHelp ? &Help : nullptr});
}

void TFormRig::Show() {
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
}

std::string TFormRig::Database(const std::string& Name, const std::vector<std::string>& Lines) {
    return Folder.WriteFile(Name + "/control.ged", FileBytes(Lines));
}

void TFormRig::Click(const char* Name) {
    QTest::mouseClick(&Button(Name), Qt::LeftButton);
}

void TFormRig::ChooseSource(const std::string& FileName) {
    Choosers.Result(FileName);
    Click("GetSrcBut");
}

void TFormRig::ChooseDestination(const std::string& FileName) {
    Choosers.Result(FileName);
    Click("GetDestBut");
}

// Path starts below the first top-level row, whose own text is not part of it: "A/B" means child A
// of that row, then A's child B. An empty path gives the top row itself. Once a text is not found,
// Index is invalid and stays so through the remaining parts.
QModelIndex IndexAt(const QAbstractItemModel& Model, const QString& Path) {
    QModelIndex Index = Model.index(0, 0);
    for (const QString& Text : Path.split('/', Qt::SkipEmptyParts)) {
        QModelIndex Next;
        for (int Row = 0; Index.isValid() && Row < Model.rowCount(Index); ++Row) {
            if (Model.index(Row, 0, Index).data().toString() == Text) {
                Next = Model.index(Row, 0, Index);
                break;
            }
        }
        Index = Next;
    }
    return Index;
}

std::vector<std::string> TreeModelLines(const TTreeModel& Model, const TTree& Tree,
                                        const std::function<bool(const QModelIndex&)>& Expanded) {
    std::vector<std::string> Lines;
    const std::function<void(const QModelIndex&, int)> Walk = [&](const QModelIndex& Parent,
                                                                  int Level) {
        for (int Row = 0; Row < Model.rowCount(Parent); ++Row) {
            const QModelIndex Index = Model.index(Row, 0, Parent);
            QCOMPARE(Model.parent(Index), Parent);
            const TTreeNode Node = TTreeModel::NodeOf(Index);
            QCOMPARE(Model.IndexOf(Node), Index);
            Lines.push_back(std::string(static_cast<std::size_t>(Level) * 2, ' ') +
                            Index.data().toString().toStdString() + " [" +
                            std::to_string(Tree.Data(Node)) + "]" + (Expanded(Index) ? "+" : ""));
            Walk(Index, Level + 1);
        }
    };
    Walk(QModelIndex(), 0);
    return Lines;
}

// Long enough for a slow machine under the sanitizers to open the window; a fast
// one goes on as soon as it is open.
constexpr qint64 ModalWaitMilliseconds = 30'000;

void WhenModalOpens(std::function<void(QWidget& Modal)> Action) {
    auto* Timer = new QTimer(QCoreApplication::instance());
    auto Clock = std::make_shared<QElapsedTimer>();
    Clock->start();
    QObject::connect(Timer, &QTimer::timeout, Timer, [Timer, Clock, Action = std::move(Action)] {
        QWidget* Modal = QApplication::activeModalWidget();
        if (Modal != nullptr && Modal->isVisible()) {
            Timer->stop();
            Timer->deleteLater();
            // A copy: the connection that owns this lambda goes with the timer.
            const std::function<void(QWidget&)> Run = Action;
            Run(*Modal);
        } else if (Clock->elapsed() > ModalWaitMilliseconds) {
            Timer->stop();
            Timer->deleteLater();
            QTest::qFail("no modal window opened", __FILE__, __LINE__);
        }
    });
    Timer->start(5);
}

// The focus chain is a ring, so the walk ends when it is back at the first widget. Widgets not in
// Names are passed over, and a name that occurs twice is listed once.
QStringList TabOrder(QWidget& Window, const QStringList& Names) {
    QStringList Order;
    QWidget* First = Window.findChild<QWidget*>(Names.value(0));
    if (First == nullptr) {
        return Order;
    }
    QWidget* Widget = First;
    do {
        if (Names.contains(Widget->objectName()) && !Order.contains(Widget->objectName())) {
            Order << Widget->objectName();
        }
        Widget = Widget->nextInFocusChain();
    } while (Widget != First && Widget != nullptr);
    return Order;
}

QString ToQ(const std::string& Text) {
    return PathToQString(Text);
}

std::string FromQ(const QString& Text) {
    return PathFromQString(Text);
}

} // namespace Orvinder::Testing
