/*
 * Drives two window managers, the game's and the one in namespace Vuxa, with probe windows built
 * from small JSON templates in a temporary folder. A test writes a template, gets or opens the
 * window through a manager, steps frames of 1/30 s and compares the recorded hooks with the
 * expected order. The probes share one hook list, so SetUp empties it and TakeHooks hands it over
 * and clears it between steps. The SDK tests reuse the fixture and pin down where the second
 * manager differs, such as in its hook order.
 */
#include "framework/WindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/UIRootTwoD.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Every hook of every probe window, as "<window name>.<hook>".
std::vector<std::string>& Hooks() {
  // One list for both probe types, made on first use, so hooks of different windows can be
  // compared in a single sequence.
  static std::vector<std::string> hooks;
  return hooks;
}

// Records its hooks; while open it listens for TimeUpdate.
template <class Base>
class Probe : public Base {
 public:
  // A copy of the parameters of the latest opening, which tests read after the call has returned.
  MsgArgs lastParms;
  int messages = 0;

  void InitCtrl() override { Note("InitCtrl"); }
  void OnPreOpenWithParams(const MsgArgs& parms) override {
    lastParms = parms;
    Note("OnPreOpenWithParams");
  }
  void OnPreOpen() override { Note("OnPreOpen"); }
  void OnOpen() override { Note("OnOpen"); }
  void OnPreClose() override { Note("OnPreClose"); }
  void OnClose() override {
    Note("OnClose");
    // OnClose is the only hook here that passes on to the base, so the base class still does its
    // own closing work.
    Base::OnClose();
  }
  void InitMsg() override {
    Note("InitMsg");
    // Subscribing in InitMsg and clearing in ClearMsg means that messages grows only while the
    // window listens; the fade test relies on that.
    subs.Listen(this, &Probe::OnTime);
  }
  void ClearMsg() override {
    Note("ClearMsg");
    subs.Clear();
  }
  void InitBtn() override { Note("InitBtn"); }
  void OnTime(const msg::TimeUpdate&) { ++messages; }
  Subscriptions subs;

 private:
  // The this-> is required: WindowName comes from a base that depends on the template parameter
  // and would not be found without it.
  void Note(const char* hook) { Hooks().push_back(this->WindowName() + "." + hook); }
};

// The game-side probe. Templates name it "ProbeWindow", and the wrapper around it supplies the
// static Instance that two tests use.
class ProbeWindow : public Probe<BaseWindowWrapper<ProbeWindow>> {
  ZR_COMPONENT(ProbeWindow)
};
ZR_REGISTER_COMPONENT(ProbeWindow)

}  // namespace

namespace Vuxa {
namespace {
// The SDK-side probe, with the same recording but the Vuxa base. Its type name carries the "Vuxa."
// prefix, which templates must write too.
class SdkProbe : public Probe<Vuxa::BaseWindowWrapper<SdkProbe>> {
 public:
  static constexpr const char* kTypeName = "Vuxa.SdkProbe";
  const char* TypeName() const override { return kTypeName; }
};
ZR_REGISTER_COMPONENT(SdkProbe)
}  // namespace
}  // namespace Vuxa

