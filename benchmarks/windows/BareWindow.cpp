// A bare Qt window of the size that the main window first has, for the start-up
// figure of orvinder.exe under Wine: built with the same Qt as the program and
// started the same way, it shows what Wine and Qt themselves cost.
#include <QApplication>
#include <QWidget>

int main(int ArgumentCount, char* Arguments[]) {
    QApplication Application(ArgumentCount, Arguments);
    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Bare Qt window"));
    Window.resize(540, 480);
    Window.show();
    return QApplication::exec();
}
