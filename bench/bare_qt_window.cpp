// The least a Qt program can do to show a 300 x 55 window: the yardstick for the game's start-up.
// It fills its client area with the colour of the game's ground, so both are timed by the same pixel,
// and it quits at its first paint.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor(255, 200, 200));
    // Queued, so this paint reaches the screen before the window goes.
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BareWindow window;
  window.setWindowTitle("bare");
  window.setFixedSize(300, 55);
  window.show();
  return app.exec();
}
