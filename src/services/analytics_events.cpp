/*
 * Fills in the events whose parameters follow a fixed pattern, through the one-parameter setters,
 * so the rule of setting each key once applies here too.
 */
#include "services/analytics_events.h"

void GameContextEvent::SetGameContext(const Analytics::GameContext& context) {
  SetGameMode(context.gameMode);
  SetMainWorld(context.mainWorld);
  SetMainBattle(context.mainBattle);
  SetMainWave(context.mainWave);
}

FeatureStepCompleteEvent FeatureStepCompleteEvent::TutorialStep(int mainChainIndex, int independentIndex) {
  FeatureStepCompleteEvent ev;
  const bool inMainChain = mainChainIndex >= 0;
  // The main chain wins when both indices are valid. (0, 4) gives "FTUE" step 1, (-1, 4) gives
  // "ADV_TUTORIAL" step 5.
  const int position = inMainChain ? mainChainIndex : independentIndex;
  ev.SetFeatureID(inMainChain ? "FTUE" : "ADV_TUTORIAL");
  ev.SetTutorialStep(position >= 0 ? position + 1 : 0);
  return ev;
}

FeatureStepCompleteEvent FeatureStepCompleteEvent::WaveStep(int mainWorld, int mainBattle, int mainWave) {
  FeatureStepCompleteEvent ev;
  ev.SetFeatureID("wave");
  ev.SetMainWorld(mainWorld);
  ev.SetMainBattle(mainBattle);
  ev.SetMainWave(mainWave);
  return ev;
}

void PurchaseEvent::SetRewardedVideoOffer(const std::string& offerName, const std::string& placement) {
  SetOfferTypes("single");
  // Setting the name again would log an error, so a name the caller has already set stays.
  if (!paramsDictionary.Contains("offer_name")) SetOfferName(offerName);
  Analytics::Map items;
  items.Add(offerName, 1);
  SetOfferItems(items);
  SetPriceUSD("0");
  SetPriceGameCurrencyV("0");
  SetPriceLocalCurrency("0");
  SetPlacementID(placement);
}
