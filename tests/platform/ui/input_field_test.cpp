// InputField: focus through real clicks, typing and editing keys, content filters, the shown text
// (caret, placeholder) and the muting of shortcut keys while a field has focus.
#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/input.h"
#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui_test_support.h"

namespace {

using namespace platform;

constexpr int32_t kBackspace = 8, kReturn = 13, kEscape = 27;
constexpr int32_t kKeypadEnter = (1 << 30) | 88;  // SDLK_KP_ENTER
constexpr int32_t kF1 = (1 << 30) | 58;
constexpr int32_t kBackquote = '`', kA = 'a';

class InputFieldTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    EventSystem::Reset();
  }

  // A field of an image at `pos` (300 x 100) with a text and a placeholder inside.
  InputField* MakeField(const char* name, Vector2 pos, Transform* parent = nullptr) {
    RectTransform* rt = MakeRect(name, pos, {300, 100}, parent);
    rt->gameObject()->AddComponent<Image>();
    auto* field = rt->gameObject()->AddComponent<InputField>();
    field->textComponent = MakeRect("Text", {0, 0}, {300, 100}, rt)->gameObject()->AddComponent<Text>();
    field->placeholder = MakeRect("Placeholder", {0, 0}, {300, 100}, rt)->gameObject()->AddComponent<Text>();
    field->placeholder->SetText("Type here");
    field->caretBlinkPeriod = 0;  // caret always on unless a test looks at the blinking
    world.StepFrame();
    return field;
  }

  void Type(const std::string& text) {
    Input::Push(TextEvent{text});
    world.StepFrame();
  }
  void Key(int32_t key) {
    Input::Push(KeyEvent{key, true});
    Input::Push(KeyEvent{key, false});
    world.StepFrame();
  }
  // Focuses by a click at the middle of a field made by MakeField at `pos`.
  void ClickAt(Vector2 pos) { Tap({pos.x + 150, pos.y + 50}); }
};

TEST_F(InputFieldTest, ClickFocusesTypingAppendsAndTheCaretIsShownButNotStored) {
  InputField* field = MakeField("f", {100, 100});
  std::vector<std::string> changes;
  field->onValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
  Type("ignored");  // not focused yet
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(Input::TextInputActive());

  ClickAt({100, 100});
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(InputField::Focused(), field);
  EXPECT_TRUE(Input::TextInputActive());
  Type("sp");
  Type("awn 3");
  EXPECT_EQ(field->text(), "spawn 3");
  EXPECT_EQ(field->textComponent->text, "spawn 3|");
  EXPECT_FALSE(field->textComponent->richText);  // what is typed is shown literally
  EXPECT_EQ(changes, (std::vector<std::string>{"sp", "spawn 3"}));
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharactersAndStopsAtEmpty) {
  InputField* field = MakeField("f", {100, 100});
  ClickAt({100, 100});
  Type("a\xC3\xA9\xE2\x82\xAC");  // a, e-acute (2 bytes), euro sign (3 bytes)
  Key(kBackspace);
  EXPECT_EQ(field->text(), "a\xC3\xA9");
  Key(kBackspace);
  EXPECT_EQ(field->text(), "a");
  Key(kBackspace);
  Key(kBackspace);
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, ReturnAndKeypadEnterSubmitAndKeepFocusEscapeEndsTheEdit) {
  InputField* field = MakeField("f", {100, 100});
  std::vector<std::string> submitted, ended;
  field->onSubmit.Subscribe([&](const std::string& t) {
    submitted.push_back(t);
    field->SetText("");  // a command line clears itself; other listeners still get the submitted text
  });
  field->onSubmit.Subscribe([&](const std::string& t) { submitted.push_back("second " + t); });
  field->onEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });
  ClickAt({100, 100});
  Type("help");
  Key(kReturn);
  EXPECT_EQ(submitted, (std::vector<std::string>{"help", "second help"}));
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->text(), "");
  Type("42");
  Key(kKeypadEnter);
  EXPECT_EQ(submitted.back(), "second 42");
  Type("x");
  EXPECT_TRUE(ended.empty());
  Key(kEscape);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(InputField::Focused(), nullptr);
  EXPECT_FALSE(Input::TextInputActive());
  EXPECT_EQ(ended, (std::vector<std::string>{"x"}));
  EXPECT_EQ(field->textComponent->text, "x");  // no caret once the edit ended
  Key(kReturn);
  EXPECT_EQ(submitted.size(), 4u);  // not focused: Return does nothing
}

