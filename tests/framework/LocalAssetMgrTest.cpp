// The asset loaders: each folder, each missing-asset message, and the SDK layer's "Vuxa/" fallback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/LocalAssetMgr.h"
#include "support/GameFixture.h"

namespace {

using engine::LogLevel;

// A minimal valid PCM wave file (mono, 8 kHz, 16 bit, four silent samples).
std::string TinyWav() {
  std::string w = "RIFF";
  // Appends the value low byte first, the order RIFF uses, whatever the host's own byte order:
  // 8000 (0x1f40) becomes 40 1f 00 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(static_cast<char>(v & 0xff));
    w.push_back(static_cast<char>(v >> 8));
  };
  // The RIFF size counts what follows it: 36 bytes of headers plus 8 data bytes, so 44 here and a
  // string of 52 bytes in all.
  u32(36 + 8);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  // Derived from the fields around it: 8000 samples a second times 2 bytes for a mono 16-bit
  // sample. A change of rate, width or channel count must be carried into this field and the block
  // size below.
  u32(16000);
  u16(2);
  u16(16);
  w += "data";
  // Four samples of 2 bytes. The same 8 stands in the RIFF size above and in the append below, so
  // the three must change together.
  u32(8);
  w.append(8, '\0');
  return w;
}

// Gives each test its own asset tree, so the expected paths and messages do not depend on the
// shipped assets. Where a name exists matters: MainWindow and WindowMask are only in the plain
// folders, while CashEntrance, SdkMask and Sdk/coin are only under Vuxa/, which is what lets the
// fallback tests tell the two apart.
class LocalAssetMgrTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The root is static state that outlives the test, so it is read here before SetRoot below
    // replaces it.
    savedRoot_ = engine::Resources::Root();
    Write("refdata/RefScene.txt", "id\n1\n");
    Write("ui/Win_MainWindow.json", R"({"name": "MainWindow"})");
    Write("ui/Prefab/WindowMask.json", R"({"name": "WindowMask"})");
    Write("Prefab/Effect/Coin.json", R"({"name": "Coin"})");
    Write("Materials/LvUp.json", R"({"color": [1, 1, 1, 1]})");
    Write("Atlas/UI/btn_ok.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)");
    Write("Sound/click.wav", TinyWav());
    Write("Vuxa/ui/Win_CashEntrance.json", R"({"name": "CashEntrance"})");
    Write("Vuxa/ui/Prefab/SdkMask.json", R"({"name": "SdkMask"})");
    Write("Vuxa/Atlas/Sdk/coin.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)");
    engine::Resources::SetRoot(dir_.path());
  }
  void TearDown() override {
    // Done while dir_ still exists, since members are destroyed after TearDown; the root then does
    // not go on naming this test's folder.
    engine::Resources::SetRoot(savedRoot_);
    EngineTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) {
    auto file = dir_.path() / rel;
    // An ofstream does not create missing folders, so the parents must exist before the file is
    // opened.
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the wave bytes and the "\n" in the table text unchanged on platforms that
    // translate line ends. The stream is a temporary, so the file is flushed and closed when the
    // statement ends and can be loaded at once.
    std::ofstream(file, std::ios::binary) << text;
  }
  zrtest::TempDir dir_;
  std::filesystem::path savedRoot_;
  LocalAssetMgr& mgr() { return LocalAssetMgr::Instance(); }
};

TEST_F(LocalAssetMgrTest, FolderPrefixes) {
  EXPECT_STREQ(LocalAssetMgr::basic_ui, "ui/");
  EXPECT_STREQ(LocalAssetMgr::basic_refdata, "refdata/");
  EXPECT_STREQ(LocalAssetMgr::basic_music, "Sound/");
}

