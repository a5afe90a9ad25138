#pragma once
// Reads the content folder into a ContentDatabase (see content_database.h for the files and the
// error rules). Internal to the content code: callers use ContentDatabase::Load.
#include <filesystem>

#include "content/content_database.h"

class ContentLoader {
 public:
  static ContentDatabase::LoadResult Load(const std::filesystem::path& dir);
};
