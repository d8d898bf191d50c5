/*
 * Makes one city's object tree match the saved progress. The constructor indexes the children by
 * name or position, then applies every ornament, facility and road level without effects; later
 * calls reread the grade or level from its manager, so that value has to be stored before they
 * run. Purchases pass showEffect, which adds a drop for ornaments, or a growth and a pooled effect
 * for facilities, with a pulse on the new piece.
 */
#include "city/SceneGo.h"

#include "city/SceneMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/OrnamentMgr.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "framework/ObjectPool.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kDropHeight = 10.0f;
constexpr float kDropSeconds = 1.0f;
constexpr float kGrowSeconds = 0.25f;
const Vec3 kEffectOffset{0, 0.5f, 0};
// The highlight of a bought piece: it swells and settles kPulses times once it has arrived.
constexpr float kPulseScale = 1.35f;
constexpr float kPulseHalfSeconds = 0.18f;
constexpr int kPulses = 2;

// Children are keyed by name, so of two with the same name the later one stays reachable. A
// missing parent leaves the map as it was, and lookups in it then find nothing.
void CollectChildren(GameObject* parent, std::map<std::string, engine::Weak<GameObject>>& out) {
  if (!parent) return;
  for (const auto& child : parent->children()) out[child->name] = child.get();
}

GameObject* Lookup(const std::map<std::string, engine::Weak<GameObject>>& dic, std::string_view name) {
  auto it = dic.find(std::string(name));
  return it == dic.end() ? nullptr : it->second.Get();
}

}  // namespace

void SceneGo::Highlight(GameObject* piece, float delay) {
  if (!piece) return;
  engine::Tweens::Kill(piece, true);  // a pulse still running settles first, so its rest is the true one
  engine::Transform& t = piece->transform();
  // The scale is read after Kill, and each pulse ends on it, so repeated highlights do not add up.
  const Vec3 rest = t.localScale;
  auto pulse = engine::Tweens::NewSequence();
  pulse.AppendInterval(delay);
  for (int i = 0; i < kPulses; ++i)
    pulse.Append(engine::DOScale(t, rest * kPulseScale, kPulseHalfSeconds).SetEase(engine::Ease::OutQuad))
        .Append(engine::DOScale(t, rest, kPulseHalfSeconds).SetEase(engine::Ease::InQuad));
  // The target is what lets the Kill above find this sequence when the same piece is highlighted
  // again.
  pulse.SetTarget(piece);
}

// One pulse is a swell and a settle of 0.18 s each, so two pulses take 0.72 s; with a delay of 1 s
// the result is 1.72 s.
float SceneGo::HighlightSeconds(float delay) { return delay + 2.0f * kPulseHalfSeconds * kPulses; }

SceneGo::SceneGo(GameObject* sceneObject, int id) : scene(sceneObject), index(id) {
  if (sceneObject) {
    ornaments = sceneObject->Find("ornaments");
    facility = sceneObject->Find("facilities");
    track = sceneObject->Find("Track");
    for (const char* part : {"ornaments", "facilities", "Track"})
      if (!sceneObject->Find(part))
        engine::log::Warn("SceneGo: city object " + sceneObject->name + " has no child " + part);
  }
  CollectChildren(ornaments.Get(), ornDic);
  CollectChildren(facility.Get(), facDic);
  if (GameObject* t = track.Get())
    for (const auto& child : t->children()) trackList.emplace_back(child.get());

  // Effects are off here because this restores what is already owned. The maps and trackList must
  // be filled first, since these calls work through them.
  for (const auto& entry : EnumTraits<OrnType>::entries) ShowOrn(entry.value, false);
  for (const auto& entry : EnumTraits<FacType>::entries) ShowFac(entry.value, false);
  ShowTrack();
}

void SceneGo::Show(bool show) {
  if (GameObject* go = scene.Get()) go->SetActive(show);
}

void SceneGo::ShowTrack() {
  const SceneInfo* info = SceneMgr::Instance().GetInfo(index);
  // A city without info is shown at road level 1. Levels count from 1 and positions from 0, so
  // level 3 activates trackList[2] alone.
  const int roadLv = info ? info->RoadLv() : 1;
  for (size_t i = 0; i < trackList.size(); ++i)
    if (GameObject* go = trackList[i].Get()) go->SetActive(static_cast<int>(i) + 1 == roadLv);
}

