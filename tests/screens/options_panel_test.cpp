/*
 * Tests the options panel on its own beside a sound manager, the loading of its privacy address
 * from content, and the panel inside a running battle. Stored switches flow from Prefs into the
 * panel's options and on to the sound manager's mute reasons and the haptics switch. Pausing goes
 * through named reasons in TimeManager, which a battle turns into the time scale when a frame is
 * stepped. Much of this state is static, so the fixtures reset it around the tests. The leaving
 * tests follow lives, pause reasons and the active scene together.
 */
#include "screens/options_panel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "content/content_database.h"
#include "platform/app/application.h"
#include "platform/app/input.h"
#include "platform/audio/audio.h"
#include "platform/audio/haptics.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "screens/effects/sound_manager.h"
#include "screens/menu_scene.h"
#include "support/test_world.h"
#include "toolkit/time_manager.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;
using platform::AudioTrack;
using platform::Haptics;
using platform::Prefs;

constexpr int32_t kEscape = 27;

bool Holds(const std::vector<std::string>& reasons, const std::string& reason) {
  return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
}

// Counts over the whole request log, so the number keeps growing until ClearRequests() is called.
// The toggle test relies on this when it compares totals after its first and second press.
int SelectionHaptics() {
  int n = 0;
  for (const platform::HapticRequest& r : Haptics::Requests())
    if (r.kind == platform::HapticRequest::Kind::Preset && r.preset == platform::HapticPreset::Selection) ++n;
  return n;
}

// A ToggleOption is reached through its image, so the button is looked up on the image's object.
// The result is null when the option has no image.
platform::Button* ToggleButton(const ToggleOption& opt) {
  return opt.buttonImage ? opt.buttonImage->gameObject()->GetComponent<platform::Button>() : nullptr;
}

// The path starts below the panel's own transform and joins child names with a slash, as in
// "OptionsPanel/LeaveBattleButton". A path that is not found gives null.
platform::Button* FindButton(OptionsPanel* panel, const char* path) {
  platform::Transform* t = panel->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<platform::Button>() : nullptr;
}

// The haptics switch, the audio player's mute state and the content are process-wide: each test
// starts and ends with everything on and the default content.
void ResetSharedState() {
  Haptics::SetEnabled(true);
  // Requests left over from an earlier test would be counted by SelectionHaptics().
  Haptics::ClearRequests();
  platform::Audio::Recorder().SetMute(AudioTrack::Music, false);
  platform::Audio::Recorder().SetMute(AudioTrack::SFX, false);
}

// A panel with a sound manager beside it, no battle and no pause control.
class OptionsPanelTest : public WorldTest {
 protected:
  void SetUp() override {
    ResetSharedState();
    // A new database holds the default settings, so a privacy address changed by one test does not
    // reach the next.
    ContentDatabase::SetInstance(std::make_unique<ContentDatabase>());
  }
  void TearDown() override {
    // Pause reasons and the time scale are static and outlive the panel, so a test that ends
    // paused would leave the next one frozen.
    TimeManager::RemoveAllReasonsForPause();
    platform::Time::timeScale = 1;
    ContentDatabase::SetInstance(nullptr);
    ResetSharedState();
  }

  // The sound manager has to exist before the panel, because the panel applies the stored settings
  // as it wakes and can mute only a manager it finds. The manager is kept in sound for the tests
  // to inspect and destroy.
  OptionsPanel* Build(bool inBattle = false) {
    sound = platform::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    return wardkeep::BuildOptionsPanel(inBattle);
  }

  SoundManager* sound = nullptr;
};

// ---- stored settings ----

TEST_F(OptionsPanelTest, WithNoStoredSettingsEverythingIsOn) {
  OptionsPanel* panel = Build();
  ASSERT_NE(panel, nullptr);
  for (ToggleOption* opt : {&panel->musicOption, &panel->sfxOption, &panel->vibrateOption}) {
    EXPECT_TRUE(opt->active);
    ASSERT_NE(opt->buttonImage, nullptr);
    EXPECT_EQ(opt->buttonImage->color(), panel->greenButton);
    ASSERT_NE(opt->enabledTick, nullptr);
    EXPECT_TRUE(opt->enabledTick->activeSelf());
  }
  EXPECT_TRUE(Haptics::enabled());
  EXPECT_FALSE(Holds(sound->reasonsForMuteMusic, OptionsPanel::kSoundReason));
  EXPECT_FALSE(Holds(sound->reasonsForMuteSFX, OptionsPanel::kSoundReason));
  // The panel starts closed and the game running.
  EXPECT_FALSE(panel->paused);
  EXPECT_FALSE(panel->optionsPanel->activeSelf());
  EXPECT_FALSE(panel->background->gameObject()->activeSelf());
  EXPECT_FALSE(TimeManager::Paused());
}

