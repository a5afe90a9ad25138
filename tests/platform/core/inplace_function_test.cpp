/*
 * Checks a fixed-size callable wrapper in two stages. The static asserts settle at compile time
 * which callables convert to it and how big it is; the tests then run it with captures that keep
 * state or count their own lifetimes. Tracked::alive is shared by the tests, so each one has to
 * bring it back to zero for the next one's absolute counts to hold.
 */
#include "platform/core/inplace_function.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace platform {
namespace {

// At 64 bytes it is as large as the whole default wrapper, so it fits only once the capacity is
// raised to 64.
struct Big {
  char bytes[64];
  void operator()() const {}
};
// The unique_ptr removes the copy constructor, and a copyable wrapper has to be able to copy what
// it holds.
struct MoveOnly {
  std::unique_ptr<int> p;
  void operator()() const {}
};

// Too large or move-only callables are rejected at compile time instead of allocating.
static_assert(std::is_constructible_v<InplaceFunction<void()>, void (*)()>);
static_assert(!std::is_constructible_v<InplaceFunction<void()>, Big>);
static_assert(std::is_constructible_v<InplaceFunction<void(), 64>, Big>);
static_assert(!std::is_constructible_v<InplaceFunction<void()>, MoveOnly>);
static_assert(!std::is_constructible_v<InplaceFunction<int(int)>, void (*)()>);
static_assert(sizeof(InplaceFunction<void()>) == 64);

// Counts live copies, to catch leaked or doubly destroyed captures.
struct Tracked {
  static inline int alive = 0;
  int* calls;
  explicit Tracked(int* c) : calls(c) { ++alive; }
  Tracked(const Tracked& o) : calls(o.calls) { ++alive; }
  // A moved-from Tracked is still an object with a destructor to run, so a move adds to the count
  // just as a copy does.
  Tracked(Tracked&& o) noexcept : calls(o.calls) { ++alive; }
  ~Tracked() { --alive; }
  void operator()() const { ++*calls; }
};

int Twice(int x) { return 2 * x; }

TEST(InplaceFunctionTest, CallsWithArgumentsAndKeepsMutableState) {
  int counter = 0;
  InplaceFunction<int(int)> add = [counter](int x) mutable { return counter += x; };
  EXPECT_EQ(add(2), 2);
  EXPECT_EQ(add(3), 5);
  // Taken when the counter is 5, so one more call with 1 gives 6 on either side.
  InplaceFunction<int(int)> copy = add;
  EXPECT_EQ(copy(1), 6);
  EXPECT_EQ(add(1), 6);  // the copy has its own state
  InplaceFunction<int(int)> fn = &Twice;
  EXPECT_EQ(fn(21), 42);
  int (*null)(int) = nullptr;
  EXPECT_FALSE(InplaceFunction<int(int)>(null));
}

TEST(InplaceFunctionTest, OwnsItsCaptureExactlyOnce) {
  int calls = 0;
  {
    InplaceFunction<void()> a = Tracked(&calls);
    EXPECT_EQ(Tracked::alive, 1);
    InplaceFunction<void()> b = a;
    EXPECT_EQ(Tracked::alive, 2);
    // The count stays at 2 because the move also destroys the capture left in a, which is empty
    // afterwards.
    InplaceFunction<void()> c = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(Tracked::alive, 2);
    b();
    c();
    EXPECT_EQ(calls, 2);
    b = nullptr;
    EXPECT_FALSE(b);
    EXPECT_EQ(Tracked::alive, 1);
    c = c;  // self-assignment keeps it
    c();
    EXPECT_EQ(calls, 3);
    a = std::move(c);
    EXPECT_EQ(Tracked::alive, 1);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(InplaceFunctionTest, AssigningACallableReplacesTheOldOne) {
  int calls = 0, other = 0;
  InplaceFunction<void()> f = Tracked(&calls);
  f = [&other] { ++other; };
  EXPECT_EQ(Tracked::alive, 0);
  f();
  EXPECT_EQ(other, 1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace platform
