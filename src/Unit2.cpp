// The About box: its only behaviour is closing.
#include "Unit2.h"

// Registers the handler and components by name before loading the form's description, so the names
// are in place when it is read.
TForm2* Form2 = nullptr;

TForm2::TForm2() : TForm("TForm2") {
  Publish("Button1Click", &TForm2::Button1Click);
  PublishComponent("Image1", Image1);
  PublishComponent("Label1", Label1);
  PublishComponent("Label2", Label2);
  PublishComponent("Label3", Label3);
  PublishComponent("Button1", Button1);
  LoadFromDescription("Form2.json");
}

void TForm2::Button1Click(TObject*) { Close(); }
