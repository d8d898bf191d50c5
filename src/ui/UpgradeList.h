#pragma once
// The upgrade panel of the main screen: one button per train upgrade of the current city, made from
// the hidden child template "btnUpgrade" when the panel is created and refreshed whenever the city,
// the gold or the player's level changes.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Object.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"
#include "ui/UpgradeItem.h"

class ParkUpgrade;

class UpgradeList : public SingletonMonoBehavior<UpgradeList> {
  ZR_COMPONENT(UpgradeList)
 public:
  static constexpr const char* TEMPLATE_NAME = "btnUpgrade";

  engine::Weak<engine::GameObject> btnUpgrade;
  std::map<TagType, std::vector<engine::Weak<engine::GameObject>>> btnDic;
  TagType tagType = TagType::PARK;

  // Builds the buttons and registers for SceneChange, GoldChange and GradeChange.
  void Awake() override;
  void OnDestroy() override;
  // Refreshed again whenever the panel shows, since it may have missed changes while hidden.
  void OnEnable() override;

  void InitUpgradeList();
  void RefreshUpgradeList();
  void ChangeTag(TagType tag);
  void AddBtnDic(TagType tag, engine::GameObject* go);
  void RefreshMsg();

 private:
  // The card component of a button, found again only when the button's components changed (the
  // panel is refreshed at every change of the gold).
  ParkUpgrade* CardOf(engine::GameObject* go);
  struct Card {
    const engine::GameObject* go = nullptr;
    uint64_t structure = 0;
    engine::Weak<ParkUpgrade> card;
  };
  std::vector<Card> cards_;
  Subscriptions subs;
};
