#pragma once
// Creates, caches, opens and closes windows by class name.
// (First cut: the full window lifecycle lands with the UI layer.)
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "framework/MsgArgs.h"
#include "framework/Singleton.h"

class WindowMgr : public Singleton<WindowMgr> {
 public:
  void Init() {}
  void Clear() {}
  void OpenWindow(const std::string& winName, const MsgArgs& parms = {});
  void CloseWindow(const std::string& winName);
  void CloseGroupWindow(int group);
  bool IsOpen(const std::string& winName) const;
  const std::vector<std::string>& openList() const { return openList_; }

 private:
  std::vector<std::string> openList_;
  std::map<std::string, int> groups_;
};
