/*
 * Checks how a sprite gets its size and how it is loaded and cached. The size tests hand SVG text
 * straight to Sprite::FromBytes and need no files, while the load tests go through Sprite::Load,
 * which reads below the asset root and keeps what it has loaded. Failure is expected as a null
 * result plus a logged error, read back through a LogCapture made before the call. One test points
 * the asset root at a temporary directory, which changes state that the other tests share.
 */
#include "platform/render/sprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/core/assets.h"
#include "support/test_world.h"

namespace {

using platform::Sprite;
using platform::Vector2;

// Copies just the characters; the size of a string_view leaves out the terminating zero, so the
// parser gets no byte to stop at and has to respect the length.
std::vector<std::byte> Bytes(std::string_view text) {
  std::vector<std::byte> out(text.size());
  std::memcpy(out.data(), text.data(), text.size());
  return out;
}

struct SizeCase {
  const char* label;
  const char* svg;
  Vector2 size;
};

class SpriteSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SpriteSizeTest, ReadsTheAuthoredSize) {
  const SizeCase& c = GetParam();
  wktest::LogCapture log;
  auto sprite = Sprite::FromBytes(c.label, Bytes(c.svg), true);
  // The rest of the test dereferences the sprite, so a null result must end it here; the first
  // logged error is shown as the reason.
  ASSERT_NE(sprite, nullptr) << (log.Errors().empty() ? "" : log.Errors()[0]);
  EXPECT_NEAR(sprite->size().x, c.size.x, 1e-3f);
  EXPECT_NEAR(sprite->size().y, c.size.y, 1e-3f);
  // World size is pixels divided by 100, so the 120 pixel wide row must come out 1.2 units wide.
  EXPECT_NEAR(sprite->worldSize().x, c.size.x / 100.0f, 1e-5f);
}

