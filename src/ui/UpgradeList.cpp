/*
 * Builds one card per upgrade type from a hidden template and shows the cards of the selected tag.
 * Awake subscribes and builds; from then on the three messages, OnEnable and ChangeTag all lead to
 * RefreshUpgradeList. That walks btnDic, sets each button's visibility and refreshes the visible
 * cards, which it finds through the CardOf cache.
 */
#include "ui/UpgradeList.h"

#include "economy/UpgradeType.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/Send.h"
#include "ui/UpgradeItemPark.h"

ZR_REGISTER_COMPONENT(UpgradeList)

namespace {
constexpr TagType kTags[] = {TagType::PARK};
}  // namespace

void UpgradeList::Awake() {
  SingletonMonoBehavior<UpgradeList>::Awake();
  // A duplicate panel stops here with no subscriptions and no buttons. Its empty subs then makes
  // OnEnable skip the refresh.
  if (Instance() != this) return;
  subs.Listen<msg::SceneChange>(this, &UpgradeList::RefreshMsg);
  subs.Listen<msg::GoldChange>(this, &UpgradeList::RefreshMsg);
  subs.Listen<msg::GradeChange>(this, &UpgradeList::RefreshMsg);
  InitUpgradeList();
}

void UpgradeList::OnDestroy() { subs.Clear(); }

void UpgradeList::OnEnable() {
  if (!subs.empty()) RefreshUpgradeList();
}

void UpgradeList::InitUpgradeList() {
  engine::GameObject* tpl = gameObject()->Find(TEMPLATE_NAME);
  if (!tpl) {
    engine::log::Error(std::string("UpgradeList: no template child ") + TEMPLATE_NAME);
    return;
  }
  btnUpgrade.Reset(tpl);
  tpl->SetActive(false);
  for (TagType tag : kTags) {
    if (tag != TagType::PARK) continue;
    for (UpgradeType type : kUpgradeTypes) {
      engine::GameObject* copy = engine::GameObject::Instantiate(tpl, tpl->parent());
      if (!copy) continue;
      copy->name = std::string(TEMPLATE_NAME) + "_" + std::string(EnumName(type));
      auto* btn = copy->AddComponent<ParkUpgrade>();
      // Both fields must be set before the RefreshUpgradeList at the end of this method, which
      // calls Refresh on the card.
      btn->tagType = tag;
      btn->type = type;
      AddBtnDic(tag, copy);
    }
  }
  RefreshUpgradeList();
}

void UpgradeList::AddBtnDic(TagType tag, engine::GameObject* go) {
  if (go) btnDic[tag].emplace_back(go);
}

void UpgradeList::RefreshUpgradeList() {
  for (auto& [tag, list] : btnDic) {
    for (auto& w : list) {
      engine::GameObject* go = w.Get();
      // Handles of destroyed buttons stay in the list and are skipped.
      if (!go) continue;
      const bool shown = tag == tagType;
      go->SetActive(shown);
      if (!shown || tag != TagType::PARK) continue;
      if (ParkUpgrade* btn = CardOf(go)) btn->Refresh();
    }
  }
}

// An entry is reused while its stored structure version still matches. If it was stored at version
// 7 and the object is now at 8, GetComponent runs again and the entry is updated in place.
ParkUpgrade* UpgradeList::CardOf(engine::GameObject* go) {
  for (Card& c : cards_) {
    if (c.go != go) continue;
    // Structure versions are never reused, so the same version is the same object with the same
    // components; one marked for destruction is no longer found by GetComponent.
    if (c.structure == go->structureVersion())
      if (ParkUpgrade* card = c.card.Get(); card && !card->pendingDestroy()) return card;
    c.structure = go->structureVersion();
    c.card.Reset(go->GetComponent<ParkUpgrade>());
    return c.card.Get();
  }
  ParkUpgrade* card = go->GetComponent<ParkUpgrade>();
  cards_.push_back(Card{go, go->structureVersion(), card});
  return card;
}

void UpgradeList::ChangeTag(TagType tag) {
  tagType = tag;
  RefreshUpgradeList();
}

void UpgradeList::RefreshMsg() { RefreshUpgradeList(); }
