// Start-up to the first visible window: the program beside Wine's Notepad,
// started alternately by this process, timed in the same run.
//
//   startup_bench.exe [--runs N] PROGRAM.exe [ANOTHER.exe...]
//
// Each start is timed from just before CreateProcess to the moment a visible
// top-level window of the new process exists (EnumWindows, polled every
// millisecond): what a user sees as "the window is there". The program shows
// its window only once its first frame is drawn into it, so its time includes
// that frame; Notepad paints after it is shown, so its time is a little
// flattering. The process is ended as soon as its window shows, seconds
// before the panel finder could send anything. Watched from inside Wine, not
// from X: Wine maps a window on the display as it is shown, and polling
// here costs a server call a millisecond instead of an X client started per
// look, which would compete with the start it measures.
//
// One untimed start of each comes first (the file cache, Wine's own DLLs);
// then N starts of each, alternating, and the medians are compared.
//
// Never run this directly: bench/startup_bench runs it inside a network
// namespace of its own, since the program's panel finder broadcasts once it
// has been open for a while.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A start that shows no window by then counts as failed.
constexpr DWORD kGiveUpAfterMs = 10000;

double nowMs() {
  static const double ticksPerMs = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / ticksPerMs;
}

struct Search {
  DWORD processId;
  bool found;
};

BOOL CALLBACK visibleWindowOf(HWND window, LPARAM lparam) {
  auto* search = reinterpret_cast<Search*>(lparam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  RECT area{};
  if (!GetWindowRect(window, &area) || area.right <= area.left || area.bottom <= area.top) return TRUE;
  search->found = true;
  return FALSE;
}

std::string lastError(const char* what) { return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")"; }

// Milliseconds from CreateProcess to a visible window, or nothing (with why).
std::optional<double> timeToWindow(const std::wstring& program, const std::wstring& folder, std::string& why) {
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  const double start = nowMs();
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    why = lastError("CreateProcess");
    return std::nullopt;
  }
  std::optional<double> shown;
  for (;;) {
    Search search{process.dwProcessId, false};
    EnumWindows(&visibleWindowOf, reinterpret_cast<LPARAM>(&search));
    const double now = nowMs();
    if (search.found) {
      shown = now - start;
      break;
    }
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      why = "ended (exit code " + std::to_string(code) + ") without showing a window";
      break;
    }
    if (now - start > kGiveUpAfterMs) {
      why = "no visible window after " + std::to_string(kGiveUpAfterMs) + " ms";
      break;
    }
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 5000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Lets Wine finish with the ended process before the next start.
  Sleep(200);
  return shown;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string fixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

std::string list(const std::vector<double>& values) {
  std::string out;
  for (double v : values) out += (out.empty() ? "" : " ") + fixed(v, 0);
  return out;
}

std::wstring folderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::string narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = 7;
  struct Subject {
    std::wstring path;
    std::vector<double> times;
  };
  std::vector<Subject> subjects;
  for (int i = 1; i < argc; ++i) {
    const std::wstring argument = argv[i];
    if (argument == L"--runs" && i + 1 < argc) {
      runs = std::max(1, _wtoi(argv[++i]));
    } else {
      subjects.push_back({argument, {}});
    }
  }
  // Set by bench/startup_bench once this runs inside the network namespace
  // it made, with the Wine server started there.
  if (!GetEnvironmentVariableW(L"TOLVEN_OWN_NETWORK_NAMESPACE", nullptr, 0)) {
    std::fprintf(stderr, "startup_bench.exe: run it through bench/startup_bench (a network namespace of its own)\n");
    return 2;
  }
  if (subjects.empty()) {
    std::fprintf(stderr, "usage: startup_bench.exe [--runs N] PROGRAM.exe [ANOTHER.exe...]\n");
    return 2;
  }
  // Several programs (a build before and after a change, say) are started in
  // turn in the same rounds, each compared with the same Notepad.
  const size_t programs = subjects.size();
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  subjects.push_back({std::wstring(system) + L"\\notepad.exe", {}});

  std::string why;
  for (int round = 0; round <= runs; ++round) {
    for (Subject& subject : subjects) {
      std::optional<double> time = timeToWindow(subject.path, folderOf(subject.path), why);
      if (!time) {
        std::fprintf(stderr, "startup_bench: %s: %s\n", narrow(subject.path).c_str(), why.c_str());
        return 1;
      }
      if (round > 0) subject.times.push_back(*time);  // round 0 warms up
    }
  }

  const Subject& notepad = subjects.back();
  const double referenceMs = median(notepad.times), goal = 1.5;
  struct Row {
    std::string what, ours, reference;
    double ratio;
  };
  std::vector<Row> rows;
  std::printf("%d starts of each, alternating, after one untimed start of each; medians\n", runs);
  for (size_t i = 0; i < programs; ++i) {
    const double oursMs = median(subjects[i].times);
    std::string what = "start to first visible window";
    if (programs > 1) what += " (" + std::to_string(i + 1) + ")";
    rows.push_back({what, fixed(oursMs, 0) + " ms", "Wine's Notepad: " + fixed(referenceMs, 0) + " ms",
                    oursMs / referenceMs});
    std::printf("  %s (ms): %s\n", programs > 1 ? narrow(subjects[i].path).c_str() : "this program",
                list(subjects[i].times).c_str());
  }
  std::printf("  Wine's Notepad (ms): %s\n\n", list(notepad.times).c_str());

  size_t w0 = 4, w1 = 12, w2 = 9;
  for (const Row& row : rows) {
    w0 = std::max(w0, row.what.size());
    w1 = std::max(w1, row.ours.size());
    w2 = std::max(w2, row.reference.size());
  }
  auto pad = [](std::string s, size_t w) { return s + std::string(w - s.size() + 2, ' '); };
  std::printf("%s%s%sratio    goal    met\n", pad("what", w0).c_str(), pad("this program", w1).c_str(),
              pad("reference", w2).c_str());
  bool all = true;
  for (const Row& row : rows) {
    const bool met = row.ratio <= goal;
    all = all && met;
    std::printf("%s%s%s%s%s%s\n", pad(row.what, w0).c_str(), pad(row.ours, w1).c_str(), pad(row.reference, w2).c_str(),
                pad(fixed(row.ratio, 2) + "x", 7).c_str(), pad("<= " + fixed(goal, 1) + "x", 6).c_str(),
                met ? "yes" : "NO");
  }
  std::printf("%s\n", all ? "every goal met" : "some goals not met");
  std::fflush(stdout);
  return 0;
}
