/*
 * Defines the payload of each game-bus message as a plain aggregate, so a sender fills it with
 * braces in field order and a handler reads named fields. The static kType ties a record to its
 * SendType id, and records with arguments add Fields(), which exposes them as a tuple in
 * declaration order. The All tuple lists the records by id, and the assertion at the end stops the
 * build when list and ids disagree. A new message therefore needs its enumerator, its record, its
 * place in All and a new count.
 */
#pragma once
// The game bus's messages: one record per message, its arguments as fields in order.
//   Send::SendMsg(msg::ShowCoin{mask});                  sends
//   subs.Listen<msg::ShowCoin>(this, &X::ShowCoin);       listens: void X::ShowCoin(const msg::ShowCoin&)
// A list of colours and a BigNumber travel by reference to the sender's value, valid during the
// send only; a handler that keeps them copies them.
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "engine/Math.h"
#include "framework/SendType.h"

// Declarations are enough here and keep the economy and ad headers out of this one. The enums
// state their underlying type, so records can hold them by value; the two classes can only be held
// by pointer or reference until they are defined.
class AdRewardInfo;
class BigNumber;
enum class TaskType : int;
enum class UpgradeType : int;
enum class OrnType : int;
enum class FacType : int;
enum class AdRewardType : int;
enum class FlyType : int;
namespace engine {
struct PointerEventData;
}

