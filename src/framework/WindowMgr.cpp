#include "framework/WindowMgr.h"

#include <algorithm>

void WindowMgr::OpenWindow(const std::string& winName, const MsgArgs&) {
  if (!IsOpen(winName)) openList_.push_back(winName);
  groups_.try_emplace(winName, winName == "LoadingWindow" || winName == "MainWindow" ? 1 : 0);
}

void WindowMgr::CloseWindow(const std::string& winName) {
  openList_.erase(std::remove(openList_.begin(), openList_.end(), winName), openList_.end());
}

void WindowMgr::CloseGroupWindow(int group) {
  auto copy = openList_;
  for (auto& n : copy)
    if (group != 0 && groups_[n] == group) CloseWindow(n);
}

bool WindowMgr::IsOpen(const std::string& winName) const {
  return std::find(openList_.begin(), openList_.end(), winName) != openList_.end();
}
