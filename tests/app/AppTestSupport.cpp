// Scripted choosers and the wait for modal windows.
#include "AppTestSupport.h"

#include "Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>

namespace Orvinder::Testing {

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
    Requests.push_back({Role, Owner});
    std::optional<std::string> Next;
    if (Results.empty()) {
        QTest::qFail("a chooser was opened that the test did not expect", __FILE__, __LINE__);
    } else {
        Next = Results.front();
        Results.pop_front();
    }
    return std::make_unique<TChooser>(*this, std::move(Next));
}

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
        } else if (Clock->elapsed() > 2000) {
            Timer->stop();
            Timer->deleteLater();
            QTest::qFail("no modal window opened", __FILE__, __LINE__);
        }
    });
    Timer->start(5);
}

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
