// The least a Qt program can do to show a 300 x 55 window: the yardstick for the game's start-up.
// It fills its client area with the colour of the game's ground, so both are timed by the same pixel,
// and it quits soon after its first paint (or at once when asked to close, as the game does).
// With --text it also writes a line in the game's Japanese font, so the cost of loading the font
// database, which any window with text pays, can be told apart from the game's own.
// With --keys it stays open and, on every key, sets a new title and then repaints at once in the other
// of two colours, as the game sets its score and presents its frame: the yardstick for key to screen
// (repaint(), as the game presents; update() would wait for a timer).
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
 public:
  bool WithText = false;
  bool Keys = false;

 protected:
  void keyPressEvent(QKeyEvent*) override {
    if (!Keys) return;
    flipped_ = !flipped_;
    setWindowTitle(QString::number(++keysSeen_));
    repaint();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), flipped_ ? QColor(200, 255, 200) : QColor(255, 200, 200));
    if (WithText) {
      QFont font(QStringLiteral("IPAPGothic"));
      font.setPixelSize(12);
      painter.setFont(font);
      painter.drawText(4, 14, QString::fromUtf8("ぬべらぽ！"));
    }
    // Not at once: a window gone within a millisecond of its paint cannot be seen from outside.
    if (!painted_ && !Keys) QTimer::singleShot(500, qApp, &QApplication::quit);
    painted_ = true;
  }

 private:
  bool painted_ = false;
  bool flipped_ = false;
  int keysSeen_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BareWindow window;
  window.WithText = app.arguments().contains(QStringLiteral("--text"));
  window.Keys = app.arguments().contains(QStringLiteral("--keys"));
  window.setWindowTitle("bare");
  window.setFixedSize(300, 55);
  window.show();
  return app.exec();
}
