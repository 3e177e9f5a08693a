// The window tests' main: Qt's offscreen platform unless told otherwise, one window system for all tests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "Backend.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  ::testing::InitGoogleTest(&argc, argv);
  backend::Initialize();
  const int result = RUN_ALL_TESTS();
  backend::Shutdown();
  return result;
}