// One stored number and the state it should leave in all three options. Only the named key is
// written, so the other two options show their default of on.
struct StoredCase {
  const char* key;
  int stored;
  bool musicOn, sfxOn, vibrateOn;
};

// Only a stored 1 means on; any other number is off.
TEST_F(OptionsPanelTest, StoredSettingsAreAppliedWhenThePanelWakes) {
  const StoredCase cases[] = {
      {OptionsPanel::kMusicKey, 0, false, true, true},   {OptionsPanel::kSfxKey, 0, true, false, true},
      {OptionsPanel::kVibrateKey, 0, true, true, false}, {OptionsPanel::kMusicKey, 2, false, true, true},
      {OptionsPanel::kSfxKey, 1, true, true, true},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    // Without this the music value 0 from the first case would still be stored in the second,
    // which expects music to be on.
    Prefs::DeleteAll();
    ResetSharedState();
    Prefs::SetInt(c.key, c.stored);
    OptionsPanel* panel = Build();
    EXPECT_EQ(panel->musicOption.active, c.musicOn);
    EXPECT_EQ(panel->sfxOption.active, c.sfxOn);
    EXPECT_EQ(panel->vibrateOption.active, c.vibrateOn);
    EXPECT_EQ(Holds(sound->reasonsForMuteMusic, "settings"), !c.musicOn);
    EXPECT_EQ(Holds(sound->reasonsForMuteSFX, "settings"), !c.sfxOn);
    // The mute reason has to reach the audio player as well, not just the manager's list.
    EXPECT_EQ(platform::Audio::Recorder().IsMuted(AudioTrack::Music), !c.musicOn);
    EXPECT_EQ(platform::Audio::Recorder().IsMuted(AudioTrack::SFX), !c.sfxOn);
    EXPECT_EQ(Haptics::enabled(), c.vibrateOn);
    // Picks the one option that the case switches off. When all three are on it falls through to
    // vibrateOption, and the condition below skips the check.
    const ToggleOption& off = !c.musicOn ? panel->musicOption : !c.sfxOn ? panel->sfxOption : panel->vibrateOption;
    if (!(c.musicOn && c.sfxOn && c.vibrateOn)) {
      EXPECT_EQ(off.buttonImage->color(), panel->redButton);
      EXPECT_FALSE(off.enabledTick->activeSelf());
    }
    // Destroyed objects are gone after the next frame, so the step keeps this case's panel and
    // sound manager from being found in the next one.
    platform::Object::Destroy(panel->gameObject());
    platform::Object::Destroy(sound->gameObject());
    world.StepFrame();
  }
}

TEST_F(OptionsPanelTest, ApplyStoredSettingsWorksWithoutAPanel) {
  Prefs::SetInt(OptionsPanel::kMusicKey, 0);
  Prefs::SetInt(OptionsPanel::kVibrateKey, 0);
  // No sound manager yet: the haptics switch still follows the setting.
  OptionsPanel::ApplyStoredSettings();
  EXPECT_FALSE(Haptics::enabled());

  // Switched back on by hand, so the second call has to turn haptics off again and cannot pass on
  // the result of the first.
  Haptics::SetEnabled(true);
  sound = platform::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  OptionsPanel::ApplyStoredSettings();
  EXPECT_FALSE(Haptics::enabled());
  EXPECT_TRUE(Holds(sound->reasonsForMuteMusic, "settings"));
  // No value is stored for sound effects, so they keep their default of on.
  EXPECT_FALSE(Holds(sound->reasonsForMuteSFX, "settings"));
}

// ---- toggles ----

struct ToggleCase {
  const char* name;
  // A pointer to member, because the table is written before any panel exists. It is bound to each
  // new panel with panel->*c.option.
  ToggleOption OptionsPanel::*option;
  const char* key;
};