namespace {

// A UI root with one canvas for each window layer, sort orders 0 to 300. The two placeholders let
// the same text serve both managers' root types.
constexpr const char* kRootTemplate = R"({
  "name": "%NAME%", "components": [ { "type": "%TYPE%" } ],
  "children": [
    { "name": "NormalCanvas", "components": [ { "type": "Canvas", "sortOrder": 0 } ] },
    { "name": "ModalCanvas", "components": [ { "type": "Canvas", "sortOrder": 100 } ] },
    { "name": "TipCanvas", "components": [ { "type": "Canvas", "sortOrder": 200 } ] },
    { "name": "SystemCanvas", "components": [ { "type": "Canvas", "sortOrder": 300 } ] }
  ] })";

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // does not loop. The searched text must not be empty.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Windows are read from a temporary asset folder that also holds the shipped mask and
// close-on-empty pieces.
class WindowMgrTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Hooks().clear();
    // The shipped mask and close pieces are read from the old root, so this has to come before
    // SetRoot switches to the temporary folder.
    savedRoot_ = engine::Resources::Root();
    for (const char* piece : {"WindowMask", "WindowClose"}) {
      auto text = engine::ReadFile(savedRoot_ / "ui/Prefab" / (std::string(piece) + ".json"));
      ASSERT_TRUE(text) << piece;
      Write(std::string("ui/Prefab/") + piece, *text);
    }
    engine::Resources::SetRoot(dir_.path());
    // One root for each manager. Their canvases are what the windows are placed under, so they
    // must exist before a test makes a window.
    gameRoot = MakeRoot("UIRootTwoD", "UIRootTwoD");
    sdkRoot = MakeRoot("VuxaUIRootTwoD", "Vuxa.UIRootTwoD");
  }
  void TearDown() override {
    // The root is global; it is put back while the temporary folder still exists, as that goes
    // only with the fixture object.
    engine::Resources::SetRoot(savedRoot_);
    EngineTest::TearDown();
  }

  GameObject* MakeRoot(const std::string& name, const std::string& type) {
    auto tpl = engine::Template::FromText(Replace(Replace(kRootTemplate, "%NAME%", name), "%TYPE%", type));
    return tpl ? tpl->Instantiate() : nullptr;
  }
  void Write(const std::string& path, const std::string& text) {
    auto file = dir_.path() / (path + ".json");
    // Creates missing folders on the way, so a template can also be written below "Vuxa/ui/".
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // A window template "ui/Win_<name>" with the given WindowInfo fields.
  void Window(const std::string& name, const std::string& info, const std::string& type = "ProbeWindow",
              const std::string& folder = "ui/", const std::string& infoType = "WindowInfo") {
    // The extra fields follow a comma only when there are some; an empty info string thus still
    // gives valid JSON. The imgBg child stands for the window's content.
    Write(folder + "Win_" + name, R"({ "name": "Win_)" + name + R"(", "components": [ { "type": ")" + infoType +
                                      R"(" )" + (info.empty() ? "" : ", " + info) + R"( }, { "type": ")" + type +
                                      R"(" } ],
               "children": [ { "name": "imgBg" } ] })");
  }
  ProbeWindow* Get(const std::string& name) {
    // GetWindow makes the window if it does not exist yet, so this call alone can record InitCtrl.
    // The result is null if there is no window or it is of another type.
    return dynamic_cast<ProbeWindow*>(WindowMgr::Instance().GetWindow(name));
  }
  // Hooks recorded since the last call.
  std::vector<std::string> TakeHooks() {
    // Copied before clearing, because Hooks returns a reference to the list itself.
    auto h = Hooks();
    Hooks().clear();
    return h;
  }
  // Frames of 1/30 s real time.
  void Frames(int n) { Step(n, 1.0 / 30.0); }
  WindowMgr& mgr() { return WindowMgr::Instance(); }

  GameObject* gameRoot = nullptr;
  GameObject* sdkRoot = nullptr;

 private:
  zrtest::TempDir dir_;
  std::filesystem::path savedRoot_;
};

TEST_F(WindowMgrTest, OpenAndCloseRunTheHooksInOrder) {
  Window("Plain", "");
  auto* w = Get("Plain");
  ASSERT_NE(w, nullptr);
  // Getting a window creates it hidden and runs InitCtrl; the opening hooks wait for OpenWindow.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Plain.InitCtrl"}));
  EXPECT_EQ(w->gameObject()->name, "Win_Plain");
  EXPECT_FALSE(w->gameObject()->activeSelf());
  // The template has no CanvasGroup, so the game's manager must have added one.
  EXPECT_NE(w->GetComponent<engine::CanvasGroup>(), nullptr);

  mgr().OpenWindow("Plain", MsgArgs::Of(7, std::string("seven")));
  // Without an animation everything runs inside OpenWindow, and OnOpen comes before InitBtn. An
  // animated window ends with these two the other way round.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Plain.OnPreOpenWithParams", "Plain.OnPreOpen", "Plain.InitMsg",
                                                   "Plain.OnOpen", "Plain.InitBtn"}));
  EXPECT_EQ(w->lastParms.Int(0), 7);
  EXPECT_EQ(w->lastParms.Str(1), "seven");
  EXPECT_TRUE(w->hasOpen);
  EXPECT_TRUE(w->gameObject()->activeSelf());
  EXPECT_EQ(mgr().openList, (std::vector<std::string>{"Plain"}));

  mgr().CloseWindow("Plain");
  // Messages are cut off first, so a window that is closing gets none while its closing hooks run.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Plain.ClearMsg", "Plain.OnPreClose", "Plain.OnClose"}));
  EXPECT_FALSE(w->hasOpen);
  EXPECT_FALSE(w->gameObject()->activeSelf());
  EXPECT_TRUE(mgr().openList.empty());
}

TEST_F(WindowMgrTest, OpeningAnOpenWindowOrClosingAClosedOneDoesNothing) {
  Window("Plain", "");
  mgr().OpenWindow("Plain");
  // The result is thrown away on purpose: it empties the list, so the check below sees only the
  // second call.
  TakeHooks();
  mgr().OpenWindow("Plain");
  EXPECT_TRUE(TakeHooks().empty());
  EXPECT_EQ(mgr().openList.size(), 1u);
  mgr().CloseWindow("Plain");
  TakeHooks();
  mgr().CloseWindow("Plain");
  EXPECT_TRUE(TakeHooks().empty());
}

TEST_F(WindowMgrTest, TheTypedCallsUseTheClassName) {
  // The typed calls take the class name as the window name, so the template has to be called
  // ProbeWindow.
  Window("ProbeWindow", "");
  mgr().OpenWindow<ProbeWindow>();
  auto* w = mgr().GetWindow<ProbeWindow>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->hasOpen);
  EXPECT_EQ(w, ProbeWindow::Instance());
  mgr().CloseWindow<ProbeWindow>();
  EXPECT_FALSE(w->hasOpen);
}

