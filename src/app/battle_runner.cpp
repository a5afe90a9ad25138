#include "app/battle_runner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "app/card_names.h"
#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "battle/wave_manager.h"
#include "content/battlefield_data.h"
#include "content/content_database.h"
#include "content/enemy_data.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/skill_card_data.h"
#include "content/talent_effect.h"
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "platform/app/application.h"
#include "platform/app/input_script.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"
#include "progression/talents_manager.h"
#include "progression/towers_manager.h"
#include "screens/end_game_canvas.h"
#include "skills/card_selection_ui.h"
#include "toolkit/time_manager.h"
#include "towers/projectile.h"
#include "towers/shooting_tower.h"
#include "towers/tower_level_component.h"

namespace wardkeep {
namespace {

using namespace platform;

// "12" → 12; nullopt for anything but a plain positive decimal.
std::optional<int> ParsePositive(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

std::string Range(const char* what, size_t count) {
  return count == 1 ? std::string(what) + " 1" : std::string(what) + "s 1 to " + std::to_string(count);
}

// The valid battles for an error message: "world 1 has levels 1 to 25, world 2 has levels 1 to 10".
std::string ValidBattles(const std::vector<const WorldDataScriptable*>& worlds, bool hunt) {
  std::string out;
  for (size_t w = 0; w < worlds.size(); ++w) {
    const size_t n = hunt ? worlds[w]->hunts.size() : worlds[w]->levels.size();
    if (!out.empty()) out += ", ";
    out += "world " + std::to_string(w + 1) +
           (n ? " has " + Range(hunt ? "hunt" : "level", n) : std::string(hunt ? " has no hunts" : " has no levels"));
  }
  return out.empty() ? "the content has no worlds" : out;
}

// Level `index` of world `world` is the first not completed: everything before it counts as won.
void MarkProgressUpTo(const std::vector<const WorldDataScriptable*>& worlds, int world, int index) {
  for (int w = 0; w < static_cast<int>(worlds.size()); ++w) {
    const WorldDataScriptable& data = *worlds[w];
    for (int l = 0; l < static_cast<int>(data.levels.size()); ++l)
      data.levels[l]->SetCompleted(w < world || (w == world && l < index));
    data.SetWorldCompleted(w < world);
    data.SetWorldUnlocked(w <= world);
  }
}

Vector2 ToPicture(const Camera& camera, Vector3 world) {
  const Vector3 screen = camera.WorldToScreenPoint(world);
  return {screen.x, static_cast<float>(Screen::height) - screen.y};
}

// "<prefix> <name> at <x> <y> size <w> <h>" for a world rectangle, in picture pixels.
std::string DescribeRect(const Camera& camera, const std::string& prefix, const Rect& world) {
  const Vector2 a = ToPicture(camera, {world.xMin(), world.yMax(), 0});
  const Vector2 b = ToPicture(camera, {world.xMax(), world.yMin(), 0});
  char text[96];
  std::snprintf(text, sizeof text, " at %.1f %.1f size %.1f %.1f", (a.x + b.x) / 2, (a.y + b.y) / 2,
                std::fabs(b.x - a.x), std::fabs(b.y - a.y));
  return prefix + text;
}

std::string SpriteFile(const std::shared_ptr<Sprite>& sprite) {
  return sprite && !sprite->path().empty() ? sprite->path().string() : std::string("none");
}

std::string KnownTowers(const std::vector<const TowerSkillCardData*>& cards) {
  const std::string names = CardNames(cards, "");
  return names.empty() ? "the content has no tower cards" : "known towers: " + names;
}

// The card `id` names; null with `error` when none or several do.
const TowerSkillCardData* FindTowerCard(std::string_view id, const std::vector<const TowerSkillCardData*>& cards,
                                        std::string& error) {
  const CardNameMatch<TowerSkillCardData> match = MatchCardName(id, cards);
  if (match.card) return match.card;
  if (match.candidates.empty())
    error = "--towers: no tower '" + std::string(id) + "' (" + KnownTowers(cards) + ")";
  else
    error = "--towers: '" + std::string(id) + "' could be any of " + CardNames(match.candidates, "") +
            "; give more of the name";
  return nullptr;
}

}  // namespace

std::optional<std::vector<StartingTower>> ParseTowerList(const std::string& text,
                                                         const std::vector<const TowerSkillCardData*>& cards,
                                                         std::string& error) {
  std::vector<StartingTower> towers;
  size_t begin = 0;
  for (;;) {
    const size_t comma = text.find(',', begin);
    const std::string_view id =
        std::string_view(text).substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    if (CardNameKey(id).empty()) {
      error = "--towers " + text + ": an empty tower name (expected ID,ID,... such as archer,archer,cannon; " +
              KnownTowers(cards) + ")";
      return std::nullopt;
    }
    const TowerSkillCardData* card = FindTowerCard(id, cards, error);
    if (!card) return std::nullopt;
    auto it = std::find_if(towers.begin(), towers.end(), [card](const StartingTower& t) { return t.card == card; });
    if (it == towers.end()) {
      towers.push_back({card, 0});
    } else {
      // A level needs both the tower's level object and the card's level record.
      const int levels =
          std::min(static_cast<int>(card->towerPrefab ? card->towerPrefab->levels.size() : 0), card->MaxLevel());
      if (it->levelUps + 1 >= levels) {
        error = "--towers: " + card->skillName + " is given " + std::to_string(it->levelUps + 2) +
                " times, but it has " + std::to_string(levels) + " levels (give it at most " + std::to_string(levels) +
                " times)";
        return std::nullopt;
      }
      ++it->levelUps;
    }
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return towers;
}

namespace {

// The castle size a battle starts with, chosen as the castle chooses it (size k + 1 for a castle-size
// talent of k); null when the battlefield has none.
const CastleSizeLevelData* StartingCastleSize() {
  const std::vector<CastleSizeLevelData>& sizes = ContentDatabase::Instance().battlefield.castle.sizeLevels;
  if (sizes.empty()) return nullptr;
  TalentsManager* talents = TalentsManager::Instance();
  const int k = talents ? static_cast<int>(talents->GetTalentValue(TalentEffect::CastleSize)) : 0;
  return &sizes[std::clamp(k + 1, 0, static_cast<int>(sizes.size()) - 1)];
}

}  // namespace

int CastleSlotsAtStart() {
  const CastleSizeLevelData* size = StartingCastleSize();
  return size ? static_cast<int>(size->towerPositions.size()) : 0;
}

std::optional<BattleChoice> ParseBattleChoice(const std::string& text, bool hunt, std::string& error) {
  const auto& worlds = ContentDatabase::Instance().worlds;
  const char* flag = hunt ? "--hunt" : "--battle";
  const size_t dash = text.find('-');
  std::optional<int> world, index;
  if (dash != std::string::npos) {
    world = ParsePositive(std::string_view(text).substr(0, dash));
    index = ParsePositive(std::string_view(text).substr(dash + 1));
  }
  const std::string valid = ValidBattles(worlds, hunt);
  if (!world || !index) {
    error = std::string(flag) + " " + text + ": expected " + (hunt ? "WORLD-HUNT" : "WORLD-LEVEL") + " such as 1-1 (" +
            valid + ")";
    return std::nullopt;
  }
  const bool known =
      *world <= static_cast<int>(worlds.size()) &&
      *index <= static_cast<int>(hunt ? worlds[*world - 1]->hunts.size() : worlds[*world - 1]->levels.size());
  if (!known) {
    error = std::string(flag) + " " + text + ": no such " + (hunt ? "hunt" : "battle") + " (" + valid + ")";
    return std::nullopt;
  }
  return BattleChoice{hunt, *world - 1, *index - 1, text};
}

void SelectBattle(const BattleChoice& choice) {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;  // logged by Instance
  MarkProgressUpTo(levels->worlds, choice.world, choice.hunt ? 0 : choice.index);
  levels->UpdateWorldUnlocked();
  // The cards that progress brings are unlocked in the menu, which a picked battle never visits.
  if (TowersManager* towers = TowersManager::Instance()) towers->UnlockReachedCards();
  if (choice.hunt) {
    levels->SetGameMode(LevelManager::GameMode::Hunt);
    levels->SetSelectedHunt(levels->worlds[choice.world]->hunts[choice.index]);
  } else {
    levels->SetGameMode(LevelManager::GameMode::Normal);
    levels->SelectLastWorld();  // the first world not completed: the picked one
  }
}

std::string DescribeBattleOutcome(const GameManager* gm, BattleReport::Outcome outcome) {
  std::string name = gm ? gm->battleName : std::string("Battle");
  int wave = 0, waves = 0;
  if (gm && gm->waveManager) {
    waves = gm->waveManager->AmountOfWaves();
    wave = std::clamp(gm->waveManager->currentWave + 1, std::min(1, waves), waves);
  }
  const double seconds = gm ? Time::timeAsDouble - gm->startTime : 0;
  const char* word = outcome == BattleReport::Outcome::Victory  ? "Victory"
                     : outcome == BattleReport::Outcome::Defeat ? "Defeat"
                                                                : "unfinished";
  char text[64];
  std::snprintf(text, sizeof text, " at wave %d/%d after %.1f s", wave, waves, seconds);
  return name + ": " + word + text;
}

BattleReport RunBattleHeadless(double step, long long maxFrames, InputScript* script) {
  std::optional<bool> shown;
  const EventToken token = EndGameCanvas::OnShown.Subscribe([&shown](bool victory) {
    if (!shown) shown = victory;
  });
  // A battle paused for good (a choice nobody makes) still ends the run: real time is capped too.
  const double realLimit = 2 * kBattleTimeLimit;
  GameManager* gm = nullptr;
  std::optional<double> decidedAt;  // real time when the controller's flags ended the battle
  BattleReport report;
  // A quit (an input script's, the game's own) ends the run undecided, as a headless run ends.
  for (long long frame = 0; (maxFrames < 0 || frame < maxFrames) && !Application::quitRequested(); ++frame) {
    if (script) script->PushDue(Time::unscaledTimeAsDouble + step);
    Application::Step(step);
    if (!gm) gm = SceneManager::FindObjectOfType<GameManager>();
    if (!gm) {
      if (Time::unscaledTimeAsDouble > 1) break;  // no battle was built
      continue;
    }
    if (shown) {
      report.outcome = *shown ? BattleReport::Outcome::Victory : BattleReport::Outcome::Defeat;
      break;
    }
    // The end screen follows an ending routine within a frame; should it never come, the flags
    // still decide the battle (a victory records the level it completed).
    if (gm->gameOver && !decidedAt) decidedAt = Time::unscaledTimeAsDouble;
    if (decidedAt && Time::unscaledTimeAsDouble - *decidedAt > 5) {
      report.outcome = gm->justCompletedLevel ? BattleReport::Outcome::Victory : BattleReport::Outcome::Defeat;
      break;
    }
    if (Time::timeAsDouble - gm->startTime >= kBattleTimeLimit || Time::unscaledTimeAsDouble >= realLimit) break;
  }
  EndGameCanvas::OnShown.Unsubscribe(token);
  report.line = DescribeBattleOutcome(gm, report.outcome);
  // An undecided battle whose clock stopped says what holds it, so that the stall can be found.
  if (report.outcome == BattleReport::Outcome::Unfinished && com::Velmo::Tools::TimeManager::Paused()) {
    std::string reasons;
    for (const std::string& reason : com::Velmo::Tools::TimeManager::GetReasonsForPause())
      reasons += (reasons.empty() ? "" : ", ") + reason;
    report.line += " (paused: " + reasons + ")";
  }
  report.exitCode = report.outcome == BattleReport::Outcome::Unfinished ? 1 : 0;
  return report;
}

std::vector<std::string> DescribeBattleScreen() {
  std::vector<std::string> lines;
  const Camera* camera = Camera::main();
  if (!camera) return lines;
  if (GameObject* bg = SceneManager::Find("Background")) {
    auto* renderer = bg->GetComponent<SpriteRenderer>();
    if (renderer && renderer->sprite)
      lines.push_back(DescribeRect(*camera, "background " + SpriteFile(renderer->sprite), renderer->bounds()));
    else
      lines.push_back("background none");
  }
  // The castle's picture where the battlefield puts it, at the size level the castle builds.
  const BattlefieldData& field = ContentDatabase::Instance().battlefield;
  const CastleSizeLevelData* size = StartingCastleSize();
  if (SceneManager::FindObjectOfType<PlayerCastle>() && size) {
    const Vector2 centre = field.castle.position + size->spriteOffset;
    const Rect rect(centre.x - size->spriteSize.x / 2, centre.y - size->spriteSize.y / 2, size->spriteSize.x,
                    size->spriteSize.y);
    lines.push_back(DescribeRect(*camera, "castle " + SpriteFile(size->sprite.Load()), rect));
  }
  // Each tower's picture at its current level ("tower" or "towerflipped" when drawn mirrored).
  if (auto* castle = SceneManager::FindObjectOfType<PlayerCastle>()) {
    for (const Tower* tower : castle->towers) {
      const auto* shooter = dynamic_cast<const ShootingTower*>(tower);
      const SpriteRenderer* picture =
          shooter && shooter->currentLevelComponent ? shooter->currentLevelComponent->spriteRenderer : nullptr;
      if (!picture || !picture->sprite) continue;
      lines.push_back(
          DescribeRect(*camera, std::string(picture->flipX ? "towerflipped " : "tower ") + SpriteFile(picture->sprite),
                       picture->bounds()));
    }
  }
  // The shots in flight: the body picture of each (a trail or a blast may lie around it).
  for (const Projectile* shot : SceneManager::FindObjectsOfType<Projectile>()) {
    const auto* picture = shot->gameObject()->GetComponentInChildren<SpriteRenderer>();
    if (!picture || !picture->sprite || shot->inPool) continue;
    lines.push_back(DescribeRect(*camera, "shot " + SpriteFile(picture->sprite), picture->bounds()));
  }
  if (auto* enemies = SceneManager::FindObjectOfType<EnemyManager>()) {
    for (const Enemy* enemy : enemies->enemies) {
      if (!enemy || !enemy->spriteRenderer || !enemy->spriteRenderer->sprite) continue;
      const std::string name = enemy->data ? enemy->data->enemyName : enemy->gameObject()->name;
      lines.push_back(DescribeRect(*camera, "enemy " + name, enemy->spriteRenderer->bounds()));
    }
  }
  // The card screen while it is open: each dealt card's frame ("card <slot> <frame> at ... <name>"),
  // the title ribbon ("cardtitle <ribbon> at ... <text>") and each shown level star ("cardstar <slot>
  // <k> filled|empty at ... alpha <a>"), in picture pixels.
  auto* cardScreen = SceneManager::FindObjectOfType<CardSelectionUI>();
  if (cardScreen && cardScreen->gameObject()->activeInHierarchy() && cardScreen->cardSelectionPanel &&
      cardScreen->cardSelectionPanel->activeInHierarchy()) {
    auto uiRect = [](const std::string& prefix, const RectTransform* rt, const std::string& suffix) {
      const Rect r = rt->WorldRect();
      char text[96];
      std::snprintf(text, sizeof text, " at %.1f %.1f size %.1f %.1f", r.center().x,
                    static_cast<float>(Screen::height) - r.center().y, r.width, r.height);
      return prefix + text + suffix;
    };
    auto oneLine = [](std::string text) {
      for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n')) text.replace(at, 1, " / ");
      return text;
    };
    if (Text* title = cardScreen->title) {
      const auto* ribbon =
          title->transform()->parent() ? title->transform()->parent()->gameObject()->GetComponent<Image>() : nullptr;
      if (ribbon && ribbon->gameObject()->activeInHierarchy())
        lines.push_back(
            uiRect("cardtitle " + SpriteFile(ribbon->sprite), ribbon->rectTransform(), " " + oneLine(title->text)));
    }
    for (size_t i = 0; i < cardScreen->cards.size(); ++i) {
      const SkillCard& card = cardScreen->cards[i];
      if (!card.skillData || !card.cardObject || !card.cardObject->activeInHierarchy() || !card.frameImg) continue;
      lines.push_back(uiRect("card " + std::to_string(i) + " " + SpriteFile(card.frameImg->sprite),
                             card.frameImg->rectTransform(), " " + card.skillData->skillName));
      for (size_t k = 0; k < card.cardLevelStarObjects.size(); ++k) {
        GameObject* holder = card.cardLevelStarObjects[k];
        if (!holder || !holder->activeInHierarchy()) continue;
        const Image* star = k < card.cardLevelStars.size() ? card.cardLevelStars[k] : nullptr;
        const bool filled = star && star->gameObject()->activeInHierarchy();
        char alpha[32];
        std::snprintf(alpha, sizeof alpha, " alpha %.2f", filled ? star->color().a : 1.0f);
        lines.push_back(
            uiRect("cardstar " + std::to_string(i) + " " + std::to_string(k) + (filled ? " filled" : " empty"),
                   static_cast<const RectTransform*>(holder->transform()), alpha));
      }
    }
  }
  return lines;
}

}  // namespace wardkeep