TEST_F(OptionsPanelTest, PressingAToggleFlipsStoresAndAppliesIt) {
  const ToggleCase cases[] = {
      {"music", &OptionsPanel::musicOption, OptionsPanel::kMusicKey},
      {"sfx", &OptionsPanel::sfxOption, OptionsPanel::kSfxKey},
      {"vibrate", &OptionsPanel::vibrateOption, OptionsPanel::kVibrateKey},
  };
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    ResetSharedState();
    OptionsPanel* panel = Build();
    panel->Pause();  // the toggles are pressed on the open panel
    ToggleOption& opt = panel->*c.option;
    platform::Button* button = ToggleButton(opt);
    ASSERT_NE(button, nullptr);
    // Tells whether the setting is on where it takes effect: no "settings" mute reason for music
    // or sound effects, or the haptics switch for vibration. Comparing the member pointers chooses
    // which of these to read.
    auto applied = [&] {
      if (c.option == &OptionsPanel::musicOption) return !Holds(sound->reasonsForMuteMusic, "settings");
      if (c.option == &OptionsPanel::sfxOption) return !Holds(sound->reasonsForMuteSFX, "settings");
      return Haptics::enabled();
    };

    button->Press();
    EXPECT_FALSE(opt.active);
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Prefs::GetInt(c.key, -1), 0);
    EXPECT_FALSE(applied());
    EXPECT_EQ(opt.buttonImage->color(), panel->redButton);
    EXPECT_FALSE(opt.enabledTick->activeSelf());
    // The selection pulse follows the new setting: none once vibration is off.
    EXPECT_EQ(SelectionHaptics(), c.option == &OptionsPanel::vibrateOption ? 0 : 1);

    button->Press();
    EXPECT_TRUE(opt.active);
    EXPECT_EQ(Prefs::GetInt(c.key, -1), 1);
    EXPECT_TRUE(applied());
    EXPECT_EQ(opt.buttonImage->color(), panel->greenButton);
    EXPECT_TRUE(opt.enabledTick->activeSelf());
    // The total since the reset. Music and sound effects pulse on both presses, which makes 2;
    // vibration is silent when it goes off and pulses when it comes back on, which makes 1.
    EXPECT_EQ(SelectionHaptics(), c.option == &OptionsPanel::vibrateOption ? 1 : 2);

    platform::Object::Destroy(panel->gameObject());
    platform::Object::Destroy(sound->gameObject());
    world.StepFrame();
  }
}

// A setting switched off survives into the next scene's panel.
TEST_F(OptionsPanelTest, ASwitchedOffSettingHoldsForTheNextPanel) {
  OptionsPanel* first = Build();
  first->ToggleSFX();
  platform::Object::Destroy(first->gameObject());
  world.StepFrame();
  // Lifts the mute left by the first panel, so the last check can pass only if the second panel
  // puts it back from the stored setting.
  sound->RestoreSFX("settings");
  // Build() would add a second sound manager; here the existing one has to carry over to the new
  // panel.
  OptionsPanel* second = wardkeep::BuildOptionsPanel(false);
  EXPECT_FALSE(second->sfxOption.active);
  EXPECT_EQ(second->sfxOption.buttonImage->color(), second->redButton);
  EXPECT_TRUE(Holds(sound->reasonsForMuteSFX, "settings"));
}

// ---- instance ----

TEST_F(OptionsPanelTest, InstanceFindsAnInactivePanelAndActivatesIt) {
  OptionsPanel* panel = Build();
  panel->gameObject()->SetActive(false);
  EXPECT_EQ(OptionsPanel::Instance(), panel);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  platform::Object::Destroy(panel->gameObject());
  world.StepFrame();
  // Instance() has to notice that the panel it returned before is gone.
  EXPECT_EQ(OptionsPanel::Instance(), nullptr);
}

TEST_F(OptionsPanelTest, TheOptionsButtonOpensThePanel) {
  OptionsPanel* panel = Build();
  platform::Canvas* hud = platform::Canvas::Create("Hud", 10);
  // The button is given a parent, a position and a size but no panel, so it has to find the panel
  // itself when pressed.
  platform::Button* button = wardkeep::AddOptionsButton(hud->transform(), {62, 62}, 96);
  ASSERT_NE(button, nullptr);
  button->Press();
  EXPECT_TRUE(panel->paused);
  EXPECT_TRUE(panel->optionsPanel->activeSelf());
  EXPECT_TRUE(TimeManager::HasReasonForPause(OptionsPanel::kPauseReason));
}

