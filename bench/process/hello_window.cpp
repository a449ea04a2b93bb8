// The anchor of the first-window measure: the smallest Qt Widgets program
// that shows a window, a label saying hello.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label("Hello, world");
  label.show();
  return QApplication::exec();
}
