// A form as a real top-level Qt window: its look, its events, the frame on screen, its modal display.
#pragma once

#include <QImage>
#include <QWidget>

#include <string>

#include "Forms.h"

class QEventLoop;
class QPainter;

namespace qtfront {

class FormWindow : public QWidget, public NativeWindow {
 public:
  explicit FormWindow(TForm& form);
  ~FormWindow() override;

  void CaptionChanged() override;
  void Present(const TBitmap& bitmap, int x, int y) override;
  void SetVisible(bool visible) override;
  void SetClientSize(int width, int height) override;
  void SetModal(bool modal) override;
  void WaitModal() override;
  void EndModal() override;
  void Activate() override;

  const QImage& Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CentreOnScreen();
  void FillBeyondFrame(QPainter& painter) const;
  void CentreFrameOnceKnown();
  void WatchForFrame();
  // The whole multiple of the game's pixels the screen has, or 0 for a fractional one.
  int DeviceScale() const;

  TForm& form_;
  QImage frame_;
  // The frame enlarged to device pixels, for a paint that cannot go straight onto the surface (a grab).
  QImage device_;
  bool hasFrame_ = false;
  std::string shownCaption_;
  bool inPaint_ = false;     // OnPaint is running: Present paints through this paint
  bool presenting_ = false;  // Present's own repaint: OnPaint must not run again
  bool modal_ = false;
  bool centreFrame_ = false;  // shown centred; the window manager's frame is not known yet
  bool frameReported_ = false;  // the window manager has reported a frame while centreFrame_
  bool watchingFrame_ = false;  // since the first showing
  QEventLoop* modalLoop_ = nullptr;
};

}  // namespace qtfront
