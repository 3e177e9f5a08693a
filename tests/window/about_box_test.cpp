// The About box on Qt: opened modally by any mouse button, closed five ways, owned by the main window, its labels and fonts.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "QtGameFixture.h"

namespace {

// The ways the box is dismissed; the switch further down turns each into a mouse click, a call to
// close() or a key sent to the box's window.
enum class Ending { ClickOk, CloseWindow, ReturnKey, SpaceKey, EscapeKey };

// One row pairs the button that opens the box with the way it is closed, so five rounds cover five
// buttons and five endings without trying all 25 pairs.
struct ModalCase {
  Qt::MouseButton button;
  Ending ending;
  const char* name;
};

}  // namespace

// In each round the mouse press does not return until the box has closed, so whatever must happen
// while the box is up is queued on a timer beforehand and its findings are checked after the
// press.
TEST_F(QtGameTest, AnyMouseButtonOpensTheAboutBoxModallyAndTheGameResumesUnchanged) {
  const ModalCase cases[] = {{Qt::LeftButton, Ending::ClickOk, "left, OK"},
                             {Qt::RightButton, Ending::CloseWindow, "right, close"},
                             {Qt::MiddleButton, Ending::ReturnKey, "middle, Return"},
                             {Qt::BackButton, Ending::SpaceKey, "back side button, Space"},
                             {Qt::ForwardButton, Ending::EscapeKey, "forward side button, Escape"}};
  QWidget* about = qtfront::Widget(*Form2);
  auto* ok = qobject_cast<QPushButton*>(qtfront::Widget(*Form2->Button1));
  // The cast gives null if the widget is no QPushButton, and the lambda below uses ok without
  // checking it.
  ASSERT_NE(ok, nullptr);

  for (const ModalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // As after a player's click: the main window active, whatever the last box left behind.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // Title, position and frame as they stand before the box opens; the round must leave all three
    // the same.
    const std::string title = main->windowTitle().toStdString();
    const int pos = Pos;
    const QImage screen = qtfront::LastFrame(*Form1);

    // Filled in by the timer's lambda. The starting values fail the expectations below, so a
    // lambda that never finds a box cannot pass unnoticed.
    QWidget* seenModal = nullptr;
    bool active = false;
    bool okHasFocus = false;
    bool okKeepsFocus = false;
    std::string titleWhileUp;
    int posWhileUp = -1;
    // A zero timer fires as soon as an event loop runs, which is the box's own loop once the press
    // has opened it. Capturing by reference works because these locals outlive the press.
    QTimer::singleShot(0, [&] {
      seenModal = QApplication::activeModalWidget();
      // With no box there is nothing to close; seenModal stays null and the comparison with about
      // reports it.
      if (!seenModal) return;
      active = QTest::qWaitForWindowActive(seenModal);
      okHasFocus = QTest::qWaitFor([ok] { return QApplication::focusWidget() == ok; }, 2000);
      // Arrows and Tab in the box keep the focus on its only button, as in a dialog.
      QTest::keyClick(seenModal->windowHandle(), Qt::Key_Right);
      QTest::keyClick(seenModal->windowHandle(), Qt::Key_Tab);
      okKeepsFocus = QApplication::focusWidget() == ok;
      PressKey(main, Qt::Key_Right);  // the game must not see keys sent to the blocked window
      // This calls the form directly and so goes past Qt's blocking of the main window; the form
      // too must ignore keys while the box is up.
      Form1->DoKeyDown(VK_RIGHT, 0);
      titleWhileUp = main->windowTitle().toStdString();
      posWhileUp = Pos;
      // Last in the lambda, because the ending closes the box and the readings above are only
      // worth having while it is up.
      switch (c.ending) {
        case Ending::ClickOk: QTest::mouseClick(ok, Qt::LeftButton); break;
        case Ending::CloseWindow: seenModal->close(); break;
        case Ending::ReturnKey: QTest::keyClick(seenModal->windowHandle(), Qt::Key_Return); break;
        case Ending::SpaceKey: QTest::keyClick(seenModal->windowHandle(), Qt::Key_Space); break;
        case Ending::EscapeKey: QTest::keyClick(seenModal->windowHandle(), Qt::Key_Escape); break;
      }
    });
    // If the box never closes, end it here so the failure is reported instead of hanging.
    QTimer rescue;
    rescue.setSingleShot(true);
    bool rescued = false;
    // Ending the modal state lets the blocked press return, and the flag then fails the round.
    QObject::connect(&rescue, &QTimer::timeout, [&] {
      rescued = true;
      Form2->Native()->EndModal();
    });
    // Started before the press, since no later line runs until the box is gone.
    rescue.start(5000);

    QTest::mousePress(main->windowHandle(), c.button, Qt::NoModifier, QPoint(150, 20));
    rescue.stop();
    // The release comes only now because the press alone opens the box; it leaves the button up
    // for the next round.
    QTest::mouseRelease(main->windowHandle(), c.button, Qt::NoModifier, QPoint(150, 20));

    EXPECT_EQ(seenModal, about);
    EXPECT_TRUE(active);
    EXPECT_TRUE(okHasFocus) << "ＯＫ (TabOrder 0) must have the keyboard";
    EXPECT_TRUE(okKeepsFocus);
    EXPECT_FALSE(rescued);
    EXPECT_EQ(titleWhileUp, title);
    EXPECT_EQ(posWhileUp, pos);
    EXPECT_FALSE(Form2->Modal());
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(main->windowTitle().toStdString(), title);
    EXPECT_EQ(Pos, pos);
    EXPECT_EQ(qtfront::LastFrame(*Form1), screen);
    ASSERT_NE(Strip, nullptr);
  }
  // Each round sent Right to the main form by two routes. The count goes from 0 to 1 here, so not
  // one of those keys was saved up and played later.
  PressKey(main, Qt::Key_Right);
  EXPECT_EQ(main->windowTitle().toStdString(), "20 [1/250]");
}

