/*
 * Creates a chest that has already been paid and later reveals what it paid. CreateChest builds
 * the presentation, copies the template's settings, pays, and then lays out one hidden tile for
 * each paid tower or item. After the opening, Reveal() leads to LoadItems, which journals the
 * chest and starts the routine that shows the tiles. The two halves meet in itemsSpawned, whose
 * order is the reveal order, and in itemDelay, which a tap may lower while the routine waits.
 */
#include "screens/chest/chest.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "content/chest_data.h"
#include "content/item_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "platform/core/time.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/state_journal.h"
#include "screens/chest/chest_feedback.h"
#include "screens/chest/chest_presentation.h"
#include "screens/chest/gear_item_element.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

// BeginReveal() is the gate: when it answers false, nothing is journaled and no routine starts.
void Chest::LoadItems() {
  if (!BeginReveal()) return;
  // The contents are shown from here on: what they paid must already be kept.
  StateJournal::Write("confirm chest " + (chestData ? chestData->chestName : std::string()));
  StartRoutine(_LoadItems());
}

platform::Routine Chest::_LoadItems() {
  for (size_t i = 0; i < itemsSpawned.size(); ++i) {
    showingItems = true;
    GearItemElement* tile = itemsSpawned[i];
    // A missing tile is skipped without a wait, but its index still counts towards the sound's
    // step of 0.1 per tile.
    if (!tile) continue;
    tile->gameObject()->SetActive(true);
    PlaySFX(itemSFX, 1 + 0.1f * static_cast<float>(i));
    platform::DOScale(tile->transform(), 1.0f, 0.25f).SetEase(platform::Ease::OutBack);
    // Measured frame by frame, so that a tap shortens the wait already running.
    float waited = 0;
    // itemDelay is read again on each frame: if 0.4 s have passed when a tap lowers it from 0.7 to
    // 0.25, the loop ends at its next check. The last tile gets this wait too, so the prompt never
    // appears together with it.
    while (waited < itemDelay) {
      co_await platform::NextFrame{};
      waited += platform::Time::deltaTime;
    }
  }
  wardkeep::ShowTapToContinue(tapToContinue, tapToContinueTxt);
  completedAnimation = true;
}

