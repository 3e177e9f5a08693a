// Form descriptions: the real ones build both windows; damaged ones stop with a message, not a crash;
// the data compiled into the program is what the reader makes of the JSON it came from.
#include <gtest/gtest.h>

#include <string>

#include "Error.h"
#include "FormParser.h"
#include "FormWriter.h"
#include "GameFixture.h"
#include "Resources.h"
#include "Unit2.h"

namespace {

// Gives an embedded file as a string, so that Replace can search and edit the JSON before Bytes
// turns it back into the form the overrides take.
std::string Text(const std::string& resource) {
  const auto bytes = EmbeddedResource(resource);
  return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Changes only the first match in its own copy of the text. If `from` is missing it records a
// failure and returns the text unchanged, so a case whose fixture text has drifted names that text
// as well as failing later because the start succeeded.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << "fixture text not found: " << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

}  // namespace

// Adds to GameTest the means to swap an embedded file for a damaged one. The overrides outlast a
// single call, so both ExpectStartFails and TearDown put the real data back.
class FormDescriptionTest : public GameTest {
 protected:
  // Runs even when a test stopped at an ASSERT, so a replaced resource or a leftover Form2 never
  // reaches the next test. The base class cleans up last.
  void TearDown() override {
    RestoreResources();
    RestoreFormDescriptions();
    Form2 = nullptr;
    GameTest::TearDown();
  }
  // Starting the main window with one resource replaced must fail, naming it and the fault. A
  // description is read from its JSON then, as the form compiler reads it.
  void ExpectStartFails(const std::string& resource, const std::vector<std::uint8_t>& bytes,
                        const std::string& fault) {
    // The name's ending picks the override: "Form1.json" is replaced as a form description, while
    // "sprites.bmp" or "icon.ico" is replaced as a plain resource.
    if (resource.ends_with(".json"))
      OverrideFormDescription(resource, bytes);
    else
      OverrideResource(resource, bytes);
    // Scripts a course just as StartGame does, so a start that wrongly succeeds has numbers for
    // its new game and ends at the ADD_FAILURE below.
    CourseScript().AppendTo(random);
    try {
      Application->CreateForm(Form1);
      ADD_FAILURE() << "started despite a damaged " << resource;
    } catch (const Error& e) {
      // Both parts are searched for separately, so their order and the words between them are free
      // to change. Only an Error is caught here; an exception of an unrelated type fails the test.
      const std::string message = e.what();
      EXPECT_NE(message.find(resource), std::string::npos) << message;
      EXPECT_NE(message.find(fault), std::string::npos) << message;
    }
    // A start that fails may leave scripted values undrawn. AppendTo adds to the end, so without
    // clearing, the next case in a loop would begin with this one's leftovers.
    random.values.clear();
    RestoreResources();
    RestoreFormDescriptions();
  }
};

// Compares the descriptions by their written text, which shows a difference in any field the
// writer puts out. The pointer in `again` leads into `parsed`, which must therefore live until the
// text is written. Both sides pass the same second argument, so it cannot cause a difference.
TEST_F(FormDescriptionTest, TheCompiledDescriptionsAreWhatTheReaderMakesOfTheirJson) {
  std::vector<std::string> resources;
  for (const FormDescription* compiled : CompiledFormDescriptions()) {
    SCOPED_TRACE(compiled->Resource);
    resources.push_back(compiled->Resource);
    const auto parsed = ParseFormDescription(compiled->Resource, EmbeddedResource(compiled->Resource));
    const FormDescription* one[] = {compiled};
    const FormDescription* again[] = {&parsed->Form};
    EXPECT_EQ(WriteFormDescriptions(one, "x"), WriteFormDescriptions(again, "x"));
  }
  // Fixes the number and order of the descriptions. Without this an empty list would pass, as the
  // loop above would compare nothing.
  EXPECT_EQ(resources, (std::vector<std::string>{"Form1.json", "Form2.json"}));
}

// The writer names every field, so a field it left out would not show in the comparison above:
// two descriptions one field apart must write differently.
TEST_F(FormDescriptionTest, TheWrittenDataTellsEveryFieldApart) {
  const auto base = ParseFormDescription("Form2.json", EmbeddedResource("Form2.json"));
  const FormDescription* one[] = {&base->Form};
  const std::string written = WriteFormDescriptions(one, "x");
  // Parses a fresh copy for each call, so changes never add up and a difference comes from the one
  // field just changed. Components are changed through their own vector, and the change must show
  // when only the form is handed to the writer.
  auto differs = [&](auto change) {
    auto copy = ParseFormDescription("Form2.json", EmbeddedResource("Form2.json"));
    change(copy->Form, copy->Components);
    const FormDescription* other[] = {&copy->Form};
    return WriteFormDescriptions(other, "x") != written;
  };
  using C = std::vector<ComponentDescription>;
  // Each new value must differ from what Form2.json holds, or the check fails although the writer
  // is right. Nothing is built from these copies, so a handler called "A" or a form called "Form3"
  // need not exist.
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.Resource = "Form3.json"; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.Class = "TForm3"; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.Name = "Form3"; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.Caption = "?"; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { ++f.ClientWidth; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { ++f.ClientHeight; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.BorderStyle = bsDialog; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.BorderIcons |= biHelp; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.Position = poDesigned; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.Color = clBlack; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.Font.Name = "Tahoma"; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.Font.Charset = "DEFAULT_CHARSET"; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { ++f.Font.Height; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.Font.Color = clWhite; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.Icon = ""; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.KeyPreview = true; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.OnCreate = "A"; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.OnPaint = "A"; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.OnKeyDown = "A"; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.OnMouseDown = "A"; }));
  EXPECT_TRUE(differs([](FormDescription& f, C&) { f.OnCloseQuery = "A"; }));
  // Counts down, not up: one more would claim a component that the vector does not hold.
  EXPECT_TRUE(differs([](FormDescription& f, C&) { --f.ComponentCount; }));
  // All component checks change the second entry, so Form2.json must describe at least two. Its
  // class does not matter to them: Interval, Masked and OnClick must all show in the text of this
  // one component, even where its class has no use for them.
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Class = ComponentClass::Button; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Name = "Label9"; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { ++c[1].Left; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { ++c[1].Top; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { ++c[1].Width; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { ++c[1].Height; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Visible = false; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { ++c[1].TabOrder; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Caption = "?"; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].ParentFont = true; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Font.Name = "Tahoma"; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Font.Charset = "DEFAULT_CHARSET"; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { ++c[1].Font.Height; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Font.Color = clBlack; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Picture = "icon.ico"; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].OnClick = "A"; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Masked = true; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Bitmap = "a.bmp"; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Mask = "a.bmp"; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].Enabled = true; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { ++c[1].Interval; }));
  EXPECT_TRUE(differs([](FormDescription&, C& c) { c[1].OnTimer = "A"; }));
}

TEST_F(FormDescriptionTest, TheMainWindowGetsEveryPropertyAndComponent) {
  StartGame();
  EXPECT_EQ(Form1->Name, "Form1");
  EXPECT_EQ(Form1->ClientWidth, 300);
  EXPECT_EQ(Form1->ClientHeight, 55);
  EXPECT_EQ(Form1->BorderStyle, bsSingle);
  // Compares the whole set of flags, so an icon too many fails just as one missing does.
  EXPECT_EQ(Form1->BorderIcons, unsigned{biSystemMenu | biMinimize});
  EXPECT_EQ(Form1->Position, poScreenCenter);
  EXPECT_EQ(Form1->Color, clBtnFace);
  EXPECT_EQ(Form1->Font.Name, "ＭＳ Ｐゴシック");
  EXPECT_EQ(Form1->Font.Charset, "SHIFTJIS_CHARSET");
  EXPECT_EQ(Form1->Font.Height, -12);
  EXPECT_EQ(Form1->Icon.Width, 32);
  EXPECT_FALSE(Form1->KeyPreview);
  // An ASSERT, because the following lines go through the pointer; the same holds for the list and
  // the timer.
  ASSERT_NE(Form1->Button1, nullptr);
  EXPECT_FALSE(Form1->Button1->Visible);
  EXPECT_EQ(Form1->Button1->Left, 208);
  EXPECT_EQ(Form1->Button1->Width, 75);
  ASSERT_NE(Form1->ImageList1, nullptr);
  EXPECT_EQ(Form1->ImageList1->Count(), 8);
  ASSERT_NE(Form1->Timer1, nullptr);
  EXPECT_TRUE(Form1->Timer1->Enabled());
  // Checks that the components are all there and in the order expected, including the image list
  // and timer, which have no place on the window.
  std::vector<std::string> names;
  for (const auto& c : Form1->Components()) names.push_back(c->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Button1", "ImageList1", "Timer1"}));
  // The hidden button draws the frame, as the description wires it.
  const std::size_t captions = Window().Captions.size();
  // Click reaches the handler although the button is not visible. One more recorded caption is the
  // sign that the frame was drawn.
  Form1->Button1->Click();
  EXPECT_EQ(Window().Captions.size(), captions + 1);
}

TEST_F(FormDescriptionTest, TheAboutBoxGetsItsLabelsButtonAndIcon) {
  StartGame();
  Application->CreateForm(Form2);
  EXPECT_EQ(Form2->Caption(), "About ぬべらぽ！");
  EXPECT_EQ(Form2->ClientWidth, 263);
  EXPECT_EQ(Form2->ClientHeight, 89);
  ASSERT_NE(Form2->Label1, nullptr);
  EXPECT_EQ(Form2->Label1->Caption, "ぬべらぽ！");
  // With ParentFont off the label keeps its own font, hence the height of -24 and the colour
  // checked next.
  EXPECT_FALSE(Form2->Label1->ParentFont);
  EXPECT_EQ(Form2->Label1->Font.Height, -24);
  EXPECT_EQ(Form2->Label1->Font.Color, RGB(255, 0, 128));
  EXPECT_EQ(Form2->Label2->Caption, "Version 0.01");
  EXPECT_EQ(Form2->Label3->Font.Height, -12);
  EXPECT_FALSE(Form2->Label3->Caption.empty());
  EXPECT_EQ(Form2->Button1->Caption, "ＯＫ");
  EXPECT_EQ(Form2->Image1->Picture.Width, 32);
  EXPECT_EQ(Form2->Image1->Left, 16);
  EXPECT_FALSE(Form2->Visible());

  // A press of any button opens it modally; it is main-window only.
  for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) Form1->DoMouseDown(b, 0, 10, 10);
  // Each of the three presses must add one modal wait, so a button that is ignored leaves the
  // count at 2.
  EXPECT_EQ(headless::Record(*Form2).ModalWaits, 3);
}

// Each case but the few that replace or cut the whole text makes one edit to the real Form1.json,
// so the rest stays valid and the expected fault is the one met. Near misses are told apart:
// "FormKeyUp" is no handler at all, while "FormKeyDown" exists but has the wrong parameters for
// OnPaint; "[1, 2]" is valid JSON but no object, while half the file is not JSON. Turning the
// TImageList into a TButton makes the list's own properties unknown.
TEST_F(FormDescriptionTest, DamagedDescriptionsStopStartUpWithTheResourceAndFault) {
  const std::string form = Text("Form1.json");
  struct Case { std::string bytes; std::string fault; };
  for (const Case& c : {
           Case{Replace(form, "\"FormKeyDown\"", "\"FormKeyUp\""), "unknown handler 'FormKeyUp' for OnKeyDown"},
           Case{Replace(form, "\"OnPaint\": \"FormPaint\"", "\"OnPaint\": \"FormKeyDown\""), "does not fit OnPaint"},
           Case{Replace(form, "\"KeyPreview\"", "\"KeyPeview\""), "unknown property 'KeyPeview'"},
           Case{Replace(form, "\"TTimer\"", "\"TTicker\""), "unknown class 'TTicker'"},
           Case{Replace(form, "\"bsSingle\"", "\"bsDouble\""), "BorderStyle"},
           Case{Replace(form, "\"ClientWidth\": 300", "\"ClientWidth\": \"300\""), "ClientWidth"},
           Case{Replace(form, "\"class\": \"TForm1\"", "\"class\": \"TForm2\""), "not TForm1"},
           Case{Replace(form, "\"name\": \"Timer1\"", "\"name\": \"Timer1\", \"x\": 1"), "unknown property 'x'"},
           Case{Replace(form, "\"name\": \"Timer1\"", "\"name\": \"Button1\""), "a second component named 'Button1'"},
           Case{Replace(form, "\"class\": \"TImageList\"", "\"class\": \"TButton\""), "unknown property"},
           Case{form.substr(0, form.size() / 2), "not valid JSON"},
           Case{"[1, 2]", "not a JSON object"},
           Case{"[4444444444444444444444E4444]", "not valid JSON"},  // overflows every number type
           // The handlers would meet a null where the sprites should be.
           Case{Replace(form, "\"name\": \"ImageList1\"", "\"name\": \"Sprites\""), "no component named 'ImageList1'"},
           // A mask that would be read and then ignored, or a masked list without one.
           Case{Replace(form, "\"Masked\": true", "\"Masked\": false"), "has a Mask but is not Masked"},
           Case{Replace(form, ", \"Mask\": \"sprites_mask.bmp\"", ""), "is Masked and needs a Mask"},
       }) {
    // All cases fail inside the same helper, so the trace tells which one it was.
    SCOPED_TRACE(c.fault);
    ExpectStartFails("Form1.json", Bytes(c.bytes), c.fault);
  }
}

TEST_F(FormDescriptionTest, DamagedSheetsStopStartUpWithTheResourceAndFault) {
  const auto sheet = EmbeddedResource("sprites.bmp");
  const std::vector<std::uint8_t> whole(sheet.begin(), sheet.end());
  // Keeps the first half, header included, so the file is still recognised as a BMP and fails only
  // when its data runs out.
  std::vector<std::uint8_t> truncated(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
  ExpectStartFails("sprites.bmp", truncated, "truncated");
  ExpectStartFails("sprites.bmp", Bytes("not a picture"), "not a BMP");

  const auto mask = EmbeddedResource("sprites_mask.bmp");
  std::vector<std::uint8_t> narrow(mask.begin(), mask.end());
  // Byte 18 is the low byte of the width: 14 bytes of file header, then the 4-byte size that opens
  // the info header. The height and the pixel data stay as they were.
  narrow[18] = 150;  // width 150: no longer the sheet's size
  // Here the fault is the other file's name: the message must mention both the mask and the sheet
  // it does not fit. "sprites.bmp" is not part of "sprites_mask.bmp", so one name cannot satisfy
  // both searches.
  ExpectStartFails("sprites_mask.bmp", narrow, "sprites.bmp");
  // An empty file. Resource and fault are the same text, so only the file's name is required in
  // the message.
  ExpectStartFails("icon.ico", Bytes(""), "icon.ico");
}

TEST_F(FormDescriptionTest, AMissingResourceIsNamed) {
  const std::string form = Text("Form1.json");
  // The damage is in the description, which asks for a mask that does not exist. The message must
  // name both Form1.json and the file it could not find.
  ExpectStartFails("Form1.json", Bytes(Replace(form, "\"sprites_mask.bmp\"", "\"mask.bmp\"")), "mask.bmp: not found");
}
