/*
 * Lists the states of the game and pairs each with the text that GameManager puts in its log and
 * trace lines.
 */
#pragma once
#include <cstdint>

#include "core/enum_names.h"

enum class GameStates : int32_t { MENU = 0, GAME = 1, LEVELCOMPLETE = 2, GAMEOVER = 3 };

/* A state added to the enum needs its pair here too. */
template <>
struct engine::EnumNames<GameStates> {
  static constexpr std::pair<GameStates, const char*> values[] = {{GameStates::MENU, "MENU"},
                                                                  {GameStates::GAME, "GAME"},
                                                                  {GameStates::LEVELCOMPLETE, "LEVELCOMPLETE"},
                                                                  {GameStates::GAMEOVER, "GAMEOVER"}};
};