TEST_F(WindowMgrTest, InstancePreparesAWindowWithoutOpeningIt) {
  Window("ProbeWindow", "");
  // Instance goes through creation like GetWindow does: InitCtrl runs, but the window stays hidden
  // and out of openList.
  ProbeWindow* w = ProbeWindow::Instance();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->hasOpen);
  EXPECT_FALSE(w->gameObject()->activeSelf());
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"ProbeWindow.InitCtrl"}));
  EXPECT_TRUE(mgr().openList.empty());
}

TEST_F(WindowMgrTest, WindowsGoUnderTheCanvasOfTheirLayer) {
  struct Case {
    const char* name;
    const char* type;
    const char* canvas;
  };
  // The layer may be given by name or by number: the 2 in the third case stands for the same layer
  // as TipCanvas.
  const Case cases[] = {{"N", "\"Normal\"", "NormalCanvas"},
                        {"M", "\"Modal\"", "ModalCanvas"},
                        {"T", "2", "TipCanvas"},
                        {"S", "\"System\"", "SystemCanvas"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window(c.name, std::string("\"windowType\": ") + c.type);
    auto* w = Get(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gameObject()->parent(), gameRoot->Find(c.canvas));
  }
}

TEST_F(WindowMgrTest, SortWindowLeavesAWindowOfAnUnknownLayerWhereItIs) {
  GameObject* loose = GameObject::Create("Loose");
  // 7 matches none of the four layers, so the object keeps its place, here without a parent.
  UIRootTwoD::Instance()->SortWindow(loose->transform(), static_cast<WindowType>(7));
  EXPECT_EQ(loose->parent(), nullptr);
}

TEST_F(WindowMgrTest, TheLastOpenedWindowIsDrawnOnTopOfItsLayer) {
  Window("A", "");
  Window("B", "");
  mgr().OpenWindow("A");
  mgr().OpenWindow("B");
  mgr().CloseWindow("A");
  mgr().OpenWindow("A");
  GameObject* layer = gameRoot->Find("NormalCanvas");
  // The last child of a canvas is drawn on top. Opening A again moves it behind B in the child
  // list, and openList follows the same order: A, B, then B, then B, A.
  EXPECT_EQ(layer->children().back().get(), Get("A")->gameObject());
  EXPECT_EQ(mgr().openList, (std::vector<std::string>{"B", "A"}));
}

TEST_F(WindowMgrTest, AWindowOfAGroupClosesTheOpenWindowsOfThatGroupWithTheirAnimation) {
  // ListA and ListB share group 2, and only ListA fades when it closes. Tip in group 0 and Other
  // in group 3 must stay open.
  Window("ListA", R"("group": 2, "closeAnimType": "Alpha", "animTime": 0.3)");
  Window("ListB", R"("group": 2)");
  Window("Tip", R"("group": 0)");
  Window("Other", R"("group": 3)");
  mgr().OpenWindow("ListA");
  mgr().OpenWindow("Tip");
  mgr().OpenWindow("Other");
  TakeHooks();
  mgr().OpenWindow("ListB");
  // ListB is created first, then ListA is shut, and only then does ListB open. ListA's OnClose is
  // absent because its fade has just begun.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"ListB.InitCtrl", "ListA.ClearMsg", "ListA.OnPreClose",
                                                   "ListB.OnPreOpenWithParams", "ListB.OnPreOpen", "ListB.InitMsg",
                                                   "ListB.OnOpen", "ListB.InitBtn"}));
  // ListA has left openList already although it is still on screen; the list tells which windows
  // are open, not which are visible.
  EXPECT_EQ(mgr().openList, (std::vector<std::string>{"Tip", "Other", "ListB"}));
  EXPECT_TRUE(Get("ListA")->gameObject()->activeSelf());  // still fading out
  // Nine frames of 1/30 s make up the 0.3 s fade, after which OnClose runs and the object is
  // hidden.
  Frames(9);
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"ListA.OnClose"}));
  EXPECT_FALSE(Get("ListA")->gameObject()->activeSelf());
}

TEST_F(WindowMgrTest, GroupZeroWindowsDoNotCloseEachOtherButCloseGroupWindowClosesThem) {
  Window("Tip1", "");
  Window("Tip2", "");
  Window("Grouped", R"("group": 1)");
  mgr().OpenWindow("Tip1");
  mgr().OpenWindow("Tip2");
  mgr().OpenWindow("Grouped");
  EXPECT_EQ(mgr().openList.size(), 3u);
  // Opening a group 0 window closes no others, but naming group 0 here closes both tips and leaves
  // the grouped window.
  mgr().CloseGroupWindow(0);
  EXPECT_EQ(mgr().openList, (std::vector<std::string>{"Grouped"}));
  mgr().CloseGroupWindow(1);
  EXPECT_TRUE(mgr().openList.empty());
}