// ---- pause ----

TEST_F(OptionsPanelTest, TheDimFadesInAndOutOnRealTime) {
  OptionsPanel* panel = Build();
  platform::Time::timeScale = 0;  // the game is paused: only real-time work moves
  panel->Pause();
  platform::Image* dim = panel->background;
  EXPECT_TRUE(dim->gameObject()->activeSelf());
  EXPECT_TRUE(dim->raycastTarget);
  // Pause() switches the dim on fully transparent and leaves the fade to the following frames.
  EXPECT_EQ(dim->color().a, 0);
  world.Step(0.6);
  EXPECT_FLOAT_EQ(dim->color().a, OptionsPanel::kBackgroundAlpha);

  // With false the panel closes at once and the dim fades out behind it. With true, as further
  // down, the dim is switched off in the same call.
  panel->Unpause(false);
  EXPECT_FALSE(panel->optionsPanel->activeSelf());
  EXPECT_TRUE(dim->gameObject()->activeSelf());  // still fading
  // The checks fall at 0.4 and 0.9 seconds after Unpause(). At the first the dim is still active
  // but below its full alpha, and by the second it has been switched off.
  world.Step(0.4);
  EXPECT_TRUE(dim->gameObject()->activeSelf());
  EXPECT_LT(dim->color().a, OptionsPanel::kBackgroundAlpha);
  world.Step(0.5);
  EXPECT_FALSE(dim->gameObject()->activeSelf());

  // No frame passes between the two calls, so hiding at once also has to work on a fade that has
  // only just begun.
  panel->Pause();
  panel->Unpause(true);
  EXPECT_FALSE(dim->gameObject()->activeSelf());
}

// Pause() adds a named reason and leaves the time scale to others, while TogglePause() writes 0 or
// 1 to it and keeps its own paused flag in step.
TEST_F(OptionsPanelTest, TogglePauseSetsTheTimeScaleDirectly) {
  OptionsPanel* panel = Build();
  panel->TogglePause();
  EXPECT_TRUE(panel->paused);
  EXPECT_EQ(platform::Time::timeScale, 0);
  EXPECT_TRUE(panel->optionsPanel->activeSelf());
  EXPECT_FALSE(TimeManager::Paused());  // no reason is involved
  world.StepFrame();
  EXPECT_EQ(platform::Time::timeScale, 0);  // no pause control here rewrites it

  panel->TogglePause();
  EXPECT_FALSE(panel->paused);
  EXPECT_EQ(platform::Time::timeScale, 1);
  EXPECT_FALSE(panel->optionsPanel->activeSelf());
}

// ---- privacy policy ----

TEST_F(OptionsPanelTest, PrivacyPolicyOpensTheConfiguredWebAddress) {
  OptionsPanel* panel = Build();
  panel->Pause();
  ASSERT_NE(FindButton(panel, "OptionsPanel/PrivacyPolicyButton"), nullptr);
  FindButton(panel, "OptionsPanel/PrivacyPolicyButton")->Press();
  ASSERT_EQ(platform::Application::OpenedURLs().size(), 1u);
  EXPECT_EQ(platform::Application::OpenedURLs()[0], ContentDatabase::Instance().settings.privacyPolicyUrl);
  // The fixture uses the default content, so this also shows that the built-in address is one the
  // panel agrees to open.
  EXPECT_TRUE(platform::Application::OpenedURLs()[0].starts_with("https://"));
}

TEST_F(OptionsPanelTest, PrivacyPolicyRefusesAnAddressThatIsNotAWebPage) {
  OptionsPanel* panel = Build();
  // The list covers other schemes, a web scheme with no host after it, and a space inside the
  // path. Each one has to open nothing and log an error.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "https://", "mailto:x@wardkeep.example",
                          "https://wardkeep.example/a b"}) {
    SCOPED_TRACE(url);
    // Written straight into the settings, past the loader's check, so OpenPrivacyPolicy() has to
    // refuse the address by itself.
    ContentDatabase::Instance().settings.privacyPolicyUrl = url;
    // A new capture for each address keeps the error of an earlier one from satisfying the check.
    LogCapture log;
    panel->OpenPrivacyPolicy();
    EXPECT_TRUE(platform::Application::OpenedURLs().empty());
    EXPECT_TRUE(log.AnyErrorContains("privacy policy address"));
  }
}

