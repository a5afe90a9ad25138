/*
 * Puts the application's version on the label once; later enables leave the text as it is.
 */
#include "screens/menu/version_text.h"

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

void VersionText::OnEnable() {
  if (!firstEnable_) return;
  firstEnable_ = false;
  if (auto* text = GetComponent<platform::Text>()) text->SetText("v" + platform::Application::version());
}
