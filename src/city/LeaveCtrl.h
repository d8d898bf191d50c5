#pragma once
// The exit paths of the main scene ("Leave", "FastFood", "Donut", by object name, from every path
// component under this object) and the display of the current city's departing passengers.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "city/LeaveProxy.h"
#include "city/PointInfo.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class LeaveCtrl : public SingletonMonoBehavior<LeaveCtrl> {
  ZR_COMPONENT(LeaveCtrl)
 public:
  std::map<std::string, PathPtr> pathDic;
  std::vector<std::unique_ptr<LeaveProxy>> leaveList;

  void Awake() override;
  void OnDestroy() override;
  // Places the figures where the steps of this frame left them.
  void Update() override;

  // One exit in three: the plain exit, or a food stand's path once the current city has bought it.
  PathPtr GetPath() const;
  PathPtr FindPath(const std::string& name) const;

  void SceneChange(const msg::SceneChange&);
  void LeaveMove(const msg::LeaveMove&);
  void RemoveLeave(const msg::RemoveLeave&);

 private:
  void InitMsg();
  void ClearMsg();
  Subscriptions subs;
};