// A missing side is derived from the viewBox aspect: width 100 with a 200 by 50 box gives 100 * 50
// / 200 = 25, and height 100 gives 400. Absolute units count 96 pixels to the inch and 72 points
// to the inch, so 72pt and 1in both become 96.
INSTANTIATE_TEST_SUITE_P(
    Table, SpriteSizeTest,
    ::testing::Values(
        SizeCase{"plain", R"(<svg width="120" height="80"></svg>)", {120, 80}},
        SizeCase{"px units and spaces", R"(<svg xmlns="x" width = " 64px " height='32px'/>)", {64, 32}},
        SizeCase{"viewBox only", R"(<svg viewBox="0 0 200 50"><rect/></svg>)", {200, 50}},
        SizeCase{"viewBox with commas", R"(<svg viewBox="-10,-10,30,40"/>)", {30, 40}},
        SizeCase{"width and viewBox keep the aspect", R"(<svg width="100" viewBox="0 0 200 50"/>)", {100, 25}},
        SizeCase{"height and viewBox keep the aspect", R"(<svg height="100" viewBox="0 0 200 50"/>)", {400, 100}},
        SizeCase{"percent falls back to viewBox", R"(<svg width="100%" height="100%" viewBox="0 0 10 20"/>)", {10, 20}},
        SizeCase{"points", R"(<svg width="72pt" height="36pt"/>)", {96, 48}},
        SizeCase{"inches", R"(<svg width="1in" height="0.5in"/>)", {96, 48}},
        SizeCase{"prolog, comment and doctype first",
                 "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
                 "<!DOCTYPE svg [ <!ENTITY x \"y\"> ]>\n<svg width=\"30\" height=\"40\"/>",
                 {30, 40}},
        SizeCase{"attribute names that contain width", R"(<svg stroke-width="5" width="7" height="9"/>)", {7, 9}},
        SizeCase{"namespaced root", R"(<svg:svg width="12" height="13"/>)", {12, 13}}),
    [](const auto& info) {
      // GoogleTest does not accept spaces or punctuation in parameter names, so they become
      // underscores; two labels that differ just in such characters would clash. The cast is
      // needed because std::isalnum is undefined for negative char values.
      std::string n;
      for (char ch : std::string(info.param.label)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

struct BadCase {
  const char* svg;
  const char* expected;  // part of the error
};

TEST(SpriteSizeErrors, NameTheSpriteAndTheFault) {
  const BadCase cases[] = {
      {R"(<svg></svg>)", "neither width and height nor a viewBox"},
      {R"(<svg width="12"></svg>)", "neither width and height nor a viewBox"},
      {R"(<svg width="abc" height="10"/>)", "width \"abc\" is not a length"},
      {R"(<svg width="10furlongs" height="10"/>)", "is not a length"},
      {R"(<svg viewBox="0 0 10"/>)", "viewBox"},
      {R"(<svg viewBox="0 0 -5 10"/>)", "viewBox"},
      {R"(<svg width="0" height="10"/>)", "not positive"},
      {R"(<html><svg width="1" height="1"/></html>)", "not <svg>"},
      {"plain text", "no <svg> element"},
      {"<svg width=\"1\"", "ends inside"},
  };
  for (const BadCase& c : cases) {
    // A new capture for each case keeps an error logged by an earlier row from satisfying the
    // check of a later one.
    wktest::LogCapture log;
    EXPECT_EQ(Sprite::FromBytes("towers/broken.svg", Bytes(c.svg), true), nullptr) << c.svg;
    EXPECT_TRUE(log.AnyErrorContains("towers/broken.svg", c.expected)) << c.svg;
  }
}

TEST(SpriteLoad, ReadsAFileUnderAssetsAndCachesIt) {
  auto a = Sprite::Load("demo/castle");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->size(), Vector2(256, 256));
  EXPECT_TRUE(a->isSvg());
  EXPECT_EQ(a->name(), "demo/castle");
  EXPECT_EQ(a->path(), platform::Assets::Path("assets/sprites/demo/castle.svg"));
  EXPECT_FALSE(a->bytes().empty());
  // This compares pointers, so a second load has to return the cached object and not an equal
  // copy. The next line compares sizes alone, which leaves open whether the name with its
  // extension shares that object.
  EXPECT_EQ(Sprite::Load("demo/castle"), a);
  EXPECT_EQ(Sprite::Load("demo/castle.svg")->size(), a->size());
}

TEST(SpriteLoad, MissingFileIsAnErrorNamingTheFile) {
  wktest::LogCapture log;
  EXPECT_EQ(Sprite::Load("demo/no_such_sprite"), nullptr);
  EXPECT_TRUE(log.AnyErrorContains("assets/sprites/demo/no_such_sprite.svg"));
}

TEST(SpriteLoad, SizelessAndPngFilesFromAnotherRoot) {
  wktest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "assets/sprites");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before Load reads it.
  std::ofstream(dir.path() / "assets/sprites/sizeless.svg") << "<svg><rect/></svg>";
  // A 3 × 2 PNG header (signature and IHDR chunk) is all the size reader needs.
  const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                               'R',  0,   0,   0,   3,    0,    0,    0,    2, 8, 6, 0,  0,   0};
  // Binary mode keeps the line feed bytes of the signature as they are on platforms where text
  // mode would expand them.
  std::ofstream(dir.path() / "assets/sprites/tiny.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png), sizeof(png));
  auto oldRoot = platform::Assets::Root();
  platform::Assets::SetRoot(dir.path());
  // Drops what was loaded under the former root, so the loads below have to read the temporary
  // directory.
  Sprite::ClearCache();
  wktest::LogCapture log;
  EXPECT_EQ(Sprite::Load("sizeless"), nullptr);
  EXPECT_TRUE(log.AnyErrorContains((dir.path() / "assets/sprites/sizeless.svg").string(), "viewBox"));
  // The name has no extension, so finding this sprite shows that Load also tries .png when there
  // is no .svg file.
  auto tiny = Sprite::Load("tiny");
  ASSERT_NE(tiny, nullptr);
  EXPECT_FALSE(tiny->isSvg());
  EXPECT_EQ(tiny->size(), Vector2(3, 2));
  platform::Assets::SetRoot(oldRoot);
  // The cached tiny sprite comes from the temporary directory and must not be served once the
  // former root is back.
  Sprite::ClearCache();
}

TEST(SpriteFromBytes, PngWithoutAHeaderIsAnError) {
  wktest::LogCapture log;
  EXPECT_EQ(Sprite::FromBytes("icons/fake.png", Bytes("not a png at all, just text"), false), nullptr);
  EXPECT_TRUE(log.AnyErrorContains("icons/fake.png", "not a PNG"));
}

TEST(SpriteWhite, IsOneUnitSquare) {
  auto w = Sprite::White();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->worldSize(), Vector2(1, 1));
  // The same object is returned on both calls, so code that changes the white sprite changes it
  // for everyone who uses it.
  EXPECT_EQ(Sprite::White(), w);
  EXPECT_NE(w->uid(), Sprite::Load("demo/coin")->uid());
}

}  // namespace
