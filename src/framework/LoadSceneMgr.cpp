/*
 * Wraps a scene load in a change of game state, done within the call or by a coroutine.
 */
#include "framework/LoadSceneMgr.h"

#include "engine/Engine.h"
#include "framework/CoDelegator.h"
#include "framework/Messages.h"
#include "framework/Send.h"

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  if (syn) {
    engine::Engine::Get().LoadScene("scenes/" + sceneName);
    GameStateMgr::Instance().SwitchState(nextState);
  } else {
    CoDelegator::Coroutine(LoadSceneAsyn(sceneName, nextState));
  }
}

// Takes the name by value, because the coroutine runs on after the caller's string may be gone.
engine::Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
  // Scene templates load in one go; the progress is reported once before and after it.
  float progress = 0;
  bool loaded = false;
  while (true) {
    // Reached on the third pass: 0 is sent, a frame later the scene loads, 1 is sent, and a frame
    // later the state switches.
    if (progress >= 1.0f) {
      GameStateMgr::Instance().SwitchState(nextState);
      co_return;
    }
    Send::SendMsg(msg::LoadingProgress{progress});
    co_await engine::NextFrame{};
    if (!loaded) {
      engine::Engine::Get().LoadScene("scenes/" + sceneName);
      loaded = true;
    }
    progress = 1.0f;
  }
}
