// Test fixture: the real Form1 and Form2 on the Qt front end, shown and active, on a scripted course.
#pragma once

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "Front.h"
#include "GameSession.h"
#include "Random.h"
#include "Unit1.h"
#include "Unit2.h"

class QtGameTest : public GameSessionTest {
 protected:
  void SetUp() override {
    GameSessionTest::SetUp();
    course.AppendTo(random);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Form1->Show();
    main = qtfront::Widget(*Form1);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  }
  RandomSource* source() override { return &random; }

  // A key press as the window system delivers it: to the window, routed by Qt to the focus.
  static void PressKey(QWidget* window, Qt::Key key, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(window->windowHandle(), &press);
  }
  // The widget painted now, OnPaint included, at the game's own size.
  static QImage Rendered(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_RGB32);
    widget->render(&image);
    return image;
  }
  static bool SameAsStrip(const QImage& image) {
    if (!Strip || image.size() != QSize(Strip->Width(), Strip->Height())) return false;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < Strip->Height(); ++y)
      if (std::memcmp(rgb.constScanLine(y), Strip->ScanLine(y), Strip->Width() * sizeof(Pixel)) != 0) return false;
    return true;
  }

  CourseScript course;
  ScriptedRandom random;
  QWidget* main = nullptr;
};
