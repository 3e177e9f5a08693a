// The main window on Qt: its title, fixed size, keys, the picture on screen, the timer and closing.
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include "QtGameFixture.h"

TEST_F(QtGameTest, ShowsTheStatusInAFixedCentredWindowWithoutMaximise) {
  EXPECT_EQ(main->windowTitle().toStdString(), "20 [0/250]");
  EXPECT_EQ(main->size(), QSize(300, 55));
  EXPECT_EQ(main->minimumSize(), QSize(300, 55));
  EXPECT_EQ(main->maximumSize(), QSize(300, 55));
  main->resize(400, 100);
  EXPECT_EQ(main->size(), QSize(300, 55));
  for (Qt::WindowState grown : {Qt::WindowMaximized, Qt::WindowFullScreen}) {  // a title bar's buttons
    main->setWindowState(grown);
    QCoreApplication::processEvents();
    EXPECT_FALSE(main->windowState() & grown) << grown;
    EXPECT_EQ(main->size(), QSize(300, 55));
  }

  const Qt::WindowFlags flags = main->windowFlags();
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));

  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_EQ(main->geometry().center(), screenCentre);

  const QImage icon = main->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(icon.isNull());
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(icon.pixel(x, y), Form1->Icon.At(x, y)) << "icon pixel " << x << "," << y;
}

TEST_F(QtGameTest, TheHiddenButtonNeverTakesTheKeys) {
  QWidget* button = qtfront::Widget(*Form1->Button1);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isVisible());
  EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
  // Space and Return would click a focused or default button and draw a frame behind the game's back.
  PressKey(main, Qt::Key_Return);
  PressKey(main, Qt::Key_Space);
  EXPECT_NE(QApplication::focusWidget(), button);
  PressKey(main, Qt::Key_Right);
  EXPECT_EQ(main->windowTitle().toStdString(), "20 [1/250]");
}

TEST_F(QtGameTest, ArrowKeysMoveThePlayerAndPutTheStripOnScreen) {
  struct Step {
    Qt::Key key;
    const char* title;
  };
  const Step steps[] = {{Qt::Key_Right, "20 [1/250]"}, {Qt::Key_Right, "20 [2/250]"}, {Qt::Key_Left, "20 [1/250]"},
                        {Qt::Key_Left, "20 [0/250]"}, {Qt::Key_Left, "20 [0/250]"}, {Qt::Key_Up, "20 [0/250]"}};
  QString previousTitle = main->windowTitle();
  QImage previousFrame = qtfront::LastFrame(*Form1);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.title);
    PressKey(main, step.key);
    EXPECT_EQ(main->windowTitle().toStdString(), step.title);
    // Present itself, not a later paint, must have put the new strip up.
    const QImage frame = qtfront::LastFrame(*Form1);
    EXPECT_TRUE(SameAsStrip(frame));
    if (main->windowTitle() != previousTitle) {
      EXPECT_NE(frame, previousFrame) << "a step must show";
    }
    EXPECT_TRUE(SameAsStrip(Rendered(main)));
    previousTitle = main->windowTitle();
    previousFrame = frame;
  }
}

namespace {
// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};
}  // namespace

TEST_F(QtGameTest, PresentRepaintsAtOnceWithoutAskingOnPaintAgain) {
  int onPaintCalls = 0;
  const TNotifyEvent formPaint = Form1->OnPaint;
  Form1->OnPaint = [&](TObject* sender) {
    ++onPaintCalls;
    formPaint(sender);
  };
  PaintCounter counter;
  main->installEventFilter(&counter);

  PressKey(main, Qt::Key_Right);  // the handler draws the strip on the form itself
  EXPECT_EQ(counter.paints, 1) << "the strip must reach the screen before the handler returns";
  EXPECT_EQ(onPaintCalls, 0);

  main->repaint();  // an expose: OnPaint copies the strip through this very paint
  EXPECT_EQ(counter.paints, 2);
  EXPECT_EQ(onPaintCalls, 1);
  EXPECT_TRUE(SameAsStrip(qtfront::LastFrame(*Form1)));
  main->removeEventFilter(&counter);
}

