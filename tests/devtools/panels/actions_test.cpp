/*
 * Tests the window that turns a behaviour's marked members into function rows and editable field
 * rows, and the toggle widget that bool rows use. The fixture builds the window inactive, wires
 * its pivot and row templates, and activates it last, because enabling is what makes the rows.
 * Tests find a row by its caption, edit through the row's widgets and then read the marked
 * behaviour directly, so they cover the path from widget to member. The toggle test stands apart,
 * with a world and widget of its own.
 */
#include "devtools/panels/actions.h"

#include <string>
#include <vector>

#include "devtools/panels/actions_function.h"
#include "devtools/panels/actions_variable.h"
#include "devtools/panels/boolean_ui.h"
#include "devtools/panels/marked_behaviour.h"
#include "devtools/panels/vector2_ui.h"
#include "devtools/panels/vector3_ui.h"
#include "devtools/panels/velmo_debugger_prefab.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace wktest {
namespace {

// The actions window over one marked behaviour, built inactive so that the test enables it.
class ActionsTest : public WorldTest {
 protected:
  void SetUp() override {
    marked = platform::GameObject::Create("Marked")->AddComponent<MarkedBehaviour>();
    window = platform::GameObject::CreateWith<platform::RectTransform>("Actions");
    window->SetActive(false);
    actions = window->AddComponent<Velmo::Actions>();
    pivot = platform::GameObject::CreateWith<platform::RectTransform>("Pivot", window->transform())->transform();
    // A pivot child that is no row. It holds sibling index 0, so the tests can see that rows are
    // placed after it and that clearing the rows spares it.
    platform::GameObject::CreateWith<platform::RectTransform>("Caption", pivot);
    actions->generalPivot = pivot;
    actions->fieldRowTemplate = wardkeep::ActionsVariableRowPrefab();
    actions->functionRowTemplate = wardkeep::ActionsFunctionRowPrefab();
    window->SetActive(true);
  }
  // Finds a field row by its exact caption, or returns null. The list mixes both kinds of row, so
  // a row without the component is skipped. The pointer is good only until the window is disabled,
  // which destroys the rows.
  Velmo::ActionsVariable* Field(const std::string& name) {
    for (auto& row : actions->instantedPanels)
      if (auto* v = row->GetComponent<Velmo::ActionsVariable>(); v && v->text->text == name) return v;
    return nullptr;
  }
  Velmo::ActionsFunction* Function(const std::string& name) {
    for (auto& row : actions->instantedPanels)
      if (auto* f = row->GetComponent<Velmo::ActionsFunction>(); f && f->text->text == name) return f;
    return nullptr;
  }
  MarkedBehaviour* marked = nullptr;
  platform::GameObject* window = nullptr;
  platform::Transform* pivot = nullptr;
  Velmo::Actions* actions = nullptr;
};

TEST_F(ActionsTest, EnablingMakesFunctionRowsSecondAndFieldRowsLastWithAlternatingStripes) {
  // One function and six editable fields (the watched-only ones are not editable).
  ASSERT_EQ(actions->instantedPanels.size(), 7u);
  Velmo::ActionsFunction* ping = Function("Ping");
  ASSERT_NE(ping, nullptr);
  EXPECT_EQ(ping->transform()->GetSiblingIndex(), 1);  // after the caption
  EXPECT_EQ(pivot->GetChild(pivot->childCount() - 1)->gameObject(), Field("size")->gameObject());

  // Collects the stripes in list order, whichever kind each row is, so the alternation must carry
  // on across the change from function row to field rows.
  std::vector<bool> stripes;
  for (auto& row : actions->instantedPanels) {
    if (auto* f = row->GetComponent<Velmo::ActionsFunction>()) stripes.push_back(f->isDark);
    if (auto* v = row->GetComponent<Velmo::ActionsVariable>()) stripes.push_back(v->isDark);
  }
  EXPECT_EQ(stripes, (std::vector<bool>{false, true, false, true, false, true, false}));
  EXPECT_EQ(Field("count")->background->color(), Field("count")->darkColor);  // the second row
  EXPECT_NE(Field("speed")->background->color(), Field("speed")->darkColor);
}

TEST_F(ActionsTest, DisablingDestroysTheRowsAndEnablingMakesThemAgain) {
  // A copy, because disabling empties the window's own list. The copied references then show
  // whether the objects themselves are gone.
  std::vector<platform::Ref<platform::GameObject>> made = actions->instantedPanels;
  window->SetActive(false);
  // The rows are checked after a frame, which gives their destruction time to finish.
  world.StepFrame();
  for (auto& row : made) EXPECT_FALSE(row);
  EXPECT_TRUE(actions->instantedPanels.empty());
  EXPECT_EQ(pivot->childCount(), 1);  // the caption

  window->SetActive(true);
  EXPECT_EQ(actions->instantedPanels.size(), 7u);
}

TEST_F(ActionsTest, AFunctionRowCallsItsFunction) {
  Function("Ping")->ExecuteCommand();
  Function("Ping")->ExecuteCommand();
  EXPECT_EQ(marked->calls, 2);
}

// Pins the type codes: 0 int, 1 float, 2 string, 3 bool, 4 Vector3, 5 Vector2. For each code
// exactly one editor may be active, with 0 to 2 sharing the input field.
TEST_F(ActionsTest, EachKindGetsItsEditor) {
  using CT = platform::InputField::ContentType;
  struct Case {
    const char* name;
    int type;
    bool input;
    CT content;
    const char* shown;
  };
  // For the last three cases the content type and shown text are fillers, since they are compared
  // only when the input field is in use.
  for (const Case& c :
       {Case{"count", 0, true, CT::IntegerNumber, "3"}, Case{"speed", 1, true, CT::DecimalNumber, "1.5"},
        Case{"title", 2, true, CT::Standard, "keep"}, Case{"enabledFlag", 3, false, CT::Standard, ""},
        Case{"offset", 4, false, CT::Standard, ""}, Case{"size", 5, false, CT::Standard, ""}}) {
    SCOPED_TRACE(c.name);
    Velmo::ActionsVariable* row = Field(c.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->type, c.type);
    EXPECT_EQ(row->inputField->gameObject()->activeSelf(), c.input);
    EXPECT_EQ(row->booleanUI->gameObject()->activeSelf(), c.type == 3);
    EXPECT_EQ(row->vector3UI->gameObject()->activeSelf(), c.type == 4);
    EXPECT_EQ(row->vector2UI->gameObject()->activeSelf(), c.type == 5);
    if (c.input) {
      EXPECT_EQ(row->inputField->contentType, c.content);
      EXPECT_EQ(row->inputField->text(), c.shown);
    }
  }
}

TEST_F(ActionsTest, TextEditsWriteBackAtOnce) {
  struct Case {
    const char* name;
    const char* typed;
    std::string expected;  // the field afterwards, as text
  };
  for (const Case& c : {Case{"count", "12", "12"}, Case{"count", "-4", "-4"}, Case{"speed", "0.25", "0.25"},
                        Case{"title", "hello world", "hello world"}}) {
    SCOPED_TRACE(std::string(c.name) + " <- " + c.typed);
    // SetText notifies, so the write happens inside this call and no frame is stepped before the
    // member is read.
    Field(c.name)->inputField->SetText(c.typed);
    // The float goes through ToText because std::to_string would give "0.250000" for 0.25 and miss
    // the expected text.
    const std::string now = std::string(c.name) == "count"   ? std::to_string(marked->count)
                            : std::string(c.name) == "speed" ? Velmo::ToText(marked->speed)
                                                             : marked->title;
    EXPECT_EQ(now, c.expected);
  }
  EXPECT_EQ(marked->edits, 2);  // the field's own after-edit hook ran for each int write
}

TEST_F(ActionsTest, TextThatIsNoNumberLeavesTheFieldAlone) {
  // Setting the text silently and then calling the handler runs the parse once on exactly this
  // text. An empty field and a lone minus are what a user passes through while typing, for example
  // on the way to "-4".
  Field("count")->inputField->SetTextWithoutNotify("");
  Field("count")->OnTextChanged();
  Field("speed")->inputField->SetTextWithoutNotify("-");
  Field("speed")->OnTextChanged();
  EXPECT_EQ(marked->count, 3);
  EXPECT_FLOAT_EQ(marked->speed, 1.5f);
  // An unchanged count could also come from writing 3 again. Zero edits proves that no write took
  // place.
  EXPECT_EQ(marked->edits, 0);
}

TEST_F(ActionsTest, TheToggleWritesTheBoolBack) {
  Velmo::BooleanUI* toggle = Field("enabledFlag")->booleanUI;
  toggle->SwitchBool();
  EXPECT_TRUE(marked->enabledFlag);
  toggle->SwitchBool();
  EXPECT_FALSE(marked->enabledFlag);
}

TEST_F(ActionsTest, AVectorComponentEditWritesTheVectorBack) {
  Velmo::Vector3UI* v3 = Field("offset")->vector3UI;
  EXPECT_EQ(v3->y->text(), "2");
  v3->y->SetText("-7.5");
  // Only y was typed, so x and z must keep their 1 and 3 although the vector is written back
  // whole.
  EXPECT_EQ(marked->offset, (platform::Vector3{1, -7.5f, 3}));
  Velmo::Vector2UI* v2 = Field("size")->vector2UI;
  v2->x->SetText("9");
  EXPECT_EQ(marked->size, (platform::Vector2{9, 5}));
}

TEST(BooleanUITest, InitPlacesAtOnceAndSetBooleanMovesInATenthOfASecond) {
  TestWorld world;
  platform::GameObject* go = platform::GameObject::CreateWith<platform::RectTransform>("Toggle");
  auto* ui = go->AddComponent<Velmo::BooleanUI>();
  // The cast down from Transform holds because the dot is created with a RectTransform.
  ui->dotPosition = static_cast<platform::RectTransform*>(
      platform::GameObject::CreateWith<platform::RectTransform>("Dot", go->transform())->transform());
  ui->dotColor = ui->dotPosition->gameObject()->AddComponent<platform::Image>();
  int raised = 0;
  // The expectation inside also guards Init: if Init(false) raised the event, the state would be
  // false here and the test would fail.
  ui->onSwitch.Subscribe([&](Velmo::BooleanUI& b) {
    ++raised;
    EXPECT_TRUE(b.boolState);  // raised after the flip
  });

  ui->Init(false);
  EXPECT_FLOAT_EQ(ui->dotPosition->anchoredPosition().x, -25);
  EXPECT_EQ(ui->dotColor->color(), Velmo::BooleanUI::kOffColor);

  ui->SwitchBool();
  EXPECT_EQ(raised, 1);
  // Half of the tenth of a second has passed, so the dot must be strictly between its ends at -25
  // and 25. The exact midpoint is not required.
  world.Step(0.05);
  EXPECT_GT(ui->dotPosition->anchoredPosition().x, -25);
  EXPECT_LT(ui->dotPosition->anchoredPosition().x, 25);
  // This brings the total to 0.15 seconds, past the end of the move, so the dot must rest at
  // exactly 25 and not overshoot.
  world.Step(0.1);
  EXPECT_FLOAT_EQ(ui->dotPosition->anchoredPosition().x, 25);
  EXPECT_EQ(ui->dotColor->color(), Velmo::BooleanUI::kOnColor);

  // No time is stepped before the check, so the dot must jump back from 25 instead of sliding.
  ui->Init(false);
  EXPECT_FLOAT_EQ(ui->dotPosition->anchoredPosition().x, -25);
}

// A small or large float is shown in plain digits, which the decimal filter keeps, so an edit that
// changes nothing writes the same value back.
TEST_F(ActionsTest, ADecimalFieldShowsPlainDigitsThatReadBackTheSame) {
  // Default stream formatting would show the first two as 1e-05 and 1.5e+06. The third covers the
  // sign and the fraction.
  for (float value : {0.00001f, 1500000.0f, -2.5f}) {
    SCOPED_TRACE(value);
    marked->speed = value;
    window->SetActive(false);
    window->SetActive(true);  // the rows are made anew
    Velmo::ActionsVariable* row = Field("speed");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->inputField->text().find('e'), std::string::npos) << row->inputField->text();
    // Runs the handler on the text as shown, like an edit that changes nothing.
    row->OnTextChanged();
    EXPECT_FLOAT_EQ(marked->speed, value);
  }
}
}  // namespace
}  // namespace wktest
