// The message stream of the simulation, as a digest to compare two builds by: every message the
// game bus carries over a run at full load (all 8 cities at maximum), with the current city
// switched every 2 000 steps, hashed value by value (floats by their bits), with the gold, the
// experience and the next draw of the random generator at the end.
//
//   bench_sim_stream [steps] [--frames] [--no-record]
//
// Without --frames the fixed steps are driven directly, as the step benchmark does; with it, each
// step is a whole frame of one fixed step (the frame updates, pools and routines run too).
// The output is one line per message type (count and hash), then the totals; two builds that
// keep the simulation exact print the same text.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "city/BattleCtrl.h"
#include "city/SceneInfo.h"
#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "framework/BigNumber.h"
#include "framework/Messages.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"

namespace {

struct Digest {
  uint64_t hash = 1469598103934665603ull;
  uint64_t count = 0;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

std::map<int, Digest> g_byType;
Digest g_all;

void Add(Digest& d, const MsgArgs& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const MsgValue& v = args[i];
    const auto kind = static_cast<uint32_t>(v.index());
    d.Value(kind);
    std::visit(
        [&]<class T>(const T& x) {
          if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, std::any>) {
          } else if constexpr (std::is_same_v<T, std::string>) {
            d.Bytes(x.data(), x.size());
          } else if constexpr (std::is_same_v<T, std::vector<int>>) {
            d.Value(x.size());
            if (!x.empty()) d.Bytes(x.data(), x.size() * sizeof(int));
          } else if constexpr (std::is_same_v<T, const BigNumber*>) {
            if (x) {
              d.Value(x->Number());
              d.Value(x->Units());
            }
          } else if constexpr (std::is_same_v<T, engine::Vec3>) {
            d.Value(x.x);
            d.Value(x.y);
            d.Value(x.z);
          } else {
            d.Value(x);
          }
        },
        v);
  }
}

class Recorder {
 public:
  void Hear(const MsgArgs& args) {
    Digest& d = g_byType[current_];
    d.count++;
    Add(d, args);
    g_all.count++;
    g_all.Value(current_);
    Add(g_all, args);
  }
  int current_ = 0;
};

std::vector<std::unique_ptr<Recorder>> g_taps;

// One listener per message record, so the recorder knows which type it hears.
template <class M>
struct Tap : Recorder {
  void On(const MsgArgs& a) {
    current_ = static_cast<int>(M::kType);
    Hear(a);
  }
};

template <class... Ms>
void TapAll(std::tuple<Ms...>*) {
  (
      [] {
        auto t = std::make_unique<Tap<Ms>>();
        Send::RegisterTap(Ms::kType, t.get(), &Tap<Ms>::On);
        g_taps.push_back(std::move(t));
      }(),
      ...);
}

}  // namespace

int main(int argc, char** argv) {
  long steps = 20000;
  bool frames = false, record = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0)
      frames = true;
    else if (std::strcmp(argv[i], "--no-record") == 0)  // for profiling the steps alone
      record = false;
    else
      steps = std::strtol(argv[i], nullptr, 10);
  }
  if (!benchgame::Prepare(benchgame::kAllCitiesMax, 30 * 20)) return 1;
  SceneMgr& scenes = SceneMgr::Instance();
  auto& eng = engine::Engine::Get();
  CurrencyMgr::Instance().SetGold(0);  // what is left at the end is what the run earned
  if (record) TapAll(static_cast<msg::All*>(nullptr));
  BattleCtrl* battle = BattleCtrl::Instance();
  if (!battle) return 1;
  const int cities = static_cast<int>(scenes.infoList.size());
  for (long s = 0; s < steps; ++s) {
    if (s > 0 && s % 2000 == 0) scenes.ChangeScene(static_cast<int>((s / 2000) % cities) + 1);
    if (frames) {
      eng.Frame(engine::Time::fixedDeltaTime);
    } else {
      engine::Time::inFixedStep = true;
      engine::Time::deltaTime = engine::Time::fixedDeltaTime;
      battle->FixedUpdate();
      engine::Time::inFixedStep = false;
    }
  }
  for (const auto& [type, d] : g_byType)
    std::printf("type %2d  %10" PRIu64 "  %016" PRIx64 "\n", type, d.count, d.hash);
  const BigNumber& gold = CurrencyMgr::Instance().CurGold();
  std::printf("messages %" PRIu64 "  hash %016" PRIx64 "\n", g_all.count, g_all.hash);
  std::printf("gold %.17g e%d  next draw %" PRIu64 "\n", gold.Number(), gold.Units(),
              static_cast<uint64_t>(engine::Random::Gen()()));
  GameBoot::Shutdown();
  return 0;
}