TEST_F(QtGameTest, TheTimerShowsANewGameOnceAndThenIdles) {
  ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Timer1->Interval() == 0; }, 2000));
  CourseScript next;
  next.item = 3;  // on screen, so this game's first frame differs from the last one
  next.AppendTo(random);
  Form1->FormCreate(Form1);
  EXPECT_EQ(Form1->Timer1->Interval(), 10u);
  EXPECT_FALSE(SameAsStrip(qtfront::LastFrame(*Form1))) << "the new game must wait for the timer";

  ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Timer1->Interval() == 0; }, 2000));
  EXPECT_TRUE(SameAsStrip(qtfront::LastFrame(*Form1)));
  const QImage shown = qtfront::LastFrame(*Form1);
  QTest::qWait(50);
  EXPECT_EQ(Form1->Timer1->Interval(), 0u);
  EXPECT_EQ(qtfront::LastFrame(*Form1), shown);
}

TEST_F(QtGameTest, ClosingReleasesTheStripAndLaterEventsAreHarmless) {
  const QImage lastFrame = qtfront::LastFrame(*Form1);
  Form1->Timer1->SetInterval(10);  // closing with the timer armed
  EXPECT_TRUE(main->close());
  EXPECT_EQ(Strip, nullptr);
  EXPECT_FALSE(main->isVisible());
  EXPECT_FALSE(Form1->Visible());

  PressKey(main, Qt::Key_Right);
  Form1->DoKeyDown(VK_LEFT, 0);
  main->repaint();
  Form1->DoPaint();
  ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Timer1->Interval() == 0; }, 2000));
  EXPECT_EQ(qtfront::LastFrame(*Form1), lastFrame);
  EXPECT_EQ(main->windowTitle().toStdString(), "20 [0/250]");
}

TEST_F(QtGameTest, ACloseTheFormRefusesLeavesTheWindowUp) {
  int asked = 0;
  Form1->OnCloseQuery = [&](TObject*, bool& canClose) {
    ++asked;
    canClose = false;
  };
  EXPECT_FALSE(main->close());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(main->isVisible());
  EXPECT_TRUE(Form1->Visible());
  PressKey(main, Qt::Key_Right);
  EXPECT_EQ(main->windowTitle().toStdString(), "20 [1/250]");
}

// Logging off asks the main window to close the way a player does: the close handler runs.
TEST_F(QtGameTest, TheSessionEndingClosesTheMainWindowAsAnOrdinaryCloseDoes) {
  int asked = 0;
  bool agree = false;
  Form1->OnCloseQuery = [&](TObject* sender, bool& canClose) {
    ++asked;
    canClose = agree;
    if (agree) Form1->FormCloseQuery(sender, canClose);
  };
  EXPECT_FALSE(Application->EndSession());  // refused: the session manager is told to wait
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(main->isVisible());
  ASSERT_NE(Strip, nullptr);

  agree = true;
  EXPECT_TRUE(Application->EndSession());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Strip, nullptr);
  EXPECT_FALSE(main->isVisible());
  EXPECT_FALSE(Form1->Visible());
}

// A held key: auto-repeat floods the game with presses, on a seeded course it must fight through.
class QtKeyFloodTest : public QtGameTest {
 protected:
  RandomSource* source() override { return &seeded; }
  SeededRandom seeded{20250101};
};

TEST_F(QtKeyFloodTest, AutoRepeatedKeysKeepTheGameAndTheScreenInStep) {
  const QRegularExpression status(QStringLiteral("^\\d+ \\[\\d+/250\\]$"));
  int moved = 0;
  for (int i = 0; i < 2000; ++i) {
    const int before = Pos;
    PressKey(main, i % 7 == 6 ? Qt::Key_Left : Qt::Key_Right, /*autoRepeat=*/true);
    moved += Pos != before;
  }
  EXPECT_GT(moved, 0);
  EXPECT_TRUE(status.match(main->windowTitle()).hasMatch()) << main->windowTitle().toStdString();
  EXPECT_EQ(main->windowTitle().toStdString(), Form1->Caption());
  EXPECT_TRUE(SameAsStrip(qtfront::LastFrame(*Form1)));
}