TEST_F(WindowMgrTest, AMissingTemplateIsReportedOnceAndNeverLoadedAgain) {
  engine::LogCapture cap;
  mgr().OpenWindow("Nope");
  // The first attempt logs three errors: the loader's, the manager's for the missing resource and
  // the failed opening itself.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Failed UIPrb_Local from ui/Win_Nope"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "无法获得窗口Nope资源！"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "open window fail window is null Nope"), 1);
  Window("Nope", "");  // appearing later changes nothing
  cap.Clear();
  mgr().OpenWindow("Nope");
  mgr().CloseWindow("Nope");
  EXPECT_EQ(cap.Count("Failed UIPrb_Local from ui/Win_Nope"), 0);
  EXPECT_EQ(cap.Count("无法获得窗口Nope资源！"), 0);
  // Two hits, because OpenWindow and CloseWindow both log this line when there is no window.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "open window fail window is null Nope"), 2);
  EXPECT_EQ(mgr().GetWindow("Nope"), nullptr);
  // The failed name stays in allList without a window. That entry is why the template is not read
  // again, even though the file now exists.
  EXPECT_TRUE(mgr().allList.count("Nope"));
  EXPECT_TRUE(mgr().openList.empty());
}

TEST_F(WindowMgrTest, ATemplateWithoutAWindowComponentCannotOpen) {
  // A WindowInfo alone is not enough: the object also needs a component that is a window.
  Write("ui/Win_Bare", R"({ "name": "Win_Bare", "components": [ { "type": "WindowInfo" } ] })");
  engine::LogCapture cap;
  mgr().OpenWindow("Bare");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "预制上没有挂对应的脚本:Bare"), 1);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "open window fail window is null Bare"), 1);
  // The object made from the template is discarded, and destruction takes effect at the end of a
  // frame, so one has to pass.
  Frames(1);
  EXPECT_EQ(eng().scene().Find("Win_Bare"), nullptr);
  cap.Clear();
  mgr().OpenWindow("Bare");
  // This failure is remembered too, so the second opening does not build the object again.
  EXPECT_EQ(cap.Count("预制上没有挂对应的脚本:Bare"), 0);
}

TEST_F(WindowMgrTest, TheMaskSitsJustBelowTheOpenWindow) {
  Window("Under", "");
  Window("Masked", R"("mask": true, "windowType": "Normal")");
  mgr().OpenWindow("Under");
  // Set after the window is made and before it opens, so the 5 found on the mask shows that
  // opening copies the window's current layer.
  Get("Masked")->gameObject()->layer = 5;
  mgr().OpenWindow("Masked");
  GameObject* win = Get("Masked")->gameObject();
  GameObject* mask = Get("Masked")->mask.Get();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->name, "Mask");
  EXPECT_EQ(mask->layer, 5);
  EXPECT_EQ(mask->parent(), win->parent());
  EXPECT_TRUE(mask->activeSelf());
  // The mask is the sibling directly before the window: it covers everything below the window but
  // not the window itself.
  EXPECT_EQ(mask->transform().GetSiblingIndex() + 1, win->transform().GetSiblingIndex());
  EXPECT_LT(Get("Under")->transform().GetSiblingIndex(), mask->transform().GetSiblingIndex());

  mgr().CloseWindow("Masked");
  EXPECT_FALSE(mask->activeSelf());
  mgr().CloseWindow("Under");
  mgr().OpenWindow("Under");  // now on top; reopening the masked one puts both above it again
  mgr().OpenWindow("Masked");
  // Closing only hides the mask; the next opening moves the same object back to its place below
  // the window.
  EXPECT_EQ(Get("Masked")->mask.Get(), mask);  // made once
  EXPECT_EQ(mask->transform().GetSiblingIndex() + 1, win->transform().GetSiblingIndex());
  EXPECT_LT(Get("Under")->transform().GetSiblingIndex(), mask->transform().GetSiblingIndex());
}

TEST_F(WindowMgrTest, AClickOnTheEmptyAreaClosesTheWindow) {
  Window("Popup", R"("closeOnEmpty": true)");
  auto* w = Get("Popup");
  // The click area exists as soon as the window is made, before it is first opened.
  GameObject* empty = w->emptyClose.Get();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->name, "EmptyClose");
  EXPECT_EQ(empty->parent(), w->gameObject());
  // Index 0 puts it behind the content, so buttons in the window get their clicks first.
  EXPECT_EQ(empty->transform().GetSiblingIndex(), 0);  // below the content
  mgr().OpenWindow("Popup");
  auto* btn = empty->GetComponent<engine::Button>();
  ASSERT_NE(btn, nullptr);
  // Exactly one listener after opening, so a click closes the window once.
  EXPECT_EQ(btn->onClick.Count(), 1u);
  EXPECT_TRUE(btn->Click());
  EXPECT_FALSE(w->hasOpen);
  EXPECT_TRUE(mgr().openList.empty());
}

