/*
 * Finds a tab's controls, paints them for the selected or unselected state, and passes a tap on to
 * the live panel. Awake does the lookups once and keeps weak handles, so each later use checks the
 * handle first. A tap changes the panel's tag; the tab's own colours change when Refresh is called
 * with the selected tag.
 */
#include "ui/UpgradeItemTag.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "framework/EngineExt.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "ui/UpgradeList.h"

ZR_REGISTER_COMPONENT(TagButton)

void TagButton::Awake() {
  engine::GameObject* root = gameObject();
  button.Reset(root->GetComponent<engine::Button>());
  imgBG.Reset(EngineExt::NeedChildControl<engine::Image>(root, "imgBG", "UpgradeItemTag", "Image"));
  imgTip.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "imgTip", "UpgradeItemTag"));
  txtTitle.Reset(EngineExt::NeedChildControl<engine::Text>(root, "txtTitle", "UpgradeItemTag", "Text"));
  if (engine::GameObject* tip = imgTip.Get()) tip->SetActive(false);
  Util::SetText(txtTitle.Get(), std::string(EnumName(tagType)));
  // The listener captures this, so it is added with this as its owner key, and OnDestroy removes
  // it by the same key.
  if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { OnClick(); }, this);
}

void TagButton::OnDestroy() {
  if (engine::Button* b = button.Get()) b->onClick.RemoveListeners(this);
}

void TagButton::Refresh(TagType selected) {
  const bool on = selected == tagType;
  if (engine::Image* bg = imgBG.Get()) bg->color = ToolMgr::HtmlToColor(on ? kSelectedBG : kNormalBG);
  if (engine::Text* t = txtTitle.Get()) t->color = ToolMgr::HtmlToColor(on ? kSelectedTitle : kNormalTitle);
}

void TagButton::OnClick() {
  if (UpgradeList::HasInstance()) UpgradeList::Instance()->ChangeTag(tagType);
}
