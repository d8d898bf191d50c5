/*
 * Moves the game from one state to another: a switch records both states, closes window groups 0
 * to 4 and then opens the window of the new state, if it has one.
 */
#include "framework/GameStateMgr.h"

#include <string>

#include "economy/BattleMgr.h"
#include "engine/Log.h"
#include "framework/WindowMgr.h"

std::string_view EnumName(GameState s) {
  switch (s) {
    case GameState::None: return "None";
    case GameState::Loading: return "Loading";
    case GameState::Main: return "Main";
    case GameState::Battle: return "Battle";
    case GameState::GameOver: return "GameOver";
  }
  return "Undefined";
}

void GameStateMgr::SwitchState(GameState state) {
  // Switching to the current state is logged but still carried out, so preState then equals
  // curState.
  if (state == curState) engine::log::Error("The Same State, Please Check Code");
  preState = curState;
  // Set before any window is touched, so code run by closing or opening already sees the new
  // state.
  curState = state;
  for (int g = 0; g <= 4; ++g) WindowMgr::Instance().CloseGroupWindow(g);
  switch (state) {
    case GameState::None: break;
    case GameState::Loading: WindowMgr::Instance().OpenWindow("LoadingWindow"); break;
    case GameState::Main: WindowMgr::Instance().OpenWindow("MainWindow"); break;
    case GameState::Battle:
      WindowMgr::Instance().OpenWindow("BattleWindow");
      BattleMgr::Instance().StartBattle();
      break;
    case GameState::GameOver: WindowMgr::Instance().OpenWindow("GameOverWindow"); break;
    default: engine::log::Error("Undefined:" + std::to_string(static_cast<int>(state))); break;
  }
}
