/*
 * Folds names into comparison keys; "- _" becomes empty.
 */
#include "app/card_names.h"

#include <cctype>

namespace wardkeep {

std::string CardNameKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (c == ' ' || c == '-' || c == '_') continue;
    // tolower needs a non-negative value, hence the inner cast.
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

}  // namespace wardkeep
