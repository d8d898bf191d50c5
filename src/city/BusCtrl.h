#pragma once
// The bus of a city object: it drives along the city's bus path (child "path"), waits at the stop
// while a load steps off, and shows the station up-arrow (child "UpButton") while a station
// upgrade is affordable.
#include <vector>

#include "city/PointInfo.h"
#include "engine/Object.h"
#include "framework/Messages.h"
#include "framework/Send.h"

class BusCtrl : public engine::Component {
  ZR_COMPONENT(BusCtrl)
 public:
  PathPtr path;
  engine::Weak<engine::GameObject> bus;
  engine::Weak<engine::GameObject> upButton;
  float stationTime = 0;  // 0..1: where on its path the bus stops

  void Awake() override;
  // Only the bus of the city on display drives: it listens for its moves while it is active.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Puts the bus where its last move sent it (a frame may hold several steps).
  void Update() override;

  // `f`: the bus timer's fraction (negative while a load steps off). The bus is placed by the
  // frame's Update, or as its city is hidden.
  void BusMove(const msg::BusMove&);
  void BusSpawnPeople(const msg::BusSpawnPeople&);
  void CheckStationCanUp(const msg::CheckStationCanUp&);

  // Where on the path (0..1) the bus is at timer fraction f.
  static float PathFraction(float f, float stationTime);

 private:
  engine::GameObject* Bus();

  void Place(float distance);

  bool movePending_ = false;
  float pendingDistance_ = 0;
  size_t pathHint_ = 0;  // where on the path the bus was last placed
  // Where the bus was last placed, and from what: placed at the same distance again, with its own
  // and its parents' places unchanged, it would come out the same.
  struct Placement {
    struct Parent {
      const engine::Transform* t;
      engine::Vec3 position, angles, scale;
    };
    bool known = false;
    float distance = 0;
    const engine::Transform* bus = nullptr;
    engine::Vec3 position, angles;
    std::vector<Parent> parents;
    bool StillAt(const engine::Transform& t, float d) const;
    void Remember(const engine::Transform& t, float d);
  };
  Placement placed_;
  Subscriptions subs;
  Subscriptions shownSubs_;  // while active
};
