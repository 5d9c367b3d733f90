/*
 * Checks how callbacks compare, how they act once their target is dead, and how a listener list
 * removes and delivers. Ear is a component that writes down each call, so the order and source of
 * deliveries can be read from one vector. Removal from a list relies on callback equality, which
 * is why the equality test comes first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "engine/core/ListenerList.h"

namespace {

using engine::Callback;
using engine::ListenerList;
using testing_support::TestWorld;

class Ear final : public engine::Behaviour {
 public:
  void Hear(int v) { heard.push_back(v); }
  // Stores the negative so the record shows which method was called; test values must therefore
  // not be 0.
  void Other(int v) { heard.push_back(-v); }
  std::vector<int> heard;
};

TEST(Callback, SameTargetAndMethodCompareEqual) {
  TestWorld world;
  Ear& a = world.CreateWith<Ear>("a");
  Ear& b = world.CreateWith<Ear>("b");
  EXPECT_EQ(Callback<int>::Bind(&a, &Ear::Hear), Callback<int>::Bind(&a, &Ear::Hear));
  EXPECT_FALSE(Callback<int>::Bind(&a, &Ear::Hear) == Callback<int>::Bind(&a, &Ear::Other));
  EXPECT_FALSE(Callback<int>::Bind(&a, &Ear::Hear) == Callback<int>::Bind(&b, &Ear::Hear));
  // A free callback equals itself, but two lambdas with the same body are still different
  // callbacks. To remove one later, its callback must be kept.
  auto f = Callback<int>::Free([](int) {});
  EXPECT_EQ(f, f);
  EXPECT_FALSE(f == Callback<int>::Free([](int) {}));
}

TEST(Callback, SkipsADeadTarget) {
  TestWorld world;
  Ear& ear = world.CreateWith<Ear>("ear");
  int owned = 0;
  auto bound = Callback<int>::Bind(&ear, &Ear::Hear);
  // The lambda does not use ear; naming it as owner only ties the callback to ear's life.
  auto lambda = Callback<int>::Owned(&ear, [&owned](int) { ++owned; });
  EXPECT_TRUE(bound(1));
  EXPECT_TRUE(lambda(1));
  world.GetScene().Destroy(ear.Object());
  // The target is expected dead only after this step. From here on ear must not be touched.
  world.Step();
  EXPECT_FALSE(bound(2));
  EXPECT_FALSE(lambda(2));
  EXPECT_EQ(owned, 1);
  // An empty callback reports false just as one with a dead target does.
  EXPECT_FALSE(Callback<int>{}(3));
}

TEST(ListenerList, RemoveTakesTheLastEqualRegistration) {
  TestWorld world;
  Ear& a = world.CreateWith<Ear>("a");
  ListenerList<int> list;
  list.Add(Callback<int>::Bind(&a, &Ear::Hear));
  list.Add(Callback<int>::Bind(&a, &Ear::Other));
  list.Add(Callback<int>::Bind(&a, &Ear::Hear));
  list.Remove(Callback<int>::Bind(&a, &Ear::Hear));  // a fresh callback made the same way
  list.Invoke(7);
  // Hear, Other are left in that order. Removing the first equal entry instead would have given
  // -7, 7.
  EXPECT_EQ(a.heard, (std::vector<int>{7, -7}));
  list.Remove(Callback<int>::Bind(&a, &Ear::Hear));
  list.Remove(Callback<int>::Bind(&a, &Ear::Hear));  // not registered: nothing happens
  list.Invoke(8);
  EXPECT_EQ(a.heard, (std::vector<int>{7, -7, -8}));
}

TEST(ListenerList, DeliveryUsesTheListAsItStoodWhenItBegan) {
  ListenerList<int> list;
  std::vector<std::string> calls;
  Callback<int> second = Callback<int>::Free([&](int) { calls.push_back("second"); });
  Callback<int> added = Callback<int>::Free([&](int) { calls.push_back("added"); });
  // The lambda captures first by reference, so when it runs it removes the very callback assigned
  // below.
  Callback<int> first;
  first = Callback<int>::Free([&](int) {
    calls.push_back("first");
    list.Remove(first);
    list.Remove(second);
    list.Add(added);
  });
  list.Add(first);
  list.Add(second);
  list.Invoke(1);
  // second is still called after its removal, so a listener has to bear one more call in a
  // delivery already under way. added waits for the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  list.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added"}));
}

}  // namespace
