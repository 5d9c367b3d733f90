#pragma once

namespace engine {

// The phases of Engine::RunFrame, in their order.
enum class FramePhase { clock, input, starts, updates, timeWaits, physics, animation, render, endOfFrame, destruction };

// Told when each phase of a frame begins and ends: benchmarks and profilers time the
// real frame through it, never a copy of its order.
class FramePhaseObserver {
 public:
  virtual ~FramePhaseObserver() = default;
  virtual void PhaseBegan(FramePhase phase) = 0;
  virtual void PhaseEnded(FramePhase phase) = 0;
};

}  // namespace engine
