// A bare Qt window of the main window's size: the yardstick the start-up
// benchmark measures the program against.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("bare window"));
    w.resize(900, 580);
    w.show();
    return app.exec();
}
