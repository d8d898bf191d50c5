// The game bus against Boost.Signals2 doing the same fan-out: one message carrying an int, a
// float and a string, delivered to 1, 10 and 100 listeners that each read all three values.
//
//   BM_GameBus_Send        a typed record built and sent, typed handlers (what game code does)
//   BM_Positional_Send     the former positional path: an argument list of tagged values built and
//                          sent, handlers reading by position (kept here only for the comparison)
//   BM_Positional_Dispatch the former path sending an argument list built once (the bus alone)
//   BM_Signals2            the same three values through a boost::signals2::signal
//   BM_MovePoint_*         the city's hottest display message (a car's position, angles and
//                          colours) to its one listener, typed and positional
#include <benchmark/benchmark.h>

#include <array>
#include <boost/signals2.hpp>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Messages.h"
#include "framework/MsgArgs.h"
#include "framework/Send.h"

namespace {

const std::string kSceneName = "Scene_Harbour";  // a city scene name, as SceneChange carries
constexpr SendType kMsg = SendType::TimeUpdate;  // no game code listens for it

// A record of the benchmark's own with the three values.
struct Sample {
  static constexpr SendType kType = kMsg;
  int a;
  float b;
  const std::string& s;
};

class BusListener {
 public:
  void OnSample(const Sample& m) { On(m.a, m.b, m.s); }
  void OnMsg(const MsgArgs& args) {
    sum_ += args.Int(0) + static_cast<int64_t>(args.Float(1)) + static_cast<int64_t>(args.StrView(2).size());
  }
  void On(int a, float b, const std::string& s) {
    sum_ += a + static_cast<int64_t>(b) + static_cast<int64_t>(s.size());
  }
  void OnMovePoint(const msg::MovePoint& m) { Sum(m.train, m.pos, m.angles, m.last, m.colours.size()); }
  void OnMovePointArgs(const MsgArgs& args) {
    Sum(args.Int(0), args.Vec(1), args.Vec(2), args.Bool(3), args.Ints(5).size());
  }
  int64_t sum() const { return sum_; }

 private:
  void Sum(int train, engine::Vec3 pos, engine::Vec3 angles, bool last, size_t colours) {
    sum_ += train + static_cast<int64_t>(pos.x + angles.y) + last + static_cast<int64_t>(colours);
  }
  int64_t sum_ = 0;
};

// ---- the former positional bus, as it was: callbacks taking the argument list ----
namespace positional {

class CallBack {
 public:
  template <class R>
  CallBack(R* receiver, void (R::*method)(const MsgArgs&)) : receiver_(receiver) {
    static_assert(sizeof(method) <= sizeof(method_));
    std::memcpy(method_.data(), &method, sizeof(method));
    thunk_ = [](void* recv, const unsigned char* m, const MsgArgs& args) {
      void (R::*fn)(const MsgArgs&);
      std::memcpy(&fn, m, sizeof(fn));
      (static_cast<R*>(recv)->*fn)(args);
    };
  }
  void operator()(const MsgArgs& args) const {
    if (!thunk_ || Dead()) return;
    thunk_(receiver_, method_.data(), args);
  }
  bool operator==(const CallBack& o) const {
    return receiver_ == o.receiver_ && thunk_ == o.thunk_ && method_ == o.method_;
  }
  bool Dead() const { return watched_ && life_.expired(); }

 private:
  void* receiver_ = nullptr;
  std::array<unsigned char, 16> method_{};
  void (*thunk_)(void*, const unsigned char*, const MsgArgs&) = nullptr;
  std::weak_ptr<engine::LifeToken> life_;
  bool watched_ = false;
};

class Bus {
 public:
  static Bus& Instance() {
    static Bus bus;
    return bus;
  }
  void Register(SendType type, const CallBack& cb) { table_[type].Add(cb); }
  void Unregister(SendType type, const CallBack& cb) { table_[type].Remove(cb); }
  void SendMsg(SendType type, const MsgArgs& args) {
    auto it = table_.find(type);
    if (it == table_.end()) return;
    it->second.Dispatch(args);
  }
  template <class... Ts>
  void SendMsgWith(SendType type, Ts&&... values) {
    SendMsg(type, MsgArgs::Of(std::forward<Ts>(values)...));
  }

