// Makes the main window once and sets up the views the benchmarks draw.
#include "GameSession.h"

#include "Front.h"
#include "Random.h"

namespace bench {

TForm1& Game() {
  static SeededRandom random(20240601);
  if (Form1 == nullptr) {
    SetRandomSource(&random);
    Application->CreateForm(Form1);
  }
  return *Form1;
}

void StartView() {
  Game().FormCreate(nullptr);
}

void CrowdedView() {
  Game().FormCreate(nullptr);
  Pos = 100;
  const std::uint8_t kinds[] = {ckMound, ckSkeleton, ckSnake, ckGiantFace};
  for (int i = 0; i < 12; ++i) Course[Pos + i - 2] = kinds[i % 4];
  ItemPos = Pos + 5;
  Game().Button1Click(nullptr);
}

void ForgetCaptions() { headless::Record(Game()).Captions.clear(); }

}  // namespace bench
