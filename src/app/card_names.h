#pragma once
// Card names as a developer types them on the command line (`--towers`, the simulator's profile):
// case, spaces, hyphens and underscores do not count ("archer-tower", "ArcherTower" and
// "Archer Tower" are one name), a card's id text names it too, and a name that no card has in full
// may be the start of exactly one card's name ("archer").
#include <string>
#include <string_view>
#include <vector>

namespace wardkeep {

// The name as compared: lower case, without spaces, hyphens and underscores.
std::string CardNameKey(std::string_view text);

// What `name` names among `cards` (a card type with skillName and skillID): `card` when exactly
// one matches; otherwise null, with `candidates` holding every card the name starts (none: no match,
// several: ambiguous).
template <class Card>
struct CardNameMatch {
  const Card* card = nullptr;
  std::vector<const Card*> candidates;
};

template <class Card>
CardNameMatch<Card> MatchCardName(std::string_view name, const std::vector<const Card*>& cards) {
  CardNameMatch<Card> match;
  const std::string key = CardNameKey(name);
  for (const Card* card : cards) {
    if (!card) continue;
    const std::string cardKey = CardNameKey(card->skillName);
    if (key == cardKey || key == CardNameKey(card->skillID.ToString())) {
      match.card = card;
      match.candidates.clear();
      return match;
    }
    if (!key.empty() && cardKey.starts_with(key)) match.candidates.push_back(card);
  }
  if (match.candidates.size() == 1) {
    match.card = match.candidates[0];
    match.candidates.clear();
  }
  return match;
}

// "Archer Tower, Cannon": the cards' names, or `none` for an empty list.
template <class Card>
std::string CardNames(const std::vector<const Card*>& cards, const std::string& none) {
  std::string out;
  for (const Card* card : cards)
    if (card) out += (out.empty() ? "" : ", ") + card->skillName;
  return out.empty() ? none : out;
}

}  // namespace wardkeep
