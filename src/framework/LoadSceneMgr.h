#pragma once
#include <string>

#include "engine/Routine.h"
#include "framework/GameStateMgr.h"
#include "framework/Singleton.h"

// Switches to Loading, loads a scene (at once, or over frames reporting LoadingProgress) and then
// switches to the next state.
class LoadSceneMgr : public Singleton<LoadSceneMgr> {
 public:
  void LoadScene(const std::string& sceneName, GameState nextState, bool syn);

 private:
  engine::Routine LoadSceneAsyn(std::string sceneName, GameState nextState);
};