TEST_F(WindowMgrTest, AnAnimatedWindowGetsOnOpenOnlyAfterItsAnimationOnRealTime) {
  struct Case {
    const char* anim;
    bool scaled;
    bool faded;
  };
  const Case cases[] = {{"Scale", true, false}, {"Alpha", false, true}, {"ScaleAndAlpha", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anim);
    const std::string name = std::string("Anim") + c.anim;
    Window(name, std::string(R"("animType": ")") + c.anim + R"(", "animTime": 0.3)");
    auto* w = Get(name);
    auto* group = w->GetComponent<engine::CanvasGroup>();
    // With the game clock stopped, the animation can only advance on real time. The scale is
    // static, so it is set back at the end of each case.
    engine::Time::timeScale = 0;  // the game clock stands still (an advertisement shows)
    mgr().OpenWindow(name);
    // Drops the hooks that run at once, so the next check is only about what happens during the
    // animation.
    TakeHooks();
    // Eight frames are about 0.267 s, just short of 0.3 s; the ninth frame below completes the
    // animation.
    Frames(8);
    EXPECT_TRUE(TakeHooks().empty());
    if (c.scaled) {
      EXPECT_LT(w->transform().localScale.x, 1);
    }
    if (c.faded) {
      EXPECT_LT(group->alpha, 1);
    }
    Frames(1);
    // At the end of an animation InitBtn comes before OnOpen, the reverse of an opening without
    // one.
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{name + ".InitBtn", name + ".OnOpen"}));
    EXPECT_EQ(w->transform().localScale, Vec3::One());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    engine::Time::timeScale = 1;
  }
}

