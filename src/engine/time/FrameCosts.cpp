/*
 * Times a frame from the start of the clock phase to the end of the destruction phase. Physics and
 * render are measured on their own, and whatever else the frame took becomes logic. One
 * phaseBegan_ serves all phases, so they must follow one another and not nest. ToJson then
 * summarises the kept frames in microseconds.
 */
#include "engine/time/FrameCosts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

float Micros(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<float, std::micro>(span).count();
}

// The p-th percentile (nearest rank) of sorted values.
float Percentile(const std::vector<float>& sorted, double p) {
  if (sorted.empty()) return 0.0f;
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  // For 10 values the 50th percentile has rank 5, index 4, and the 99th has rank 10, index 9. The
  // bounds keep the rank within 1 and the size.
  return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

std::string Summary(std::vector<float> values) {
  // One sort serves both percentiles and the maximum, which is then the last value.
  std::sort(values.begin(), values.end());
  double sum = 0.0;
  for (float v : values) sum += v;
  const double mean = values.empty() ? 0.0 : sum / static_cast<double>(values.size());
  char text[160];
  std::snprintf(text, sizeof text, "{\"mean\":%.2f,\"p50\":%.2f,\"p99\":%.2f,\"max\":%.2f}", mean,
                Percentile(values, 50.0), Percentile(values, 99.0), values.empty() ? 0.0f : values.back());
  return text;
}

}  // namespace

void FrameCosts::PhaseBegan(FramePhase phase) {
  const Clock::time_point now = Clock::now();
  if (phase == FramePhase::clock) {
    frameBegan_ = now;
    current_ = {};
    inFrame_ = true;
  }
  phaseBegan_ = now;
}

void FrameCosts::PhaseEnded(FramePhase phase) {
  if (!inFrame_) return;  // installed in the middle of a frame: the next one counts
  const Clock::time_point now = Clock::now();
  if (phase == FramePhase::physics) current_.physics += Micros(now - phaseBegan_);
  if (phase == FramePhase::render) current_.render += Micros(now - phaseBegan_);
  // Phases other than physics and render add nothing of their own; only destruction closes the
  // frame.
  if (phase != FramePhase::destruction) return;
  inFrame_ = false;
  // A frame of 5000 with 1200 of physics and 800 of render leaves 3000; the floor keeps rounding
  // from giving a negative cost.
  current_.logic = std::max(0.0f, Micros(now - frameBegan_) - current_.physics - current_.render);
  ++seen_;
  // Once the list is full, new frames are still counted in seen_ but not kept, so the reported
  // frame count can exceed the number summarised.
  if (frames_.size() < kMaxKeptFrames) frames_.push_back(current_);
}

std::string FrameCosts::ToJson() const {
  std::vector<float> logic, physics, game, render, whole;
  for (const Frame& frame : frames_) {
    logic.push_back(frame.logic);
    physics.push_back(frame.physics);
    // Summed per frame, because percentiles of logic and physics cannot be added up afterwards.
    game.push_back(frame.logic + frame.physics);
    render.push_back(frame.render);
    whole.push_back(frame.Whole());
  }
  std::string slowest;
  for (std::size_t index : SlowestFrames()) {
    char pair[48];
    std::snprintf(pair, sizeof pair, "%s[%zu,%.0f]", slowest.empty() ? "" : ",", index,
                  static_cast<double>(frames_[index].logic + frames_[index].physics));
    slowest += pair;
  }
  return "{\"frames\":" + std::to_string(seen_) + ",\"logic\":" + Summary(std::move(logic)) +
         ",\"physics\":" + Summary(std::move(physics)) + ",\"logicAndPhysics\":" + Summary(std::move(game)) +
         ",\"render\":" + Summary(std::move(render)) + ",\"frame\":" + Summary(std::move(whole)) + ",\"slowest\":[" +
         slowest + "]}";
}

std::vector<std::size_t> FrameCosts::SlowestFrames() const {
  std::vector<std::size_t> order(frames_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // One frame in a hundred, but at least one: 250 frames give 2, 40 give 1, and an empty list
  // gives 0.
  const std::size_t count = std::min(order.size(), std::max<std::size_t>(1, order.size() / 100));
  const auto cost = [this](std::size_t i) { return frames_[i].logic + frames_[i].physics; };
  // Only the first count places are sorted, costliest first; the lower index wins a tie, which
  // keeps the choice repeatable.
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(),
                    [&](std::size_t a, std::size_t b) { return cost(a) > cost(b) || (cost(a) == cost(b) && a < b); });
  order.resize(count);
  // Puts the chosen frames back in the order they ran.
  std::sort(order.begin(), order.end());
  return order;
}

}  // namespace engine
