// A program that ends with both windows still made must exit cleanly (checked under the sanitizers).
#include "Unit1.h"
#include "Unit2.h"

int main() {
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);
  return Form1 != nullptr && Form2 != nullptr ? 0 : 1;
}
