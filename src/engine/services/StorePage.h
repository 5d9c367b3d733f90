#pragma once

namespace engine {

// The game's page in an app store, where a build that advertises the game sends the
// player (the playable ad). Most builds have none: the game itself is what they ship.
class StorePage {
 public:
  virtual ~StorePage() = default;
  // The build knows a store page to open.
  virtual bool Available() const = 0;
  // Opens it (in the ad's container, or a new browser tab); nothing without one.
  virtual void Open() = 0;
};

// No store page: the default everywhere but the playable ad. Counts the calls, so
// tests can see a stray one.
class NoStorePage final : public StorePage {
 public:
  bool Available() const override { return false; }
  void Open() override { ++opened_; }
  int Opened() const { return opened_; }

 private:
  int opened_ = 0;
};

// A store page that is there and counts its openings: for tests.
class RecordingStorePage final : public StorePage {
 public:
  bool Available() const override { return true; }
  void Open() override { ++opened_; }
  int Opened() const { return opened_; }

 private:
  int opened_ = 0;
};

}  // namespace engine
