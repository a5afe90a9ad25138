#include "screens/hud/currency_ui_updater.h"

// STUB: the HUD work fills these in.
int CurrencyUIUpdater::TargetValue() const { return 0; }
bool CurrencyUIUpdater::HasMaxValue() const { return false; }
int CurrencyUIUpdater::MaxValue() const { return 0; }
void CurrencyUIUpdater::UpdateText(int) {}
void CurrencyUIUpdater::OpenInstaShop() {}
void CurrencyUIUpdater::OnCurrencyUpdated(CurrencyType, int) {}
void CurrencyUIUpdater::Awake() {}
void CurrencyUIUpdater::OnEnable() {}
void CurrencyUIUpdater::OnDisable() {}
void CurrencyUIUpdater::OnDestroy() {}
void LivesUpdater::OnCurrencyUpdated(CurrencyType, int) {}
std::string LivesUpdater::TimerText(int, int, double) { return {}; }
void LivesUpdater::OnEnable() {}
void LivesUpdater::OnDisable() {}
platform::Routine LivesUpdater::_TimerRoutine() { co_return; }
