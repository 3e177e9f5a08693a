// A form as a real top-level Qt window: its look, its events, the frame on screen, its modal display.
#pragma once

#include <QImage>
#include <QWidget>

#include "Forms.h"

class QEventLoop;

namespace qtfront {

class FormWindow : public QWidget, public NativeWindow {
 public:
  explicit FormWindow(TForm& form);
  ~FormWindow() override;

  void CaptionChanged() override;
  void Present(const TBitmap& bitmap, int x, int y) override;
  void SetVisible(bool visible) override;
  void RunModal() override;
  void EndModal() override;

  const QImage& Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CentreOnScreen();
  bool PressDefaultButton();

  TForm& form_;
  QImage frame_;
  bool hasFrame_ = false;
  bool inPaint_ = false;     // OnPaint is running: Present paints through this paint
  bool presenting_ = false;  // Present's own repaint: OnPaint must not run again
  bool closeAgreed_ = false;
  bool endModal_ = false;
  QEventLoop* modalLoop_ = nullptr;
};

}  // namespace qtfront
