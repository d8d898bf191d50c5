#pragma once
// The game's state machine: each state shows its own full-screen window.
#include <string_view>

#include "framework/Singleton.h"

enum class GameState { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };
std::string_view EnumName(GameState s);

class GameStateMgr : public Singleton<GameStateMgr> {
 public:
  GameState curState = GameState::None;
  GameState preState = GameState::None;
  void Init() {}
  void Clear() {}
  void SwitchState(GameState state);
};

class PlayerMgr : public Singleton<PlayerMgr> {
 public:
  void Init() {}
  void Clear() {}
  void StartBattle() {}
};
