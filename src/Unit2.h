// The About box TForm2.
#pragma once

#include "Forms.h"

// Holds pointers that stay null until the constructor publishes them and loads the form's
// description.
class TForm2 : public TForm {
 public:
  TImage* Image1 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TButton* Button1 = nullptr;

  TForm2();

  void Button1Click(TObject* Sender);
};

extern TForm2* Form2;
