/*
 * Tests the list that shows watched fields as live lines of the form "name: value". LoadData makes
 * the rows, so the fixture creates the marked behaviour first. After that each row follows its
 * field as frames pass and rewrites its text only when the value differs, which is why the tests
 * step the world between changing a field and reading its row.
 */
#include "devtools/panels/debugging_variable.h"

#include "devtools/panels/debugging_variables.h"
#include "devtools/panels/marked_behaviour.h"
#include "devtools/panels/velmo_debugger_prefab.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace wktest {
namespace {

class DebuggingVariablesTest : public WorldTest {
 protected:
  void SetUp() override {
    marked = platform::GameObject::Create("Marked")->AddComponent<MarkedBehaviour>();
    platform::GameObject* go = platform::GameObject::CreateWith<platform::RectTransform>("Watch");
    list = go->AddComponent<Velmo::DebuggingVariables>();
    list->spawnPivot = go->transform();
    list->debuggingVariableObj = wardkeep::DebuggingVariableRowPrefab();
    list->LoadData();
  }
  // Matches the start of the text, since the value follows the name: "watched" finds "watched: 7".
  // Returns the first match, or null.
  Velmo::DebuggingVariable* Row(const std::string& prefix) {
    for (auto* row : list->Rows())
      if (row->text->text.rfind(prefix, 0) == 0) return row;
    return nullptr;
  }
  MarkedBehaviour* marked = nullptr;
  Velmo::DebuggingVariables* list = nullptr;
};

TEST_F(DebuggingVariablesTest, MakesARowForEveryWatchedFieldOnly) {
  ASSERT_EQ(list->Rows().size(), 2u);  // the ConsoleFields are the actions window's
  ASSERT_NE(Row("watched"), nullptr);
  EXPECT_EQ(Row("watched")->text->text, "watched: 7");
  EXPECT_EQ(Row("watched")->type, 0);
  EXPECT_EQ(Row("title")->text->text, "title: keep");
  EXPECT_EQ(Row("title")->type, 2);
}

TEST_F(DebuggingVariablesTest, RewritesTheRowOnlyWhenTheValueChanges) {
  Velmo::DebuggingVariable* row = Row("watched");
  ASSERT_NE(row, nullptr);
  // A marker in the text shows whether the row wrote it again.
  row->text->text = "untouched";
  world.StepFrames(3);
  EXPECT_EQ(row->text->text, "untouched");

  marked->watched = 42;
  world.StepFrame();
  EXPECT_EQ(row->text->text, "watched: 42");
  EXPECT_EQ(row->intValue, 42);

  // The marker goes in again after the change to show that 42 has become the remembered value. A
  // row still comparing against 7 would overwrite it.
  row->text->text = "untouched";
  world.StepFrames(2);
  EXPECT_EQ(row->text->text, "untouched");
}

TEST_F(DebuggingVariablesTest, ARowWhoseOwnerIsGoneStaysAsItWas) {
  Velmo::DebuggingVariable* row = Row("title");
  ASSERT_NE(row, nullptr);
  platform::Destroy(marked->gameObject());
  // Steps frames with the owner destroyed, so the row has to cope with a missing owner and keep
  // its last text.
  world.StepFrames(2);
  EXPECT_EQ(row->text->text, "title: keep");
}

TEST_F(DebuggingVariablesTest, LoadDataReplacesTheEarlierRows) {
  // Copied before the reload, so the old rows can still be checked once the list holds new ones.
  auto before = list->instancedObjs;
  list->LoadData();
  world.StepFrame();
  for (auto& row : before) EXPECT_FALSE(row);
  // Two and not four: the second load replaces rows instead of adding to them.
  EXPECT_EQ(list->Rows().size(), 2u);
}

}  // namespace
}  // namespace wktest