// json is the raw value as it stands in the file, quotes included, so that a bare number can be
// tried as well as strings.
struct ContentUrlCase {
  const char* json;
  bool accepted;
};

TEST(OptionsPanelContent, ThePrivacyAddressFromTheSettingsMustBeAWebAddress) {
  // A refused address must leave this default in place, and the load still has to return usable
  // content.
  const std::string defaultUrl = GameSettings{}.privacyPolicyUrl;
  const ContentUrlCase cases[] = {
      {R"("https://wardkeep.example/legal/privacy")", true},
      {R"("HTTP://wardkeep.example/p")", true},
      {R"("file:///home/player/.ssh/id_rsa")", false},
      {R"("wardkeep.example/privacy")", false},
      {"42", false},
  };
  for (const ContentUrlCase& c : cases) {
    SCOPED_TRACE(c.json);
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load() reads it. The last case, for example, writes {"privacyPolicyUrl": 42}.
    std::ofstream(dir.File("settings.json")) << R"({"privacyPolicyUrl": )" << c.json << "}";
    ContentDatabase::LoadResult result = ContentDatabase::Load(dir.path());
    // Only an error for this file and this path counts, so other errors from the load do not
    // decide the case.
    bool reported = false;
    for (const ContentError& e : result.errors)
      if (e.file == "settings.json" && e.path == "/privacyPolicyUrl") reported = true;
    EXPECT_EQ(reported, !c.accepted);
    // The quotes are put back to match the raw JSON. The case with a capital HTTP shows that an
    // accepted address is kept as written.
    if (c.accepted)
      EXPECT_EQ("\"" + result.content->settings.privacyPolicyUrl + "\"", c.json);
    else
      EXPECT_EQ(result.content->settings.privacyPolicyUrl, defaultUrl);
  }
}

// ---- in a battle ----

class OptionsPanelBattleTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ResetSharedState();
    // BackToMenu() ends in the menu scene, which has to be registered before it can be loaded.
    wardkeep::RegisterMenuScene();
  }
  void TearDown() override {
    ResetSharedState();
    BattleTest::TearDown();
  }

  void StartNormal() {
    content.AddWorld(2, 1);
    content.Plain().speed = 0;
    StartBattle();
    world.StepFrame();
    // The panel here belongs to the battle scene itself, so the tests work on the one that the
    // battle's own input and pause handling use.
    panel = OptionsPanel::Instance();
    ASSERT_NE(panel, nullptr);
  }
  void StartHunt() {
    content.AddWorld(2, 1);
    content.Plain().speed = 0;
    // The managers are needed early because the mode and the hunt are set on levelManager, and
    // both have to be chosen before the battle starts.
    CreateManagers();
    levelManager->SetGameMode(LevelManager::GameMode::Hunt);
    levelManager->SetSelectedHunt(content.worlds[0]->hunts[0]);
    StartBattle();
    world.StepFrame();
    panel = OptionsPanel::Instance();
    ASSERT_NE(panel, nullptr);
  }
  const std::string& SceneName() { return platform::SceneManager::GetActiveScene().name(); }

  OptionsPanel* panel = nullptr;
};

TEST_F(OptionsPanelBattleTest, PauseHoldsOnlyItsOwnReason) {
  StartNormal();
  panel->Pause();
  panel->Pause();  // a second press is no second hold
  // A reason changes the time scale only when a frame runs, so the checks of the scale in this
  // test come after a step.
  world.StepFrame();
  EXPECT_EQ(platform::Time::timeScale, 0);
  TimeManager::AddReasonForPause("CardSelectionUI");

  // One Unpause() has to undo both Pause() calls, while the reason added by the card screen stays.
  panel->Unpause();
  EXPECT_FALSE(TimeManager::HasReasonForPause(OptionsPanel::kPauseReason));
  EXPECT_TRUE(TimeManager::HasReasonForPause("CardSelectionUI"));
  world.StepFrame();
  EXPECT_EQ(platform::Time::timeScale, 0);  // the card screen still holds the game

  TimeManager::RemoveReasonForPause("CardSelectionUI");
  world.StepFrame();
  EXPECT_EQ(platform::Time::timeScale, 1);
}

TEST_F(OptionsPanelBattleTest, EscapeOpensAndClosesThePausePanel) {
  StartNormal();
  platform::Input::Push(platform::KeyEvent{kEscape, true});
  world.StepFrame();
  EXPECT_TRUE(panel->paused);
  EXPECT_TRUE(TimeManager::HasReasonForPause(OptionsPanel::kPauseReason));
  // The panel's own pause now holds the game, so the key has to be read while paused too.
  platform::Input::Push(platform::KeyEvent{kEscape, true});
  world.StepFrame();
  EXPECT_FALSE(panel->paused);
  EXPECT_FALSE(TimeManager::Paused());
}

TEST_F(OptionsPanelBattleTest, EscapeNeverOpensOverAnotherPauseOrADecidedBattle) {
  StartNormal();
  for (const char* reason : {"CardSelectionUI", "Revive"}) {
    SCOPED_TRACE(reason);
    TimeManager::AddReasonForPause(reason);
    platform::Input::Push(platform::KeyEvent{kEscape, true});
    world.StepFrame();
    EXPECT_FALSE(panel->paused);
    EXPECT_FALSE(panel->optionsPanel->activeSelf());
    TimeManager::RemoveAllReasonsForPause();
  }
  // The loop has cleared its reasons, so this flag alone has to keep the panel shut.
  battle.gameManager->gameTechnicallyOver = true;
  platform::Input::Push(platform::KeyEvent{kEscape, true});
  world.StepFrame();
  EXPECT_FALSE(panel->paused);
}

struct ModeCase {
  const char* name;
  bool hunt;
};

TEST_F(OptionsPanelBattleTest, TheExitPanelShowsWhatLeavingCosts) {
  content.AddWorld(2, 1);
  // Only the managers are created and no battle is started: the panel picks the picture of the
  // cost from the level manager's game mode.
  CreateManagers();
  for (const ModeCase& c : {ModeCase{"normal", false}, ModeCase{"hunt", true}}) {
    SCOPED_TRACE(c.name);
    if (c.hunt) {
      levelManager->SetGameMode(LevelManager::GameMode::Hunt);
      levelManager->SetSelectedHunt(content.worlds[0]->hunts[0]);
    } else {
      levelManager->SetGameMode(LevelManager::GameMode::Normal);
    }
    OptionsPanel* p = wardkeep::BuildOptionsPanel(true);
    p->Pause();
    FindButton(p, "OptionsPanel/LeaveBattleButton")->Press();
    EXPECT_TRUE(p->exitBattlePanel->activeSelf());
    EXPECT_FALSE(p->optionsPanel->activeSelf());
    EXPECT_EQ(p->loseHeartImg->activeSelf(), !c.hunt);
    EXPECT_EQ(p->loseBossTicketImg->activeSelf(), c.hunt);
    // Moving to the exit panel swaps what is shown but keeps the pause, and going back with the
    // stay button keeps it as well.
    EXPECT_TRUE(p->paused);

    FindButton(p, "ExitBattlePanel/StayButton")->Press();
    EXPECT_FALSE(p->exitBattlePanel->activeSelf());
    EXPECT_TRUE(p->optionsPanel->activeSelf());
    EXPECT_TRUE(TimeManager::HasReasonForPause(OptionsPanel::kPauseReason));
    // The panel is destroyed while its pause is still held, so the reasons are cleared by hand
    // before the next mode is tried.
    platform::Object::Destroy(p->gameObject());
    TimeManager::RemoveAllReasonsForPause();
    world.StepFrame();
  }
}

TEST_F(OptionsPanelBattleTest, LeavingANormalBattleCostsExactlyOneLifeEvenOnADoublePress) {
  StartNormal();
  const int lives = playerData->Lives();
  // With a single life a second loss might not show in the count, so more than one is required.
  ASSERT_GT(lives, 1);
  panel->Pause();
  panel->OpenExitBattlePanel();
  platform::Button* leave = FindButton(panel, "ExitBattlePanel/LeaveButton");
  ASSERT_NE(leave, nullptr);
  // The two presses and the direct call come with no frame between them, so the first has to block
  // the others within its own call. Starting from 5 lives, for example, 4 must be left and not 2.
  leave->Press();
  leave->Press();
  panel->BackToMenu();
  EXPECT_EQ(playerData->Lives(), lives - 1);
  EXPECT_TRUE(battle.gameManager->gameTechnicallyOver);
  EXPECT_TRUE(panel->leaving());
}

struct LeaveCase {
  const char* name;
  bool hunt;
  bool alreadyDecided;
  int livesLost;
};

// TEST_P needs a fixture that also provides GetParam(). The battle fixture is inherited for its
// start helpers and its panel.
class OptionsPanelLeaveTest : public OptionsPanelBattleTest, public ::testing::WithParamInterface<LeaveCase> {};

// A world battle costs its life when it is left; a hunt was paid for with its ticket, and a
// battle already decided has had its outcome booked.
TEST_P(OptionsPanelLeaveTest, LeavingCostsALifeOnlyForAnUndecidedWorldBattle) {
  const LeaveCase& c = GetParam();
  if (c.hunt)
    StartHunt();
  else
    StartNormal();
  if (c.alreadyDecided) battle.gameManager->gameTechnicallyOver = true;
  const int lives = playerData->Lives();
  panel->BackToMenu();
  EXPECT_EQ(playerData->Lives(), lives - c.livesLost);
  EXPECT_TRUE(battle.gameManager->gameTechnicallyOver);
  // Nothing is left to take at the next start either.
  if (!c.alreadyDecided) {
    // A loss still pending here would take a second life for the same battle when the game is next
    // loaded.
    EXPECT_FALSE(PlayerData::LoseLifeOnLoad());
  }
}

// The lambda makes each case's name the suffix of its test, such as "/Hunt". GoogleTest requires
// these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Battles, OptionsPanelLeaveTest,
                         ::testing::Values(LeaveCase{"WorldBattle", false, false, 1}, LeaveCase{"Hunt", true, false, 0},
                                           LeaveCase{"DecidedWorldBattle", false, true, 0}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsPanelBattleTest, BackToMenuReleasesEveryPauseAndLoadsTheMenuAFifthOfASecondLater) {
  StartNormal();
  const std::string battleScene = SceneName();
  panel->Pause();
  // Unpause() would leave these two reasons alone; BackToMenu() has to drop them together with the
  // panel's own.
  TimeManager::AddReasonForPause("CardSelectionUI");
  TimeManager::AddReasonForPause("Revive");
  world.StepFrame();
  ASSERT_EQ(platform::Time::timeScale, 0);

  panel->BackToMenu();
  EXPECT_FALSE(TimeManager::Paused());
  EXPECT_FALSE(panel->paused);
  EXPECT_FALSE(panel->optionsPanel->activeSelf());
  // The dim goes at once here, without the fade that Unpause(false) gives.
  EXPECT_FALSE(panel->background->gameObject()->activeSelf());

  // The two steps stand on either side of the fifth of a second: 0.12 is before it, and 0.12 +
  // 0.15 = 0.27 is after it.
  world.Step(0.12);
  EXPECT_EQ(SceneName(), battleScene);  // the close effect still runs
  world.Step(0.15);
  EXPECT_EQ(SceneName(), wardkeep::kMenuSceneName);
}

// The battle runs on under the closing circle: a fall or a new pause there must neither stop the
// way out nor spend a revive ticket on the abandoned battle.
TEST_F(OptionsPanelBattleTest, AFallOrAPauseDuringTheWayOutStillLeadsToTheMenu) {
  StartNormal();
  // With a ticket in the wallet a revive could be paid for, so the unchanged count at the end
  // shows that none was.
  playerData->AddCurrency(CurrencyType::ReviveTickets, 1);
  panel->BackToMenu();
  // The damage is large enough to bring the castle down in one hit, after the way out has begun.
  battle.playerCastle->TakeDamage(1e9f);
  TimeManager::AddReasonForPause("CardSelectionUI");
  world.Step(0.3);
  EXPECT_EQ(SceneName(), wardkeep::kMenuSceneName);
  EXPECT_EQ(playerData->GetCurrencyAmount(CurrencyType::ReviveTickets), 1);
  // This reason was added after BackToMenu() had cleared the others, so the test removes it
  // itself.
  TimeManager::RemoveAllReasonsForPause();
}

}  // namespace
}  // namespace wktest