TEST_F(LocalAssetMgrTest, EveryLoaderFindsItsFolder) {
  engine::LogCapture cap;
  auto table = mgr().Load_RefData("RefScene");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->text, "id\n1\n");
  EXPECT_TRUE(mgr().Load_UI("MainWindow"));
  EXPECT_TRUE(mgr().Load_UIPrefab("WindowMask"));
  // A name may carry its own subfolder: "Effect/Coin" here stands for Prefab/Effect/Coin.
  EXPECT_TRUE(mgr().Load_Prefab("Effect/Coin"));
  EXPECT_TRUE(mgr().Load_Material("LvUp"));
  EXPECT_TRUE(mgr().Load_UISprite("UI", "btn_ok"));
  EXPECT_TRUE(mgr().Load_Music("click"));
  for (auto& l : cap.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(LocalAssetMgrTest, EveryLoaderLogsItsOwnMessageForAMissingAsset) {
  struct Case {
    // The loaders return pointers to different types; reducing each result to a bool lets one
    // table hold them all.
    std::function<bool()> load;  // true when something was loaded
    const char* message;
  };
  // The messages are matched as written, and the name in them is not always the loader's: Load_UI
  // reports UIPrb_Local, and Load_Prefab reports Load_UIPrefab just as the real Load_UIPrefab
  // does. For those two the path is what tells the messages apart.
  const Case cases[] = {
      {[&] { return mgr().Load_RefData("RefNope") != nullptr; }, "Failed Load_RefData from refdata/RefNope"},
      {[&] { return mgr().Load_UI("NoWindow") != nullptr; }, "Failed UIPrb_Local from ui/Win_NoWindow"},
      {[&] { return mgr().Load_UIPrefab("NoMask") != nullptr; }, "Failed Load_UIPrefab from ui/Prefab/NoMask"},
      {[&] { return mgr().Load_Prefab("Effect/Nope") != nullptr; }, "Failed Load_UIPrefab from Prefab/Effect/Nope"},
      {[&] { return mgr().Load_Material("Race_9") != nullptr; }, "Failed Load_Material from Materials/Race_9"},
      {[&] { return mgr().Load_UISprite("UI", "gone") != nullptr; }, "Load_UISprite: sprite = Atlas/UI/gone, failed!"},
      {[&] { return mgr().Load_Music("trainBGM") != nullptr; }, "Failed Load_Music from Sound/trainBGM"},
  };
  for (const auto& k : cases) {
    // A new capture for each case keeps its counts separate. Together the two checks below ask for
    // the expected error and no other line at any level.
    engine::LogCapture cap;
    EXPECT_FALSE(k.load()) << k.message;
    EXPECT_EQ(cap.Count(LogLevel::Error, k.message), 1) << k.message;
    EXPECT_EQ(cap.Lines().size(), 1u) << k.message;
  }
}

TEST_F(LocalAssetMgrTest, RefDataCallbackGetsTheAssetOrNothing) {
  int calls = 0;
  // Starts as a real object, so finding nullptr afterwards proves that the callback ran and passed
  // nothing, rather than that got was never touched.
  std::shared_ptr<engine::TextAsset> got = std::make_shared<engine::TextAsset>();
  mgr().Load_RefData("RefNope", [&](std::shared_ptr<engine::TextAsset> a) {
    ++calls;
    got = std::move(a);
  });
  // Checked with no Step in between: the callback has already run when Load_RefData returns, and
  // it runs once even when the asset is missing.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  mgr().Load_RefData("RefScene", [&](std::shared_ptr<engine::TextAsset> a) {
    ++calls;
    got = std::move(a);
  });
  EXPECT_EQ(calls, 2);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->text, "id\n1\n");
  EXPECT_TRUE(mgr().Load_RefData("RefScene"));  // a callback is optional
}

TEST_F(LocalAssetMgrTest, SdkTwinFallsBackToTheVuxaFolder) {
  engine::LogCapture cap;
  auto& sdk = Vuxa::LocalAssetMgr::Instance();
  auto win = sdk.Load_UI("CashEntrance");
  ASSERT_TRUE(win);
  // The path tells which folder supplied the window, so a fallback can be seen in the result.
  EXPECT_EQ(win->path, "Vuxa/ui/Win_CashEntrance");
  EXPECT_TRUE(sdk.Load_UIPrefab("SdkMask"));
  EXPECT_TRUE(sdk.Load_UISprite("Sdk", "coin"));
  EXPECT_EQ(sdk.Load_UI("MainWindow")->path, "ui/Win_MainWindow");  // the plain folder comes first
  // CashEntrance, SdkMask and coin were not in the plain folders, yet a miss there that the Vuxa/
  // folder makes good leaves no line in the log.
  EXPECT_TRUE(cap.Lines().empty());

  EXPECT_EQ(mgr().Load_UI("CashEntrance"), nullptr);  // the game's loader has no fallback
  EXPECT_EQ(cap.Count(LogLevel::Error, "Failed UIPrb_Local from ui/Win_CashEntrance"), 1);
}

TEST_F(LocalAssetMgrTest, SdkTwinLogsOnlyWhenBothFoldersMiss) {
  engine::LogCapture cap;
  auto& sdk = Vuxa::LocalAssetMgr::Instance();
  EXPECT_EQ(sdk.Load_UI("Nowhere"), nullptr);
  EXPECT_EQ(sdk.Load_UIPrefab("Nowhere"), nullptr);
  EXPECT_EQ(sdk.Load_UISprite("Sdk", "nowhere"), nullptr);
  // One line for each request, not one for each folder tried. The messages below name the plain
  // path, without the Vuxa/ prefix.
  EXPECT_EQ(cap.Lines().size(), 3u);
  EXPECT_EQ(cap.Count(LogLevel::Error, "Failed UIPrb_Local from ui/Win_Nowhere"), 1);
  EXPECT_EQ(cap.Count(LogLevel::Error, "Failed Load_UIPrefab from ui/Prefab/Nowhere"), 1);
  EXPECT_EQ(cap.Count(LogLevel::Error, "Load_UISprite: sprite = Atlas/Sdk/nowhere, failed!"), 1);
}

}  // namespace
