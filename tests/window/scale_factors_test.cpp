// A scale factor Qt would take as it stands and then paint an impossible surface with is said and left
// out before Qt starts; every setting Qt can use is left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Front.h"

namespace {

// The value is copied because getenv's pointer may not survive a later setenv or unsetenv. An
// unset variable gives nullopt, which differs from one set to an empty string.
std::optional<std::string> Get(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}
// The reverse of Get: nullopt removes the variable instead of leaving it empty.
void Put(const char* name, const std::optional<std::string>& value) {
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

// The variables as the test found them, back afterwards: the tests that follow read them too.
class ScaleFactorsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Put("QT_SCALE_FACTOR", factor_);
    Put("QT_SCREEN_SCALE_FACTORS", screens_);
  }

 private:
  // Read while the fixture is constructed, before the test body changes anything; each test gets a
  // new fixture.
  std::optional<std::string> factor_ = Get("QT_SCALE_FACTOR");
  std::optional<std::string> screens_ = Get("QT_SCREEN_SCALE_FACTORS");
};

TEST_F(ScaleFactorsTest, OnlyASettingWithAFactorThatIsNoPositiveNumberIsLeftOut) {
  struct Case {
    const char* variable;
    const char* value;
    bool kept;
  };
  // One bad entry drops the whole list: "2;abc" is removed, not cut down to "2". Empty entries do
  // no harm, as in ";;2;", but a screen name without a factor does, as in "HDMI-1=".
  const Case cases[] = {
      {"QT_SCALE_FACTOR", "2", true},
      {"QT_SCALE_FACTOR", "1.5", true},
      {"QT_SCALE_FACTOR", "abc", false},
      {"QT_SCALE_FACTOR", "2x", false},
      {"QT_SCALE_FACTOR", "-1", false},
      {"QT_SCALE_FACTOR", "0", false},
      {"QT_SCALE_FACTOR", "inf", false},
      {"QT_SCALE_FACTOR", "nan", false},
      {"QT_SCREEN_SCALE_FACTORS", "2;1", true},
      {"QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;DP-1=1.5", true},
      {"QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;", true},
      {"QT_SCREEN_SCALE_FACTORS", ";;2;", true},
      {"QT_SCREEN_SCALE_FACTORS", "2;abc", false},
      {"QT_SCREEN_SCALE_FACTORS", "abc;2", false},
      {"QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;DP-1=-1", false},
      {"QT_SCREEN_SCALE_FACTORS", "HDMI-1=0", false},
      {"QT_SCREEN_SCALE_FACTORS", "HDMI-1=", false},
      {"QT_SCREEN_SCALE_FACTORS", "HDMI-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    // Both are cleared so that a value from the environment or the previous case cannot add to
    // what is said.
    unsetenv("QT_SCALE_FACTOR");
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    setenv(c.variable, c.value, 1);
    testing::internal::CaptureStderr();
    qtfront::IgnoreBadScaleFactors();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Get(c.variable), c.kept ? std::optional<std::string>(c.value) : std::nullopt);
    if (c.kept) {
      EXPECT_EQ(said, "");
    } else {
      // The message must quote the setting as it was given, such as QT_SCALE_FACTOR=2x.
      EXPECT_NE(said.find(std::string(c.variable) + "=" + c.value), std::string::npos) << said;
    }
  }
}

// The bad value sits first in one variable and then in the other; each time the good one must
// survive.
TEST_F(ScaleFactorsTest, EachVariableIsJudgedOnItsOwn) {
  setenv("QT_SCALE_FACTOR", "0", 1);
  setenv("QT_SCREEN_SCALE_FACTORS", "HDMI-1=2", 1);
  testing::internal::CaptureStderr();
  qtfront::IgnoreBadScaleFactors();
  // The text is not needed, but this call ends the capture, and a second one cannot start while
  // the first is open.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Get("QT_SCALE_FACTOR"), std::nullopt);
  EXPECT_EQ(Get("QT_SCREEN_SCALE_FACTORS"), "HDMI-1=2");

  // Both are set afresh, since the first half left QT_SCALE_FACTOR unset.
  setenv("QT_SCALE_FACTOR", "2", 1);
  setenv("QT_SCREEN_SCALE_FACTORS", "HDMI-1=0", 1);
  testing::internal::CaptureStderr();
  qtfront::IgnoreBadScaleFactors();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Get("QT_SCALE_FACTOR"), "2");
  EXPECT_EQ(Get("QT_SCREEN_SCALE_FACTORS"), std::nullopt);
}

}  // namespace