 private:
  std::map<SendType, CallbackList<CallBack>> table_;
};

}  // namespace positional

struct Listeners {
  explicit Listeners(int n) : list(static_cast<size_t>(n)) {}
  std::vector<BusListener> list;
};

struct TypedFixture : Listeners {
  explicit TypedFixture(int n) : Listeners(n) {
    for (auto& l : list) subs.Listen(&l, &BusListener::OnSample);
  }
  Subscriptions subs;
};

struct PositionalFixture : Listeners {
  explicit PositionalFixture(int n) : Listeners(n) {
    for (auto& l : list) positional::Bus::Instance().Register(kMsg, {&l, &BusListener::OnMsg});
  }
  ~PositionalFixture() {
    for (auto& l : list) positional::Bus::Instance().Unregister(kMsg, {&l, &BusListener::OnMsg});
  }
};

void BM_GameBus_Send(benchmark::State& state) {
  TypedFixture fx(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    Send::SendMsg(Sample{++i, 1.5f, kSceneName});
  }
  benchmark::DoNotOptimize(fx.list.front().sum());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameBus_Send)->Arg(1)->Arg(10)->Arg(100);

void BM_Positional_Send(benchmark::State& state) {
  PositionalFixture fx(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    positional::Bus::Instance().SendMsg(kMsg, MsgArgs::Of(++i, 1.5f, kSceneName));
  }
  benchmark::DoNotOptimize(fx.list.front().sum());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Positional_Send)->Arg(1)->Arg(10)->Arg(100);

void BM_Positional_Dispatch(benchmark::State& state) {
  PositionalFixture fx(static_cast<int>(state.range(0)));
  const MsgArgs args = MsgArgs::Of(7, 1.5f, kSceneName);
  for (auto _ : state) {
    positional::Bus::Instance().SendMsg(kMsg, args);
  }
  benchmark::DoNotOptimize(fx.list.front().sum());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Positional_Dispatch)->Arg(1)->Arg(10)->Arg(100);

void BM_Signals2(benchmark::State& state) {
  std::vector<BusListener> listeners(static_cast<size_t>(state.range(0)));
  boost::signals2::signal<void(int, float, const std::string&)> sig;
  for (auto& l : listeners) sig.connect([&l](int a, float b, const std::string& s) { l.On(a, b, s); });
  int i = 0;
  for (auto _ : state) {
    sig(++i, 1.5f, kSceneName);
  }
  benchmark::DoNotOptimize(listeners.front().sum());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Signals2)->Arg(1)->Arg(10)->Arg(100);

// A car with three passengers on board.
struct Car {
  int index = 3;
  engine::Vec3 pos{12.5f, 0, -40};
  engine::Vec3 euler{0, 90, 0};
  bool isLast = true;
  engine::Vec3 dir{1, 0, 0};
  std::vector<int> colorList{1, 2, 4};
};

void BM_MovePoint_Typed(benchmark::State& state) {
  BusListener l;
  Subscriptions subs;
  subs.Listen(&l, &BusListener::OnMovePoint);
  Car car;
  for (auto _ : state) {
    car.pos.x += 0.01f;
    Send::SendMsg(msg::MovePoint{car.index, car.pos, car.euler, car.isLast, car.dir, car.colorList});
  }
  benchmark::DoNotOptimize(l.sum());
}
BENCHMARK(BM_MovePoint_Typed);

void BM_MovePoint_Positional(benchmark::State& state) {
  BusListener l;
  positional::Bus::Instance().Register(SendType::MovePoint, {&l, &BusListener::OnMovePointArgs});
  Car car;
  for (auto _ : state) {
    car.pos.x += 0.01f;
    positional::Bus::Instance().SendMsgWith(SendType::MovePoint, car.index, car.pos, car.euler, car.isLast, car.dir,
                                            car.colorList);
  }
  positional::Bus::Instance().Unregister(SendType::MovePoint, {&l, &BusListener::OnMovePointArgs});
  benchmark::DoNotOptimize(l.sum());
}
BENCHMARK(BM_MovePoint_Positional);

}  // namespace

BENCHMARK_MAIN();