TEST_F(InputFieldTest, TextOfAFrameIsAppliedBeforeItsKeys) {
  InputField* field = MakeField("f", {100, 100});
  std::string submitted;
  field->onSubmit.Subscribe([&](const std::string& t) { submitted = t; });
  ClickAt({100, 100});
  Input::Push(KeyEvent{kReturn, true});
  Input::Push(TextEvent{"go"});
  world.StepFrame();
  EXPECT_EQ(submitted, "go");
}

TEST_F(InputFieldTest, ContentTypesFilterTypingAndSetText) {
  using CT = InputField::ContentType;
  struct Case {
    CT type;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {CT::Standard, "Hello, world! 1.5", "Hello, world! 1.5"},
      {CT::Standard, "two\nlines\tand\x7f", "twolinesand"},  // one line: control characters go
      {CT::Standard, "caf\xC3\xA9", "caf\xC3\xA9"},
      {CT::Standard, "bad\xC3 byte\xFF", "bad byte"},  // malformed UTF-8 is dropped
      {CT::IntegerNumber, "-12a3", "-123"},
      {CT::IntegerNumber, "1-2", "12"},
      {CT::IntegerNumber, "--5", "-5"},
      {CT::IntegerNumber, "1.5", "15"},
      {CT::IntegerNumber,
       "\xC3\xA9"
       "7",
       "7"},
      {CT::DecimalNumber, "1.2.3", "1.23"},
      {CT::DecimalNumber, "-.5", "-.5"},
      {CT::DecimalNumber, "3-.1e5", "3.15"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InputField::Filter(c.type, c.in), c.out) << c.in;
  }

  InputField* field = MakeField("f", {100, 100});
  field->contentType = CT::IntegerNumber;
  field->SetText("-12a3");
  EXPECT_EQ(field->text(), "-123");
  field->SetTextWithoutNotify("x9");
  EXPECT_EQ(field->text(), "9");
  // Typing is filtered against what is already there: a '-' after digits is refused.
  field->contentType = CT::DecimalNumber;
  field->SetText("");
  ClickAt({100, 100});
  Type("-1.");
  Type("2.-3");
  EXPECT_EQ(field->text(), "-1.23");
  Type("abc");
  EXPECT_EQ(field->text(), "-1.23");
}

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhileEmpty) {
  InputField* field = MakeField("f", {100, 100});
  EXPECT_TRUE(field->placeholder->enabled());
  field->SetText("v");
  EXPECT_FALSE(field->placeholder->enabled());
  EXPECT_EQ(field->textComponent->text, "v");
  ClickAt({100, 100});
  Key(kBackspace);
  EXPECT_TRUE(field->placeholder->enabled());
  Type("w");
  EXPECT_FALSE(field->placeholder->enabled());
}

TEST_F(InputFieldTest, CaretBlinksOnRealTimeAndAnEditShowsItAgain) {
  InputField* field = MakeField("f", {100, 100});
  field->caretBlinkPeriod = 1.0f;
  Time::timeScale = 0;  // a paused game still blinks
  ClickAt({100, 100});
  Type("ab");
  EXPECT_EQ(field->textComponent->text, "ab|");
  world.Step(0.6);
  EXPECT_EQ(field->textComponent->text, "ab");
  EXPECT_EQ(field->text(), "ab");
  world.Step(0.5);
  EXPECT_EQ(field->textComponent->text, "ab|");
  world.Step(0.45);
  EXPECT_EQ(field->textComponent->text, "ab");
  Type("c");
  EXPECT_EQ(field->textComponent->text, "abc|");
  Time::timeScale = 1;
}

