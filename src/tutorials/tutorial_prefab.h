#pragma once
// The tutorial templates: one prefab per authored tutorial (content/tutorials.json), each the shared
// tutorial screen (BuildTutorialScreen) carrying the behaviour its kind names, with the authored
// id, checkpoint flag and texts.
#include <string>
#include <vector>

#include "platform/core/prefab.h"

struct TutorialData;
class GuidedTutorial;
class TutorialObject;
class TutorialsManager;

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

// Builds the tutorial screen under `parent`: the canvas root, the dim, two rings, the pointer, the
// invisible button and one text object per text in `texts`; wires them into `tutorial`, which the
// caller has added to the returned root.
void BuildTutorialScreen(GuidedTutorial& tutorial, const std::vector<std::string>& texts);

// The root object of a tutorial screen under `parent` (a new overlay canvas), inactive: add the
// tutorial and build its screen, then activate it, so that its Awake finds everything wired.
platform::GameObject* CreateTutorialRoot(const char* name, platform::Transform* parent);

// The prefab of one authored tutorial; an empty prefab (error logged) for an unknown kind.
platform::Prefab TutorialPrefab(const TutorialData& data);

// Adds every authored tutorial of the content to `manager` (chain, then independent).
void AddContentTutorials(TutorialsManager& manager);
