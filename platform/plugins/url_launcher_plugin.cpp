/*
 * Handles the launcher channel. "launch" checks the URL against the shared policy, opens an
 * allowed URL with ShellExecuteW and replies "true". A policy refusal or a system failure becomes
 * an error reply, and every other method is answered as not implemented.
 */
#include "platform/plugins/url_launcher_plugin.h"

#include <shellapi.h>
#include <windows.h>

#include <string>

#include "platform/plugins/url_policy.h"

namespace {

// Converts the system message to UTF-8, strips trailing newlines, carriage returns and spaces, and
// appends the code. With no message text the result reads "system error (error N)".
std::string systemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (length) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    text.resize(bytes > 0 ? bytes : 0);
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), bytes, nullptr, nullptr);
  }
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return (text.empty() ? std::string("system error") : text) + " (error " + std::to_string(code) + ")";
}

void launch(const std::string& url, TmMethodResultRef result) {
  if (auto refusal = plugins::urlLaunchRefusal(url)) {
    TmMethodResultError(result, "refused_url", ("Not launched: " + *refusal).c_str());
    return;
  }
  // The policy allows ASCII only, so the conversion cannot fail.
  const std::wstring wide(url.begin(), url.end());
  // The last error is cleared first, so that a ShellExecuteW failure which sets no error can be
  // told apart; in that case its own return value is used as the code.
  SetLastError(ERROR_SUCCESS);
  const auto status = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW returns a value above 32 on success; 32 or below is a failure.
  if (status > 32) {
    TmMethodResultSuccess(result, "true", 4);
    return;
  }
  DWORD code = GetLastError();
  if (code == ERROR_SUCCESS) code = static_cast<DWORD>(status);  // ShellExecute's own error number
  TmMethodResultError(result, "launch_failed", ("Failed to open " + url + ": " + systemMessage(code)).c_str());
}

void handleMethodCall(const char* method, const char* argument, size_t argumentLength, TmMethodResultRef result,
                      void*) {
  if (std::string(method ? method : "") == "launch") {
    // The argument is taken by its length, not up to a NUL. A null argument becomes an empty URL,
    // which the policy then judges.
    launch(std::string(argument ? argument : "", argument ? argumentLength : 0), result);
  } else {
    TmMethodResultNotImplemented(result);
  }
}

}  // namespace

extern "C" URL_LAUNCHER_PLUGIN_API void UrlLauncherPluginRegisterWithRegistrar(TmPluginRegistrarRef registrar) {
  // No user data is needed, because the handler keeps no state.
  TmRegistrarSetMethodCallHandler(registrar, TM_URL_LAUNCHER_CHANNEL, &handleMethodCall, nullptr);
}