void SceneGo::ShowOrn(OrnType type, bool showEffect) {
  const OrnamentInfo* info = OrnamentMgr::Instance().GetInfo(index, type);
  const int grade = info ? info->Grade() : 0;
  GameObject* group = Lookup(ornDic, EnumName(type));
  if (!group) return;
  const auto& children = group->children();
  // Ornament pieces add up: grade 2 shows children 0 and 1, and grade 0 hides them all.
  for (size_t c = 0; c < children.size(); ++c) children[c]->SetActive(static_cast<int>(c) <= grade - 1);
  // The effect needs the child at grade - 1, so a grade beyond the number of children ends here,
  // with all of them shown.
  if (!showEffect || grade < 1 || grade > static_cast<int>(children.size())) return;
  GameObject* dropped = children[static_cast<size_t>(grade - 1)].get();
  // The parts wait out the fall and start to pulse as the ornament lands. They are scaled one by
  // one while their parent moves, so the tweens touch different transforms.
  for (const auto& piece : dropped->children()) Highlight(piece.get(), kDropSeconds);
  const Vec3 rest = dropped->transform().localPosition;
  // The start height is a local y of 10 and not an offset, so each ornament falls from the same
  // level of its group whatever its resting height.
  const Vec3 high{rest.x, kDropHeight, rest.z};
  dropped->transform().localPosition = high;
  engine::DOLocalMove(dropped->transform(), rest, kDropSeconds);
}

void SceneGo::ShowFac(FacType type, bool showEffect) {
  const FacilityInfo* info = FacilityMgr::Instance().GetInfo(index, type);
  const int grade = info ? info->Grade() : 0;
  GameObject* object = Lookup(facDic, EnumName(type));
  if (!object) return;
  const auto& children = object->children();
  switch (type) {
    case FacType::BusStop:
    case FacType::Bridge:
      // The children are alternatives: grade 2 shows child 1 only, and grade 0 shows none.
      for (size_t c = 0; c < children.size(); ++c) children[c]->SetActive(grade == static_cast<int>(c) + 1);
      break;
    case FacType::Park:
      // Park pieces add up instead, so grade 2 shows children 0 and 1.
      for (size_t c = 0; c < children.size(); ++c) children[c]->SetActive(static_cast<int>(c) < grade);
      break;
    case FacType::FastFood:
    case FacType::Donut: object->SetActive(grade > 0); break;
  }
  if (showEffect && grade > 0) {
    // The piece this grade brought: a variant of the stop or bridge, the park's newest piece, the
    // stand itself (not its footpath).
    GameObject* bought = nullptr;
    if (type == FacType::FastFood || type == FacType::Donut)
      bought = object ? object->Find("Stand") : nullptr;
    else if (grade <= static_cast<int>(children.size()))
      bought = children[static_cast<size_t>(grade - 1)].get();
    // At grade 1 SpawnEffect grows the whole object from zero for 0.25 s, so the pulse waits that
    // long. It scales a child and not the object itself, so neither tween disturbs the other's
    // resting scale.
    Highlight(bought, grade == 1 ? kGrowSeconds : 0.0f);
  }
  SpawnEffect(showEffect, grade, object);
}

void SceneGo::SpawnEffect(bool show, int grade, GameObject* target) {
  if (!show || grade <= 0 || !target) return;
  if (grade == 1) {
    // The scale has to be read before it is zeroed, as it is the end value of the growth.
    const Vec3 former = target->transform().localScale;
    target->transform().localScale = Vec3::Zero();
    engine::DOScale(target->transform(), former, kGrowSeconds);
  }
  ObjectPool* pool = ObjectPool::Instance.Get();
  // The growth above does not depend on the pool, so a first purchase still grows without one and
  // just lacks the pooled effect.
  if (!pool) return;
  GameObject* effect = pool->GetObjAuto(grade == 1 ? "Effect/Build" : "Effect/Buildinglevelup");
  if (!effect) return;
  effect->transform().SetPosition(target->transform().position() + kEffectOffset);
  effect->SetActive(true);
}

GameObject* SceneGo::GetFac(FacType type) const { return Lookup(facDic, EnumName(type)); }