namespace msg {

using Colours = std::span<const int>;

// A message without arguments has just its kType and no Fields(), so generic code has to allow for
// the function being absent.
struct TimeUpdate {
  static constexpr SendType kType = SendType::TimeUpdate;
};
struct LoadingProgress {
  static constexpr SendType kType = SendType::LoadingProgress;
  float progress;  // load progress, 0 to 1
  // std::tie gives references to the record's own fields, const here because the function is
  // const. The tuple must not outlive the record, and a field added above has to be added here
  // too.
  auto Fields() const { return std::tie(progress); }
};
struct SignChane {
  static constexpr SendType kType = SendType::SignChane;
};
// Going from level 4 to level 6 is sent as change 2, grade 6. Both are plain ints, so swapping
// them in the braces still compiles.
struct GradeChange {
  static constexpr SendType kType = SendType::GradeChange;
  int change;  // new level minus old
  int grade;   // new level
  auto Fields() const { return std::tie(change, grade); }
};
// For example, going from 30 to 45 experience with 100 needed is sent as 15, 45, 100.
struct ExpChange {
  static constexpr SendType kType = SendType::ExpChange;
  int change;  // new experience minus old
  int exp;     // current experience
  int maxExp;  // experience needed for the next level
  auto Fields() const { return std::tie(change, exp, maxExp); }
};
struct GoldChange {
  static constexpr SendType kType = SendType::GoldChange;
};
struct ScoreChange {
  static constexpr SendType kType = SendType::ScoreChange;
  int change;  // new score minus old
  int score;
  auto Fields() const { return std::tie(change, score); }
};
struct RoleChange {
  static constexpr SendType kType = SendType::RoleChange;
};
struct SignDayChange {
  static constexpr SendType kType = SendType::SignDayChange;
};
// The default lets a sender write only the bank count when the bank is emptied. A handler must
// test added before reading it, as an absent amount is not the same as an amount of 0.
struct BankChange {
  static constexpr SendType kType = SendType::BankChange;
  int bank;                                 // bank count
  std::optional<int> added = std::nullopt;  // amount just added; none when the bank was emptied
  auto Fields() const { return std::tie(bank, added); }
};
struct TryUnLockItem {
  static constexpr SendType kType = SendType::TryUnLockItem;
};
struct UnLockItemSuccess {
  static constexpr SendType kType = SendType::UnLockItemSuccess;
};
struct UseItemChange {
  static constexpr SendType kType = SendType::UseItemChange;
};
struct TaskComplete {
  static constexpr SendType kType = SendType::TaskComplete;
  int taskId;
  auto Fields() const { return std::tie(taskId); }
};
struct TaskValueChange {
  static constexpr SendType kType = SendType::TaskValueChange;
  TaskType type;
  auto Fields() const { return std::tie(type); }
};
struct SceneChange {
  static constexpr SendType kType = SendType::SceneChange;
  // Held as a string of its own, so unlike the colour lists it stays valid in a copy of the
  // record.
  std::string sceneName;  // city scene name
  int city;               // city index
  auto Fields() const { return std::tie(sceneName, city); }
};
struct RoadChange {
  static constexpr SendType kType = SendType::RoadChange;
  int city;
  int roadLv;  // new road level
  auto Fields() const { return std::tie(city, roadLv); }
};
struct NewRoad {
  static constexpr SendType kType = SendType::NewRoad;
  int city;
  auto Fields() const { return std::tie(city); }
};
// The colours are only a view of the sender's list: copying this record copies the view, not the
// elements. The train here is an index, while TrainPeopleChange and RemovePeople carry a train id,
// so the numbers should not be matched without converting.
struct MovePoint {
  static constexpr SendType kType = SendType::MovePoint;
  int train;  // train index
  engine::Vec3 pos;
  engine::Vec3 angles;  // rotation angles
  bool last;            // the last car of its group
  engine::Vec3 dir;     // direction
  Colours colours;      // passenger colours on board
  auto Fields() const { return std::tie(train, pos, angles, last, dir, colours); }
};
struct CompleteRound {
  static constexpr SendType kType = SendType::CompleteRound;
};
// Here waiting comes before speed, while LeaveMove has speed before waiting; keep to each record's
// own order when filling the braces.
struct PeopleMove {
  static constexpr SendType kType = SendType::PeopleMove;
  int people;  // passenger index
  engine::Vec3 pos;
  engine::Vec3 angles;
  bool waiting;
  float speed;
  int figure;  // figure kind
  int colour;
  auto Fields() const { return std::tie(people, pos, angles, waiting, speed, figure, colour); }
};
struct BusMove {
  static constexpr SendType kType = SendType::BusMove;
  // A fraction, not seconds: 1.5 seconds into a 6 second interval is 0.25.
  float progress;  // elapsed over spawn interval
  auto Fields() const { return std::tie(progress); }
};
struct BusSpawnPeople {
  static constexpr SendType kType = SendType::BusSpawnPeople;
};
struct TrainColorCube {
  static constexpr SendType kType = SendType::TrainColorCube;
  int train;
  Colours colours;
  auto Fields() const { return std::tie(train, colours); }
};
struct TrainPeopleChange {
  static constexpr SendType kType = SendType::TrainPeopleChange;
  int city;
  int train;  // train id
  int colour;
  auto Fields() const { return std::tie(city, train, colour); }
};
// Four ints in a row, which the compiler cannot tell apart when they are swapped. The station is
// an id but the train is an index.
struct StationBoarding {
  static constexpr SendType kType = SendType::StationBoarding;
  int city;
  int station;  // station id
  int train;    // train index
  int free;     // free places on the train
  auto Fields() const { return std::tie(city, station, train, free); }
};
struct RemovePeople {
  static constexpr SendType kType = SendType::RemovePeople;
  int people;  // passenger index
  int train;   // train id
  auto Fields() const { return std::tie(people, train); }
};
struct PeopleLeave {
  static constexpr SendType kType = SendType::PeopleLeave;
  int city;
  float delay;  // start delay
  int colour;
  auto Fields() const { return std::tie(city, delay, colour); }
};
// Mirrors PeopleMove for departing passengers, without a figure kind. The index counts departing
// passengers, so it is not interchangeable with the people index there.
struct LeaveMove {
  static constexpr SendType kType = SendType::LeaveMove;
  int leave;  // departing passenger index
  engine::Vec3 pos;
  engine::Vec3 angles;
  float speed;
  bool waiting;  // distance not yet above 0
  int colour;
  auto Fields() const { return std::tie(leave, pos, angles, speed, waiting, colour); }
};
struct RemoveLeave {
  static constexpr SendType kType = SendType::RemoveLeave;
  int leave;
  auto Fields() const { return std::tie(leave); }
};
struct AddCoin {
  static constexpr SendType kType = SendType::AddCoin;
};
struct Upgrade {
  static constexpr SendType kType = SendType::Upgrade;
  int city;
  UpgradeType type;
  auto Fields() const { return std::tie(city, type); }
};
// The reference member means a record cannot be assigned to, and a copy still refers to the
// sender's number. A handler that needs the amount after the send has to copy the BigNumber
// itself.
struct EffectCoin {
  static constexpr SendType kType = SendType::EffectCoin;
  int train;
  const BigNumber& amount;
  bool goldPeople;  // the gold-passenger bonus
  auto Fields() const { return std::tie(train, amount, goldPeople); }
};
struct ShowCoin {
  static constexpr SendType kType = SendType::ShowCoin;
  // The bits combine: 3 shows gold and cash, 4 the card balance alone, and 7 all three. Handlers
  // should test single bits rather than compare the whole value.
  int mask;  // bit 0 gold, bit 1 cash, bit 2 PayPal-card balance
  auto Fields() const { return std::tie(mask); }
};
struct AddExp {
  static constexpr SendType kType = SendType::AddExp;
  int exp;
  auto Fields() const { return std::tie(exp); }
};
struct LevelUp {
  static constexpr SendType kType = SendType::LevelUp;
};
struct CanLevelUp {
  static constexpr SendType kType = SendType::CanLevelUp;
};
struct CheckAD {
  static constexpr SendType kType = SendType::CheckAD;
};
struct GetIncome {
  static constexpr SendType kType = SendType::GetIncome;
};
struct StartRewardTime {
  static constexpr SendType kType = SendType::StartRewardTime;
};
// One message serves both ends of a timed reward, so a handler has to look at active before it
// applies anything.
struct GetADReward {
  static constexpr SendType kType = SendType::GetADReward;
  AdRewardType type;
  bool active;  // the timed reward starts (true) or runs out (false)
  auto Fields() const { return std::tie(type, active); }
};
// The record only borrows the offer and never frees it. The type is merely declared here, so a
// handler that reads its members must include its definition.
struct ShowADBtn {
  static constexpr SendType kType = SendType::ShowADBtn;
  AdRewardInfo* offer;
  auto Fields() const { return std::tie(offer); }
};
struct ShowADPause {
  static constexpr SendType kType = SendType::ShowADPause;
};
struct ShowFlyBtn {
  static constexpr SendType kType = SendType::ShowFlyBtn;
  FlyType kind;  // balloon kind
  auto Fields() const { return std::tie(kind); }
};
struct HideFlyBtn {
  static constexpr SendType kType = SendType::HideFlyBtn;
};
// Three messages carry seconds of double gold with different meanings: the duration here, the time
// on offer in ShowGoldADBtn, and the time left in DoubleGoldTime.
struct GetDoubleGold {
  static constexpr SendType kType = SendType::GetDoubleGold;
  float seconds;  // double-gold duration
  auto Fields() const { return std::tie(seconds); }
};
struct ShowGoldADBtn {
  static constexpr SendType kType = SendType::ShowGoldADBtn;
  bool show;
  float seconds;  // offered double time
  auto Fields() const { return std::tie(show, seconds); }
};
struct DoubleGoldTime {
  static constexpr SendType kType = SendType::DoubleGoldTime;
  float seconds;  // remaining double time
  bool active;    // double gold active
  auto Fields() const { return std::tie(seconds, active); }
};
struct SceneUnlock {
  static constexpr SendType kType = SendType::SceneUnlock;
};
// This and the ornament, facility and station checks have the same shape, one count, but are
// separate types, so a handler for one cannot be bound to another by mistake.
struct CheckSceneCanUp {
  static constexpr SendType kType = SendType::CheckSceneCanUp;
  int count;  // cities that can be bought
  auto Fields() const { return std::tie(count); }
};
struct OrnamentUnlock {
  static constexpr SendType kType = SendType::OrnamentUnlock;
  int city;
  OrnType type;
  auto Fields() const { return std::tie(city, type); }
};
struct CheckOrnamentCanUp {
  static constexpr SendType kType = SendType::CheckOrnamentCanUp;
  int count;  // ornaments that can be upgraded
  auto Fields() const { return std::tie(count); }
};
struct FacilityUnlock {
  static constexpr SendType kType = SendType::FacilityUnlock;
  int city;
  FacType type;
  auto Fields() const { return std::tie(city, type); }
};
struct CheckFaclityCanUp {
  static constexpr SendType kType = SendType::CheckFaclityCanUp;
  int count;  // facilities that can be upgraded
  auto Fields() const { return std::tie(count); }
};
struct StationLvUp {
  static constexpr SendType kType = SendType::StationLvUp;
  int city;
  auto Fields() const { return std::tie(city); }
};
struct CheckStationCanUp {
  static constexpr SendType kType = SendType::CheckStationCanUp;
  int count;  // station upgrades that can be bought
  auto Fields() const { return std::tie(count); }
};
struct NewSceneCanBuy {
  static constexpr SendType kType = SendType::NewSceneCanBuy;
};
// Only the press carries the pointer event; CtrlDrag and CtrlUp have no arguments. The event is a
// borrowed pointer and may be null, so test it before use.
struct CtrlDown {
  static constexpr SendType kType = SendType::CtrlDown;
  const engine::PointerEventData* event;  // the press; none: ignored
  auto Fields() const { return std::tie(event); }
};
struct CtrlDrag {
  static constexpr SendType kType = SendType::CtrlDrag;
};
struct CtrlUp {
  static constexpr SendType kType = SendType::CtrlUp;
};
struct PeopleAcc {
  static constexpr SendType kType = SendType::PeopleAcc;
};
struct TrainAcc {
  static constexpr SendType kType = SendType::TrainAcc;
};
struct RewardADAdapt {
  static constexpr SendType kType = SendType::RewardADAdapt;
  bool shown;  // an ad button is shown
  auto Fields() const { return std::tie(shown); }
};
struct ShowStationTip {
  static constexpr SendType kType = SendType::ShowStationTip;
};
struct HideStationTip {
  static constexpr SendType kType = SendType::HideStationTip;
};
struct LangChange {
  static constexpr SendType kType = SendType::LangChange;
};
struct GoldFX {
  static constexpr SendType kType = SendType::GoldFX;
  bool on;
  auto Fields() const { return std::tie(on); }
};
struct ExpFX {
  static constexpr SendType kType = SendType::ExpFX;
  bool on;
  auto Fields() const { return std::tie(on); }
};
struct GuideFinish {
  static constexpr SendType kType = SendType::GuideFinish;
  int step;  // tutorial step index
  auto Fields() const { return std::tie(step); }
};
struct UpdateCheckIn {
  static constexpr SendType kType = SendType::UpdateCheckIn;
};
// The preference store cannot write because the disk is full (sent once per session).
struct SaveFailed {
  // The last id, 71. A message added after it takes 72 and goes to the end of All.
  static constexpr SendType kType = SendType::SaveFailed;
};

// Every record in id order (1 to 71).
using All = std::tuple<
    TimeUpdate, LoadingProgress, SignChane, GradeChange, ExpChange, GoldChange, ScoreChange, RoleChange, SignDayChange,
    BankChange, TryUnLockItem, UnLockItemSuccess, UseItemChange, TaskComplete, TaskValueChange, SceneChange, RoadChange,
    NewRoad, MovePoint, CompleteRound, PeopleMove, BusMove, BusSpawnPeople, TrainColorCube, TrainPeopleChange,
    StationBoarding, RemovePeople, PeopleLeave, LeaveMove, RemoveLeave, AddCoin, Upgrade, EffectCoin, ShowCoin, AddExp,
    LevelUp, CanLevelUp, CheckAD, GetIncome, StartRewardTime, GetADReward, ShowADBtn, ShowADPause, ShowFlyBtn,
    HideFlyBtn, GetDoubleGold, ShowGoldADBtn, DoubleGoldTime, SceneUnlock, CheckSceneCanUp, OrnamentUnlock,
    CheckOrnamentCanUp, FacilityUnlock, CheckFaclityCanUp, StationLvUp, CheckStationCanUp, NewSceneCanBuy, CtrlDown,
    CtrlDrag, CtrlUp, PeopleAcc, TrainAcc, RewardADAdapt, ShowStationTip, HideStationTip, LangChange, GoldFX, ExpFX,
    GuideFinish, UpdateCheckIn, SaveFailed>;

// Checks the list while compiling, at no cost when the game runs. Both the count and the index
// sequence hold the number 71, so they have to be changed together when a message is added.
static_assert(
    std::tuple_size_v<All> ==
        71 &&[]<size_t... I>(std::index_sequence<I...>) {
          // Ids start at 1 and tuple positions at 0, hence the + 1: TimeUpdate at position 0 must
          // have id 1, SaveFailed at position 70 must have id 71. The fold joins the comparisons
          // with &&, so one record out of place, missing or listed twice fails the build.
          return ((static_cast<size_t>(std::tuple_element_t<I, All>::kType) == I + 1) && ...);
        }(std::make_index_sequence<71>{}),
    "one record per game-bus message, in id order");

}  // namespace msg