TEST_F(WindowMgrTest, PositionAnimationsMoveBetweenDefaultAndOpenPositions) {
  Window("Slide", R"("animType": "Position", "closeAnimType": "Position", "animTime": 0.3,
                     "defaultPos": [0, -2000, 0], "openPos": [0, 100, 0])");
  auto* w = Get("Slide");
  mgr().OpenWindow("Slide");
  // The window is placed at defaultPos within the call itself, so it is not seen at its target
  // before the slide starts.
  EXPECT_EQ(w->transform().localPosition, (Vec3{0, -2000, 0}));
  Frames(9);
  EXPECT_EQ(w->transform().localPosition, (Vec3{0, 100, 0}));
  mgr().CloseWindow("Slide");
  // Four frames are about 0.133 s of 0.3 s: the window is on its way back but still shown. Five
  // more bring it to defaultPos, where it is hidden.
  Frames(4);
  EXPECT_TRUE(w->gameObject()->activeSelf());
  EXPECT_LT(w->transform().localPosition.y, 100);
  Frames(5);
  EXPECT_EQ(w->transform().localPosition, (Vec3{0, -2000, 0}));
  EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(WindowMgrTest, AFadingWindowStaysVisibleButNoLongerListens) {
  Window("Fade", R"("closeAnimType": "Alpha", "animTime": 0.3)");
  auto* w = Get("Fade");
  mgr().OpenWindow("Fade");
  Send::SendMsg(msg::TimeUpdate{});
  EXPECT_EQ(w->messages, 1);
  TakeHooks();
  mgr().CloseWindow("Fade");
  // ClearMsg runs at once and OnClose only after the fade, so a window can be visible and yet deaf
  // to messages.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Fade.ClearMsg", "Fade.OnPreClose"}));
  Frames(4);
  Send::SendMsg(msg::TimeUpdate{});
  // The count stays at 1: the second message was sent during the fade, after the subscription had
  // gone.
  EXPECT_EQ(w->messages, 1);
  EXPECT_TRUE(w->gameObject()->activeSelf());
  float alpha = w->GetComponent<engine::CanvasGroup>()->alpha;
  EXPECT_GT(alpha, 0);
  EXPECT_LT(alpha, 1);
  Frames(5);
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Fade.OnClose"}));
  EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(WindowMgrTest, ReopeningDuringTheCloseAnimationStopsIt) {
  Window("Fade", R"("closeAnimType": "Scale", "animTime": 0.3)");
  auto* w = Get("Fade");
  mgr().OpenWindow("Fade");
  mgr().CloseWindow("Fade");
  // Three frames are 0.1 s, so the window reopens in the middle of its 0.3 s closing.
  Frames(3);
  mgr().OpenWindow("Fade");
  TakeHooks();
  // Twenty frames are about 0.67 s, well past the moment when the old closing would have hidden
  // the window and called OnClose.
  Frames(20);
  EXPECT_TRUE(TakeHooks().empty());  // no late OnClose
  EXPECT_TRUE(w->gameObject()->activeSelf());
  EXPECT_EQ(w->transform().localScale, Vec3::One());
}

TEST_F(WindowMgrTest, OpeningResetsPositionScaleAndOpacity) {
  Window("Reset", R"("openPos": [10, 20, 0])");
  auto* w = Get("Reset");
  // Disturbs scale and opacity first, as an interrupted animation might leave them, to show that
  // opening sets them back.
  w->transform().localScale = {3, 3, 3};
  w->GetComponent<engine::CanvasGroup>()->alpha = 0.2f;
  mgr().OpenWindow("Reset");
  EXPECT_EQ(w->transform().localPosition, (Vec3{10, 20, 0}));
  EXPECT_EQ(w->transform().localScale, Vec3::One());
  EXPECT_FLOAT_EQ(w->GetComponent<engine::CanvasGroup>()->alpha, 1);
}

TEST_F(WindowMgrTest, CustomAnimationsAreNotImplemented) {
  Window("Custom", R"("animType": "Custom", "closeAnimType": "Custom")");
  engine::LogCapture cap;
  mgr().OpenWindow("Custom");
  EXPECT_EQ(TakeHooks().back(), "Custom.InitBtn");
  mgr().CloseWindow("Custom");
  // One error for opening and one for closing. Both still go through: the window gets its InitBtn,
  // and at the end it is hidden.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "未实现"), 2);
  EXPECT_FALSE(Get("Custom")->gameObject()->activeSelf());
}

TEST_F(WindowMgrTest, AWindowDestroyedBySomethingElseIsMadeAgain) {
  Window("Plain", "");
  mgr().OpenWindow("Plain");
  // The object goes without the manager being told, so its entry refers to a dead window; Get then
  // has to build a new one.
  GameObject::DestroyImmediate(Get("Plain")->gameObject());
  EXPECT_FALSE(mgr().IsOpen("Plain"));
  ASSERT_NE(Get("Plain"), nullptr);
  mgr().OpenWindow("Plain");
  EXPECT_TRUE(Get("Plain")->hasOpen);
}

// IsOpen keeps the entries it found and whether they were in the open list: asked by turns about
// windows through every change of their state (two of them, "First" and "Frost", kept in the same
// slot), it answers what the open list and the window itself say.
TEST_F(WindowMgrTest, IsOpenAnswersForEveryNameAskedByTurns) {
  Window("First", "");
  Window("Second", "");
  Window("Frost", "");
  // Works out the answer from scratch on every call: the name is in openList, and its window
  // exists, has hasOpen set and is not waiting for destruction. IsOpen must agree in spite of what
  // it keeps.
  const auto truth = [&](const std::string& name) {
    const auto& open = mgr().openList;
    if (std::find(open.begin(), open.end(), name) == open.end()) return false;
    auto it = mgr().allList.find(name);
    auto* w = it == mgr().allList.end() ? nullptr : it->second.window.Get();
    return w && w->hasOpen && !w->pendingDestroy();
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  // The steps build on one another and cannot be reordered. They include changes made behind the
  // manager's back: a deferred destruction, its completion a frame later and an immediate one.
  const Case cases[] = {
      {"nothing open", [] {}},
      {"the first opened", [&] { mgr().OpenWindow("First"); }},
      {"the second opened", [&] { mgr().OpenWindow("Second"); }},
      {"the first closed", [&] { mgr().CloseWindow("First"); }},
      {"the second waiting to be destroyed", [&] { GameObject::Destroy(Get("Second")->gameObject()); }},
      {"the second destroyed", [&] { Frames(1); }},
      {"the second made again and opened", [&] { mgr().OpenWindow("Second"); }},
      {"the first opened again", [&] { mgr().OpenWindow("First"); }},
      {"the first destroyed at once", [&] { GameObject::DestroyImmediate(Get("First")->gameObject()); }},
      {"the first made again, not opened", [&] { mgr().GetWindow("First"); }},
      {"the frost opened", [&] { mgr().OpenWindow("Frost"); }},
      {"the first made again and opened", [&] { mgr().OpenWindow("First"); }},
      {"the frost closed", [&] { mgr().CloseWindow("Frost"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    // First and Frost push each other out of their shared slot, Missing has no window at all, and
    // the doubled Frost at the end asks again right after an answer was kept.
    for (const char* name : {"First", "Second", "First", "Missing", "Frost", "First", "Second", "Frost", "Frost"})
      EXPECT_EQ(mgr().IsOpen(name), truth(name)) << name;
  }
}

TEST_F(WindowMgrTest, AnAnimationNeverRunsOnADestroyedWindow) {
  Window("Doomed", R"("animType": "Scale", "animTime": 0.3)");
  mgr().OpenWindow("Doomed");
  TakeHooks();
  GameObject::Destroy(Get("Doomed")->gameObject());
  // Runs about 0.67 s, longer than the 0.3 s animation, so an InitBtn or OnOpen from a surviving
  // animation would show up.
  Frames(20);
  EXPECT_TRUE(TakeHooks().empty());
}

TEST_F(WindowMgrTest, ASecondUIRootRemovesItself) {
  engine::LogCapture cap;
  GameObject* second = MakeRoot("Second", "UIRootTwoD");
  EXPECT_EQ(cap.Count(" UIRoot2D Already Awaked !!! "), 1);
  // The second root is only marked at first and leaves the scene with the next frame, while
  // Instance keeps pointing to the first.
  EXPECT_TRUE(second->pendingDestroy());
  Frames(1);
  EXPECT_EQ(eng().scene().FindRoot("Second"), nullptr);
  EXPECT_EQ(UIRootTwoD::Instance()->gameObject(), gameRoot);
  EXPECT_TRUE(gameRoot->dontDestroyOnLoad());
}

// ---- the SDK layer's twin ----

class SdkWindowTest : public WindowMgrTest {
 protected:
  void SdkWindow(const std::string& name, const std::string& info, const std::string& folder = "ui/") {
    // Uses the Vuxa window and info types, which the SDK manager reads in place of the game's.
    Window(name, info, "Vuxa.SdkProbe", folder, "Vuxa.WindowInfo");
  }
  Vuxa::SdkProbe* SdkGet(const std::string& name) {
    return dynamic_cast<Vuxa::SdkProbe*>(Vuxa::WindowMgr::Instance().GetWindow(name));
  }
  Vuxa::WindowMgr& sdk() { return Vuxa::WindowMgr::Instance(); }
};

TEST_F(SdkWindowTest, TheTwoManagersKeepTheirOwnWindows) {
  // One file that both managers can read: each makes its own window from it.
  Write("ui/Win_Shared", R"({ "name": "Win_Shared", "components": [ { "type": "Vuxa.WindowInfo" },
                              { "type": "Vuxa.SdkProbe" }, { "type": "WindowInfo" }, { "type": "ProbeWindow" } ] })");
  sdk().OpenWindow("Shared");
  EXPECT_TRUE(sdk().IsOpen("Shared"));
  EXPECT_FALSE(mgr().IsOpen("Shared"));
  EXPECT_EQ(SdkGet("Shared")->gameObject()->parent(), sdkRoot->Find("NormalCanvas"));
  mgr().OpenWindow("Shared");
  EXPECT_NE(Get("Shared")->gameObject(), SdkGet("Shared")->gameObject());
  EXPECT_EQ(Get("Shared")->gameObject()->parent(), gameRoot->Find("NormalCanvas"));
  // Both windows are in the default group 0, yet only the game's closes, because each manager goes
  // through its own list.
  mgr().CloseGroupWindow(0);
  EXPECT_FALSE(mgr().IsOpen("Shared"));
  EXPECT_TRUE(sdk().IsOpen("Shared"));
}

TEST_F(SdkWindowTest, SdkTemplatesMayLiveUnderTheVuxaFolder) {
  SdkWindow("Confirm", "", "Vuxa/ui/");
  engine::LogCapture cap;
  // Opens the window named Confirm with the text as its first parameter.
  sdk().ShowConfirm("first");
  EXPECT_EQ(cap.Count("Failed UIPrb_Local from ui/Win_Confirm"), 0);
  ASSERT_NE(SdkGet("Confirm"), nullptr);
  EXPECT_EQ(SdkGet("Confirm")->lastParms.Str(0), "first");
  // The game's manager does not look below "Vuxa/", so it fails on the same name; the capture is
  // still the same one, and the error comes from this call.
  mgr().OpenWindow("Confirm");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Failed UIPrb_Local from ui/Win_Confirm"), 1);
}

TEST_F(SdkWindowTest, ShowFloatTipAndShowConfirmReopenWithTheNewText) {
  SdkWindow("FloatTip", "");
  sdk().ShowFloatTip("one");
  TakeHooks();
  sdk().ShowFloatTip("two");
  auto hooks = TakeHooks();
  // A plain OpenWindow on an open window does nothing, so the tip is closed first and then opened
  // with the new text. ClearMsg as the first hook shows that.
  EXPECT_EQ(hooks.front(), "FloatTip.ClearMsg");
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "FloatTip.OnPreOpenWithParams"), 1);
  EXPECT_EQ(SdkGet("FloatTip")->lastParms.Str(0), "two");
  EXPECT_EQ(sdk().openList, (std::vector<std::string>{"FloatTip"}));
}

TEST_F(SdkWindowTest, LoadingCallPassesItsFourParameters) {
  SdkWindow("Loading", "");
  int called = 0, timedOut = 0;
  sdk().LoadingCall(std::function<void(int)>([&](int v) { called += v; }), 10.0f, 1.0f, [&] { ++timedOut; });
  const MsgArgs& p = SdkGet("Loading")->lastParms;
  ASSERT_EQ(p.size(), 4u);
  // Calls the first callback through the stored parameter with 3, which makes called 3; the fourth
  // parameter is the callback that counts timeouts.
  p.Obj<std::function<void(int)>>(0)(3);
  EXPECT_FLOAT_EQ(p.Float(1), 10.0f);
  EXPECT_FLOAT_EQ(p.Float(2), 1.0f);
  p.Obj<std::function<void()>>(3)();
  EXPECT_EQ(called, 3);
  EXPECT_EQ(timedOut, 1);
}

TEST_F(SdkWindowTest, ScaleOpensWithOnOpenFirstAndClosesAtOnce) {
  SdkWindow("Pop", R"("animType": "Scale")");
  auto* w = SdkGet("Pop");
  // Shrinks the window to nothing, so its growth to full size can be measured.
  w->transform().localScale = Vec3::Zero();
  TakeHooks();
  sdk().OpenWindow("Pop");
  // The SDK manager runs the opening hooks at once even with a scale animation, while the game's
  // holds InitBtn and OnOpen back until the end.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Pop.OnPreOpenWithParams", "Pop.OnPreOpen", "Pop.InitMsg",
                                                   "Pop.OnOpen", "Pop.InitBtn"}));
  engine::Time::timeScale = 0;
  // Fourteen frames are about 0.467 s, just under the half second, and they count although the
  // game clock stands still.
  Frames(14);
  EXPECT_LT(w->transform().localScale.x, 1);
  Frames(1);  // ANIMATION_TIME = 0.5 s of real time
  EXPECT_EQ(w->transform().localScale, Vec3::One());
  EXPECT_TRUE(TakeHooks().empty());

  // Closing also accepts the window itself instead of its name.
  sdk().CloseWindow(w);
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Pop.ClearMsg", "Pop.OnPreClose", "Pop.OnClose"}));
  EXPECT_FALSE(w->gameObject()->activeSelf());  // gone at once; the scale runs down out of sight
  Frames(15);
  EXPECT_EQ(w->transform().localScale, Vec3::Zero());
  // The end of the closing scale calls no further hook, unlike the position animation of the SDK
  // windows.
  EXPECT_TRUE(TakeHooks().empty());
  engine::Time::timeScale = 1;
}