TEST_F(InputFieldTest, OneFieldAtATimeAndAPressElsewhereEndsTheEdit) {
  InputField* a = MakeField("a", {100, 100});
  InputField* b = MakeField("b", {100, 500});
  std::vector<std::string> endedA;
  a->onEndEdit.Subscribe([&](const std::string& t) { endedA.push_back(t); });
  ClickAt({100, 100});
  Type("one");
  ClickAt({100, 500});
  EXPECT_FALSE(a->isFocused());
  EXPECT_TRUE(b->isFocused());
  EXPECT_EQ(endedA, (std::vector<std::string>{"one"}));
  Type("two");
  EXPECT_EQ(a->text(), "one");
  EXPECT_EQ(b->text(), "two");
  EXPECT_EQ(a->textComponent->text, "one");

  // Code can move the focus too, with the same end-edit of the other field.
  a->ActivateInputField();
  EXPECT_TRUE(a->isFocused());
  EXPECT_FALSE(b->isFocused());

  // A press on the field's own text keeps the focus; one on empty screen ends it.
  Tap({150, 150});
  EXPECT_TRUE(a->isFocused());
  Tap({900, 1800});
  EXPECT_EQ(InputField::Focused(), nullptr);
  EXPECT_EQ(endedA.size(), 2u);
  EXPECT_FALSE(Input::TextInputActive());
}

TEST_F(InputFieldTest, DisablingOrDestroyingTheFocusedFieldEndsTheEdit) {
  InputField* field = MakeField("f", {100, 100});
  int ended = 0;
  field->onEndEdit.Subscribe([&](const std::string&) { ++ended; });
  ClickAt({100, 100});
  field->gameObject()->SetActive(false);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(InputField::Focused(), nullptr);
  EXPECT_FALSE(Input::TextInputActive());
  field->ActivateInputField();  // inactive: refused
  EXPECT_EQ(InputField::Focused(), nullptr);

  field->gameObject()->SetActive(true);
  field->ActivateInputField();
  ASSERT_EQ(InputField::Focused(), field);
  Object::Destroy(field->gameObject());
  world.StepFrame();
  EXPECT_EQ(InputField::Focused(), nullptr);
  EXPECT_FALSE(Input::TextInputActive());
}

TEST_F(InputFieldTest, NonInteractableFieldIgnoresClicksItsOwnFlagOrAGroupAbove) {
  RectTransform* panel = MakeRect("panel", {0, 0}, {1080, 1000});
  InputField* own = MakeField("own", {100, 100}, panel);
  InputField* grouped = MakeField("grouped", {100, 500}, panel);
  own->interactable = false;
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  ClickAt({100, 100});
  EXPECT_FALSE(own->isFocused());
  own->ActivateInputField();
  EXPECT_FALSE(own->isFocused());

  group->interactable = false;
  ClickAt({100, 500});
  EXPECT_FALSE(grouped->isFocused());
  group->interactable = true;
  ClickAt({100, 500});
  ASSERT_TRUE(grouped->isFocused());
  // Turning interactable off while editing ends the edit.
  group->interactable = false;
  world.StepFrame();
  EXPECT_FALSE(grouped->isFocused());
}

TEST_F(InputFieldTest, ShortcutKeysAreMutedWhileAFieldHasFocus) {
  InputField* field = MakeField("f", {100, 100});
  ClickAt({100, 100});
  // Checked by a behaviour's Update in the same frames as the field's, whatever their order.
  struct Probe : Behaviour {
    std::vector<int32_t> seen;
    void Update() override {
      for (int32_t k : {kBackquote, kA, kEscape, kBackspace, kReturn, kF1})
        if (Input::GetKeyDown(k)) seen.push_back(k);
    }
  };
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  world.StepFrame();
  for (int32_t k : {kBackquote, kA, kBackspace, kReturn, kF1}) Key(k);
  EXPECT_EQ(probe->seen, (std::vector<int32_t>{kReturn, kF1}));
  EXPECT_TRUE(Input::GetKeyDownRaw(kF1));

  // The Escape that ends the edit is muted too, even though focus ends within that frame.
  probe->seen.clear();
  Key(kEscape);
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(probe->seen.empty());
  Key(kEscape);
  Key(kBackquote);
  EXPECT_EQ(probe->seen, (std::vector<int32_t>{kEscape, kBackquote}));
}

}  // namespace
