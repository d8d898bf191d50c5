/*
 * Shows level and experience, driven by messages once Awake has subscribed. OnEnable copies the
 * current values at once, and later ExpChange and GradeChange messages animate the fill. ExpFX
 * shows or hides the badge, which flies from the ad panel's height to its place at the bar.
 * Running tweens are killed before new ones start, so two never drive the same target.
 */
#include "ui/GradeUI.h"

#include "economy/GradeMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "framework/EngineExt.h"
#include "framework/Send.h"
#include "framework/Util.h"

ZR_REGISTER_COMPONENT(GradeUI)

void GradeUI::Awake() {
  imgFill.Reset(EngineExt::GetChildControl<engine::Image>(gameObject(), "exp_empty/exp_fill"));
  txtLv.Reset(EngineExt::GetChildControl<engine::Text>(gameObject(), "txtLv"));
  txtDouble.Reset(EngineExt::NeedChildControl<engine::GameObject>(gameObject(), "exp_empty/txtDouble", "GradeUI"));
  if (engine::GameObject* d = txtDouble.Get()) d->SetActive(false);
  subs.Listen<msg::ExpChange>(this, &GradeUI::ExpChange);
  subs.Listen<msg::GradeChange>(this, &GradeUI::GradeChange);
  subs.Listen<msg::ExpFX>(this, &GradeUI::ExpFX);
}

// The subscriptions call back into this object, so they must end with it.
void GradeUI::OnDestroy() { subs.Clear(); }

void GradeUI::OnEnable() {
  const GradeMgr& grade = GradeMgr::Instance();
  ShowLevel(grade.CurGrade());
  if (engine::Image* img = imgFill.Get()) {
    // A tween left from before would overwrite the fill set on the next line.
    engine::Tweens::Kill(img);
    img->SetFillAmount(grade.GetProgress());
  }
}

void GradeUI::ShowLevel(int level) { Util::SetText(txtLv.Get(), "LEVEL {0}", {level}); }

void GradeUI::FillTo(float value, float duration) {
  engine::Image* img = imgFill.Get();
  if (!img) return;
  engine::Tweens::Kill(img);
  engine::DOFillAmount(*img, value, duration);
}

void GradeUI::ExpChange(const msg::ExpChange& m) {
  const int exp = m.exp;
  const int need = m.maxExp;
  // 30 of 120 fills a quarter; a need of zero shows an empty bar instead of dividing by it.
  FillTo(need > 0 ? static_cast<float>(exp) / static_cast<float>(need) : 0.0f, 0.2f);
}

void GradeUI::GradeChange(const msg::GradeChange& m) {
  ShowLevel(m.grade);
  // Empties the bar for the new level; the next ExpChange replaces this tween.
  FillTo(0, 0.5f);
}

float GradeUI::AdPanelHeight() const {
  engine::GameObject* badge = txtDouble.Get();
  engine::GameObject* panel = nullptr;
  // Climbs from this object until an ancestor has the panel under the path, so the bar's depth in
  // the window does not matter.
  for (engine::GameObject* g = gameObject(); g && !panel; g = g->parent()) panel = g->Find(AD_PANEL_PATH);
  if (!badge || !panel || !badge->parent()) return badge ? badge->transform().localPosition.y : 0;
  // Goes through the world position, because panel and badge may have different parents while
  // localPosition is relative to the badge's own.
  return badge->parent()->transform().InverseTransformPoint(panel->transform().position()).y;
}

void GradeUI::ExpFX(const msg::ExpFX& m) {
  engine::GameObject* badge = txtDouble.Get();
  if (!badge) return;
  // Stops a flight still running, which is found by the target set on the sequence below.
  engine::Tweens::Kill(badge);
  if (!m.on) {
    badge->SetActive(false);
    return;
  }
  auto* anim = badge->GetComponent<engine::Animator>();
  if (anim) {
    anim->Rebind();
    // Holds the badge's own animation until the flight is over; the sequence's last callback sets
    // the speed back to 1.
    anim->speed = 0;
  }
  // Measuring settles the template placement first, so only the height changes below.
  if (auto* rt = badge->GetComponent<engine::RectTransform>()) rt->anchoredPosition();
  engine::Transform& t = badge->transform();
  t.localPosition.y = AdPanelHeight();
  t.localScale = {0, 0, 0};
  badge->SetActive(true);
  engine::Vec3 home = t.localPosition;
  // The flight ends at height 0 in the parent, with x and z unchanged.
  home.y = 0;
  engine::Weak<engine::Animator> weakAnim(anim);
  auto seq = engine::Tweens::NewSequence();
  // Two seconds in all: the badge grows from 0 to double size in the first, then shrinks to normal
  // while it moves home in the second.
  seq.Append(engine::DOScale(t, 2.0f, 1.0f))
      .Append(engine::DOScale(t, 1.0f, 1.0f))
      .Join(engine::DOLocalMove(t, home, 1.0f))
      .AppendCallback([weakAnim] {
        if (engine::Animator* a = weakAnim.Get()) a->speed = 1;
      })
      .SetTarget(badge);
}