TEST_F(SdkWindowTest, ScaleAndAlphaGivesTheButtonsOnlyWhenTheScaleEnds) {
  // Written in full because the SDK manager adds no CanvasGroup; the template brings its own,
  // starting fully transparent.
  Write("ui/Win_Both", R"({ "name": "Win_Both", "components": [
      { "type": "Vuxa.WindowInfo", "animType": "ScaleAndAlpha" }, { "type": "CanvasGroup", "alpha": 0 },
      { "type": "Vuxa.SdkProbe" } ] })");
  auto* w = SdkGet("Both");
  w->transform().localScale = Vec3::Zero();
  TakeHooks();
  sdk().OpenWindow("Both");
  // For this animation OnOpen still comes at once, but InitBtn waits for the scale, so the buttons
  // are not wired while the window grows.
  EXPECT_EQ(TakeHooks().back(), "Both.OnOpen");
  Frames(15);
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Both.InitBtn"}));
  EXPECT_FLOAT_EQ(w->GetComponent<engine::CanvasGroup>()->alpha, 1);
}

TEST_F(SdkWindowTest, PositionCallsOnOpenAgainWhenTheMoveEnds) {
  SdkWindow("Slide", R"("animType": "Position", "animTime": 0.3, "defaultPos": [0, -500, 0])");
  auto* w = SdkGet("Slide");
  TakeHooks();
  sdk().OpenWindow("Slide");
  EXPECT_EQ(TakeHooks().back(), "Slide.InitBtn");
  Frames(9);
  // The second OnOpen for one opening: the first ran inside OpenWindow, this one when the 0.3 s
  // move ended. An OnOpen used with this animation must bear running twice.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Slide.OnOpen"}));
  sdk().CloseWindow("Slide");
  EXPECT_EQ(TakeHooks().back(), "Slide.OnClose");
  Frames(9);
  // Closing doubles in the same way: OnClose runs at the call and again when the move back is
  // done.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Slide.OnClose"}));
  EXPECT_EQ(w->transform().localPosition, (Vec3{0, -500, 0}));
}

