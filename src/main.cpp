// The program's main block: open the window system, make both windows, run until the game closes.
#include <exception>

#include "Unit1.h"
#include "Unit2.h"

int main() {
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->Run();
  } catch (const std::exception& e) {
    backend::ReportFatalError(e.what());
    return 1;
  }
  return 0;
}
