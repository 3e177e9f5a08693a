// The window tests' main: Qt's offscreen platform unless told otherwise, one window system for all tests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "Backend.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
#ifdef WINDOW_TEST_SCALE_FACTOR
  // Set here, not by ctest, so the scaled tests also scale when run by hand.
  qputenv("QT_SCALE_FACTOR", QByteArray(WINDOW_TEST_SCALE_FACTOR));
#endif
  ::testing::InitGoogleTest(&argc, argv);
  backend::Initialize();
  const int result = RUN_ALL_TESTS();
  backend::Shutdown();
  return result;
}