TEST_F(SdkWindowTest, TheSdkMaskIsMadeAtCreationAndShownOnlyWhileOpen) {
  SdkWindow("Masked", R"("mask": true)");
  auto* w = SdkGet("Masked");
  GameObject* mask = w->mask.Get();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->parent(), sdkRoot->Find("NormalCanvas"));
  // The mask exists from creation, so it has to stay inactive until the window opens, or it would
  // cover the canvas on its own.
  EXPECT_FALSE(mask->activeSelf());
  sdk().OpenWindow("Masked");
  EXPECT_TRUE(mask->activeSelf());
  EXPECT_EQ(mask->transform().GetSiblingIndex() + 1, w->transform().GetSiblingIndex());
  sdk().CloseWindow("Masked");
  EXPECT_FALSE(mask->activeSelf());
}

TEST_F(SdkWindowTest, SdkCreationBuildsCloseOnEmptyAndMaskBeforeInitCtrl) {
  SdkWindow("Both", R"("mask": true, "closeOnEmpty": true)");
  auto* w = SdkGet("Both");
  EXPECT_NE(w->emptyClose.Get(), nullptr);
  EXPECT_NE(w->mask.Get(), nullptr);
  // Creation records just this one hook, and by the time it has finished both extra objects are in
  // place.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Both.InitCtrl"}));
  EXPECT_EQ(w->GetComponent<engine::CanvasGroup>(), nullptr);  // SDK windows bring their own
  // The 15-frame waits in the SDK tests rest on this value: 15 × 1/30 s is 0.5 s.
  EXPECT_FLOAT_EQ(Vuxa::BaseWindow::ANIMATION_TIME, 0.5f);
}

}  // namespace
