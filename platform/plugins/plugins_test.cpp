// The plug-ins registered with a real engine and called by a real app
// library through the engine's channels, under Wine.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <cstring>
#include <fstream>

#include "platform/engine/engine_test_support.h"
#include "platform/plugins/cloud_plugins.h"
#include "platform/plugins/url_launcher.h"
#include "platform/plugins/url_launcher_plugin.h"

namespace plugins {
namespace {

namespace fs = std::filesystem;
using namespace engine::test;

// Checked at compile time: the app side and the plug-in must name the same channel, so renaming
// only one of them breaks the build.
static_assert(std::string_view(kUrlLauncherChannel) == TM_URL_LAUNCHER_CHANNEL);

class Plugins : public ::testing::Test {
 protected:
  // COM is initialised on the test thread before the controller is created. TearDown releases the
  // controller before CoUninitialize, in the reverse order.
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    controller_ = std::make_unique<engine::ViewController>(200, 100, dir_.project());
    ASSERT_NE(controller_->view(), nullptr);
  }
  void TearDown() override {
    controller_.reset();
    CoUninitialize();
  }
  // Sends a call from the app and waits for its reply line.
  std::string call(const char* tag, const char* channel, const char* method, const std::string& argument) {
    // The app library's exported testAppSend is looked up by name on every call.
    auto send = appFunction<void (*)(const char*, const char*, const char*, const char*)>(dir_.appLibrary(),
                                                                                          "testAppSend");
    send(tag, channel, method, argument.c_str());
    // The reply line is found by its tag, so each call in a test needs a distinct tag; for
    // example, tag "fs" waits for "reply fs ".
    const std::string prefix = std::string("reply ") + tag + " ";
    std::string line;
    pumpUntil([&] {
      const std::string log = appLog(dir_.appLibrary());
      const size_t at = log.find(prefix);
      if (at == std::string::npos) return false;
      // Keeps the text from the prefix up to the next newline; if no newline follows, npos minus
      // the start yields the rest of the log.
      line = log.substr(at, log.find('\n', at) - at);
      return true;
    });
    return line;
  }

  DataDirectory dir_;
  std::unique_ptr<engine::ViewController> controller_;
};

// Each plug-in is registered on a registrar obtained by its own plug-in name. The first reply is
// compared in full; for the others it is enough that the error names the right plug-in.
TEST_F(Plugins, CloudPluginsAnswerEveryCallWithUnavailable) {
  CloudFirestorePluginRegisterWithRegistrar(controller_->engine()->GetRegistrarForPlugin(TM_CLOUD_FIRESTORE_PLUGIN_NAME));
  FirebaseAuthPluginRegisterWithRegistrar(controller_->engine()->GetRegistrarForPlugin(TM_FIREBASE_AUTH_PLUGIN_NAME));
  FirebaseCorePluginRegisterWithRegistrar(controller_->engine()->GetRegistrarForPlugin(TM_FIREBASE_CORE_PLUGIN_NAME));
  EXPECT_EQ(call("fs", TM_CLOUD_FIRESTORE_CHANNEL, "DocumentReference#get", "{}"),
            "reply fs status 1 error unavailable: Cloud Firestore is not available on this build (its SDK is not "
            "part of it); method \"DocumentReference#get\" was not run");
  EXPECT_NE(call("au", TM_FIREBASE_AUTH_CHANNEL, "signIn", "").find("error unavailable: Firebase Authentication"),
            std::string::npos);
  EXPECT_NE(call("co", TM_FIREBASE_CORE_CHANNEL, "initializeCore", "").find("error unavailable: Firebase Core"),
            std::string::npos);
}

// Points Wine's browser launcher at test_browser.sh, which records the URLs.
class RecordingBrowser {
 public:
  // Builds the record path as the script path plus ".urls" and deletes any old record, so only
  // this test's URLs are read back. It then resolves the script's Unix path, saves any existing
  // Browsers value, and points Wine's browser setting at the script.
  RecordingBrowser() {
    const fs::path script = programFolder() / "test_browser.sh";
    record_ = fs::path(script.wstring() + L".urls");
    std::error_code ignored;
    fs::remove(record_, ignored);
    using UnixName = char*(CDECL*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // Without that export, ready_ stays false and key_ stays null, so the destructor changes
    // nothing.
    if (!unixName) return;  // not Wine: nothing to point at
    char* path = unixName(script.wstring().c_str());
    // Copies each byte into a wide character, which keeps an ASCII path intact.
    const std::wstring value(path, path + std::strlen(path));
    HeapFree(GetProcessHeap(), 0, path);
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
    // The size is in bytes; saved_ holds at most 1023 characters plus the terminator.
    DWORD size = sizeof(saved_);
    hadValue_ = RegQueryValueExW(key_, L"Browsers", nullptr, nullptr, reinterpret_cast<BYTE*>(saved_), &size) ==
                ERROR_SUCCESS;
    RegSetValueExW(key_, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    ready_ = true;
  }
  // Restores the saved value, or deletes the value this object added, so Wine's setting is left as
  // it was found.
  ~RecordingBrowser() {
    if (!key_) return;
    if (hadValue_) {
      RegSetValueExW(key_, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(saved_),
                     static_cast<DWORD>((wcslen(saved_) + 1) * sizeof(wchar_t)));
    } else {
      RegDeleteValueW(key_, L"Browsers");
    }
    RegCloseKey(key_);
  }
  bool ready() const { return ready_; }
  // Reads the whole record file; a missing file gives an empty string.
  std::string urls() const {
    std::ifstream in(record_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  fs::path record_;
  HKEY key_ = nullptr;
  wchar_t saved_[1024] = {};
  bool hadValue_ = false;
  bool ready_ = false;
};

// The refused URLs and the not-implemented "canLaunch" call go first. Because the record must then
// hold exactly the one http URL, the test shows that no refused URL reached the browser.
TEST_F(Plugins, UrlLauncherOpensHttpUrlsInTheBrowserAndRefusesOtherSchemes) {
  RecordingBrowser browser;
  ASSERT_TRUE(browser.ready()) << "needs Wine's browser launcher";
  UrlLauncherPluginRegisterWithRegistrar(controller_->engine()->GetRegistrarForPlugin(TM_URL_LAUNCHER_PLUGIN_NAME));

  EXPECT_EQ(call("file", TM_URL_LAUNCHER_CHANNEL, "launch", "file:///C:/windows/notepad.exe"),
            "reply file status 1 error refused_url: Not launched: scheme \"file\" is not launched (only http and "
            "https)");
  EXPECT_EQ(call("exe", TM_URL_LAUNCHER_CHANNEL, "launch", "C:\\windows\\notepad.exe").rfind(
                "reply exe status 1 error refused_url", 0),
            0u);
  EXPECT_EQ(call("other", TM_URL_LAUNCHER_CHANNEL, "canLaunch", "http://a/"), "reply other status 2");

  EXPECT_EQ(call("web", TM_URL_LAUNCHER_CHANNEL, "launch", "http://192.168.1.20/"), "reply web status 0 value true");
  // The script records the URL asynchronously, so the test pumps until the record file has
  // content.
  ASSERT_TRUE(pumpUntil([&] { return !browser.urls().empty(); }));
  // Only the http URL reached the browser, exactly as sent.
  EXPECT_EQ(browser.urls(), "http://192.168.1.20/\n");
}

}  // namespace
}  // namespace plugins