TEST_F(QtGameTest, TheAboutBoxIsAFixedWindowWithItsTitleIconAndDefaultButton) {
  QWidget* about = qtfront::Widget(*Form2);
  EXPECT_EQ(about->windowTitle(), QStringLiteral("About ぬべらぽ！"));
  // Equal minimum and maximum sizes are what keep the window from being resized.
  EXPECT_EQ(about->minimumSize(), QSize(263, 89));
  EXPECT_EQ(about->maximumSize(), QSize(263, 89));
  EXPECT_FALSE(about->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

  auto* ok = qobject_cast<QPushButton*>(qtfront::Widget(*Form2->Button1));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QStringLiteral("ＯＫ"));
  EXPECT_TRUE(ok->isDefault());
  // The right edge is at 184 + 67 = 251 and the bottom at 56 + 25 = 81, which leaves 12 and 8
  // pixels inside the 263 x 89 box.
  EXPECT_EQ(ok->geometry(), QRect(184, 56, 67, 25));

  auto* image = qobject_cast<QLabel*>(qtfront::Widget(*Form2->Image1));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->geometry(), QRect(16, 16, 32, 32));
  // A pixmap's own format depends on the platform, so it is converted to ARGB32 before its pixels
  // are compared, alpha included.
  const QImage shown = image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(shown.size(), QSize(32, 32));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(shown.pixel(x, y), Form2->Image1->Picture.At(x, y));
}

// X11 makes this WM_TRANSIENT_FOR with the dialog type, Wayland the toplevel's parent.
TEST_F(QtGameTest, TheAboutBoxIsADialogOwnedByTheMainWindow) {
  QWidget* about = qtfront::Widget(*Form2);
  EXPECT_TRUE(about->isWindow());
  EXPECT_EQ(about->parentWidget(), main);
  EXPECT_EQ(about->windowType(), Qt::Dialog);
  // The transient parent belongs to the native window, so the box is shown before its handle is
  // asked for.
  Form2->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
  EXPECT_EQ(about->windowHandle()->transientParent(), main->windowHandle());
  Form2->Hide();
  EXPECT_EQ(main->parentWidget(), nullptr);
  EXPECT_EQ(main->windowType(), Qt::Window);
}

TEST_F(QtGameTest, TheAboutBoxLabelsShowTheirTextInAJapaneseGothic) {
  struct LabelCase {
    // A pointer to member lets the table be written without a form; Form2->*c.field picks the
    // label out later.
    TLabel* TForm2::*field;
    const char* text;
    QPoint at;
    int pixelSize;
    QColor colour;
  };
  const LabelCase cases[] = {
      {&TForm2::Label1, "ぬべらぽ！", {64, 16}, 24, QColor(255, 0, 128)},
      {&TForm2::Label2, "Version 0.01", {192, 32}, 12, QApplication::palette().color(QPalette::WindowText)},
      {&TForm2::Label3, "制作：ぬべらぽ開発チーム", {16, 64}, 12, QApplication::palette().color(QPalette::WindowText)},
  };
  // Labels fit themselves to their text when first shown.
  QWidget* box = qtfront::Widget(*Form2);
  Form2->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto* label = qobject_cast<QLabel*>(qtfront::Widget(*(Form2->*c.field)));
    ASSERT_NE(label, nullptr);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->pos(), c.at);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour);
    EXPECT_EQ(label->font().pixelSize(), c.pixelSize);
    // QFontInfo tells which font was really matched, while the QFont itself only repeats what was
    // asked for.
    EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("IPAPGothic"));
    // Wide enough for its text in the font it got, so nothing is cut off.
    EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(text));
    const QFontMetrics metrics(label->font());
    // Checking one UTF-16 unit at a time is enough, as none of these texts has a character that
    // needs a surrogate pair.
    for (const QChar ch : text) EXPECT_TRUE(metrics.inFont(ch)) << "no glyph for U+" << std::hex << static_cast<int>(ch.unicode());
  }
  Form2->Hide();
}
