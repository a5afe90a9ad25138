/*
 * Turns the fixed table of tutorial kinds into feature lists that can be looked up by name, and
 * checks the tags of a tutorial text in one pass.
 */
#include "content/tutorial_data.h"

#include <map>

const std::vector<std::string>& TutorialKindFeatures(std::string_view kind) {
  static const std::map<std::string_view, std::vector<std::string>> byKind = [] {
    // Built on the first call only. The keys view the literals in kTutorialKinds and the map never
    // changes afterwards, so returned references last for the run.
    std::map<std::string_view, std::vector<std::string>> out;
    for (const TutorialKind& k : kTutorialKinds) {
      std::vector<std::string>& list = out[k.name];
      for (std::string_view feature : k.features)
        if (!feature.empty()) list.emplace_back(feature);
    }
    return out;
  }();
  static const std::vector<std::string> none;
  const auto it = byKind.find(kind);
  return it == byKind.end() ? none : it->second;
}

std::string CheckTutorialText(std::string_view text) {
  constexpr std::string_view kColour = "<color", kClose = "</color>";
  bool inColour = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    const size_t end = text.find('>', i);
    if (end == std::string_view::npos) return "the tag at character " + std::to_string(i) + " has no \">\"";
    const std::string_view tag = text.substr(i, end - i + 1);
    // Only the start is compared, so "<color=#FF0000>" opens a span too.
    if (tag.substr(0, kColour.size()) == kColour) {
      if (inColour) return "a colour span opens at character " + std::to_string(i) + " inside another";
      inColour = true;
    } else if (tag == kClose) {
      if (!inColour) return "a \"</color>\" at character " + std::to_string(i) + " closes no colour span";
      inColour = false;
    }
    // Resumes after the ">", so a "<" inside a tag is not examined: "<a<b>" is one tag.
    i = end;
  }
  if (inColour) return "a colour span is not closed by \"</color>\"";
  return {};
}
