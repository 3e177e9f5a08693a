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
    // A window already made must go while its front end still exists, not among the statics at exit.
    Application->DestroyForms();
    backend::ReportFatalError(e.what());
    return 1;
  }
  return 0;
}
