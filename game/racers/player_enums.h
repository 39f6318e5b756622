#pragma once
// The racers' shared enumerations: who a racer is, its team colour, and the rider's animation
// states (whose member names are also the animation parameters' names).
#include <cstdint>
#include <utility>

#include "core/enum_names.h"

namespace Players {

enum class PlayerTypes : int32_t { Player = 0, Enemy = 1, Ally = 2 };

// Up to eight racers: seven colours that tell them apart, the extra ones numbered after None.
enum class PlayerColor : int32_t { Blue = 0, Red = 1, Yellow = 2, None = 3, Green = 4, Purple = 5, Orange = 6, Pink = 7 };

enum class AnimState : int32_t {
  None = 0,
  Idle = 1,
  Jump = 2,
  Walk = 3,
  Run = 4,
  Open = 5,
  Death = 6,
  FallBack = 7,
  Win = 8,
  Fail = 9,
  OnBicycle = 10,
  OnSkateboard = 11,
  OnBike = 12,
};

}  // namespace Players

template <>
struct engine::EnumNames<Players::PlayerTypes> {
  using V = Players::PlayerTypes;
  static constexpr std::pair<V, const char*> values[] = {{V::Player, "Player"}, {V::Enemy, "Enemy"}, {V::Ally, "Ally"}};
};

template <>
struct engine::EnumNames<Players::PlayerColor> {
  using V = Players::PlayerColor;
  static constexpr std::pair<V, const char*> values[] = {
      {V::Blue, "Blue"},     {V::Red, "Red"},       {V::Yellow, "Yellow"}, {V::None, "None"},
      {V::Green, "Green"},   {V::Purple, "Purple"}, {V::Orange, "Orange"}, {V::Pink, "Pink"}};
};

template <>
struct engine::EnumNames<Players::AnimState> {
  using V = Players::AnimState;
  static constexpr std::pair<V, const char*> values[] = {
      {V::None, "None"},         {V::Idle, "Idle"},       {V::Jump, "Jump"},
      {V::Walk, "Walk"},         {V::Run, "Run"},         {V::Open, "Open"},
      {V::Death, "Death"},       {V::FallBack, "FallBack"}, {V::Win, "Win"},
      {V::Fail, "Fail"},         {V::OnBicycle, "OnBicycle"}, {V::OnSkateboard, "OnSkateboard"},
      {V::OnBike, "OnBike"},
  };
};