namespace wardkeep {
namespace {

using namespace platform;

constexpr Vector2 kStageCentre{540, 980};
constexpr Vector2 kChestSize{560, 560};
constexpr Vector2 kOpenOffset{0, -330};  // the open chest settles below the tiles
constexpr float kOpenScale = 0.72f;
constexpr Vector2 kItemsCentre{540, 760};
constexpr Color kCaption = palette::cream;

// Rows of at most four, the last row centred; tiles shrink a little for four and more.
Vector2 TileOffset(int index, int count, float size) {
  // Needs a count of at least 1, since perRow is a divisor. Above four the tiles split over two
  // rows, the first taking the odd one. Five tiles of size 200 give rows of 3 and 2: index 0 lands
  // at (-250, 145) and index 4 at (125, -145).
  const int perRow = count <= 4 ? count : (count + 1) / 2;
  const int row = index / perRow;
  const int inRow = std::min(perRow, count - row * perRow);
  const int rows = (count + perRow - 1) / perRow;
  const int column = index % perRow;
  // A caption is size + 30 wide, so this pitch leaves 20 units between neighbours; the larger
  // vertical pitch makes room for the caption under each tile.
  const float pitchX = size + 50;
  const float pitchY = size + 90;
  return {(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f) * pitchX,
          (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(row)) * pitchY};
}

// The open picture of a chest is its closed one with "_open".
std::shared_ptr<Sprite> OpenSprite(const SpriteRef& closed) {
  // A null result is allowed: the open effect then keeps the closed picture.
  if (closed.name.empty()) return nullptr;
  return SpriteRef{closed.name + "_open"}.LoadForDrawing();
}

// The caller must have set itemsPivot, which becomes the tile's parent, and must pass the same
// count for the whole set, because both the size and the layout follow from it.
GearItemElement* AddTile(Chest& chest, int index, int count, const std::string& caption) {
  const float size = count >= 4 ? 200.0f : 230.0f;
  GearItemElement* tile = BuildGearItemElement(chest.itemsPivot, TileOffset(index, count, size), size);
  // Two short lines at most, so that neighbouring captions never meet.
  RectTransform* label = AddChildRect("Caption", tile->transform(), {0, -size * 0.5f - 40}, {size + 30, 72});
  AddText(label, caption, 30, kCaption, true);
  // Double size and inactive is the state the reveal starts from: _LoadItems activates the tile
  // and shrinks it to 1.
  tile->transform()->SetLocalScale({2, 2, 1});
  tile->gameObject()->SetActive(false);
  chest.itemsSpawned.push_back(tile);
  return tile;
}

}  // namespace

Chest* CreateChest(const ChestData& data) {
  ChestPresentation p =
      BuildChestPresentation("Chest", data.chestName, kStageCentre, kChestSize, kOpenOffset, kOpenScale);
  auto* chest = p.root->AddComponent<Chest>();
  // Only the address is kept, and LoadItems reads the name through it, so the template must
  // outlive the chest.
  chest->chestData = &data;
  chest->towersExp = data.towersExp;
  chest->rewardAmount = data.rewardAmount;
  chest->maxDifferentTowers = data.maxDifferentTowers;
  chest->possibleRewards = data.possibleRewards;
  chest->Attach(p);
  chest->chestObj = p.model;

  // A template without a picture falls back to the gear chest, and its open picture is then looked
  // up as "chests/gear_open".
  const std::string picture = data.chestSprite.name.empty() ? std::string("chests/gear") : data.chestSprite.name;
  AddModelPicture(p, picture, Color{0.55f, 0.36f, 0.18f, 1});
  p.openFeedback->openSprite = OpenSprite(SpriteRef{picture});

  chest->onAppearSFX = battle::PlayableClip(ClipRef{"whoosh"});
  chest->onTapSFX = battle::PlayableClip(ClipRef{"hit"});
  chest->onOpenSFX = battle::PlayableClip(ClipRef{"card_open"});
  chest->creakSFX = battle::PlayableClip(ClipRef{"toggle"});
  chest->itemSFX = battle::PlayableClip(ClipRef{"reward_item"});
  chest->closeSFX = battle::PlayableClip(ClipRef{"click"});

  // Paid once, here, before anything is shown: the tiles show what was paid.
  chest->payout = ChestPayout::Pay(data);
  if (chest->payout.empty()) {
    // Separate messages tell a template with a bad amount from one whose amount is fine but which
    // found nothing to pay.
    if (data.rewardAmount <= 0)
      Debug::LogError("Chest \"" + data.chestName + "\": a reward amount of " + std::to_string(data.rewardAmount) +
                      " pays nothing; no chest is shown");
    else
      Debug::LogError("Chest \"" + data.chestName + "\" paid nothing; no chest is shown");
    Destroy(p.root);
    return nullptr;
  }

  chest->itemsPivot = AddRect("ItemsPivot", p.content, kItemsCentre, {1000, 700});
  // Towers and items share one count and one running index, so they form a single grid with the
  // towers first.
  const int count = static_cast<int>(chest->payout.towers.size() + chest->payout.items.size());
  int index = 0;
  for (const ChestPayout::TowerPoints& paid : chest->payout.towers) {
    GearItemElement* tile = AddTile(*chest, index++, count, paid.tower->skillName);
    tile->LoadTowerData(*paid.tower, paid.points);
  }
  for (const Item* item : chest->payout.items) {
    GearItemElement* tile = AddTile(*chest, index++, count, item->data.itemName);
    tile->LoadItemData(item->data);
  }

  // Activated last, when the sounds, pictures and tiles are all in place.
  p.root->SetActive(true);
  return chest;
}

}  // namespace wardkeep
