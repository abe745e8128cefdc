/*
 * Checks and loads the parts of a project's data directory on Windows: it reads and parses the
 * text data file, checks the asset directory against its manifest, and loads the app library and
 * finds its entry symbol. A shared reader caps file sizes and turns system error codes into
 * readable messages. Every failing call returns false with an error string that begins with the
 * UTF-8 form of the path concerned. Relative paths are completed from the running program's folder
 * and then normalised.
 */
#include "platform/engine/data_directory_win.h"

#include <vector>

#include "platform/engine/utf.h"

namespace engine {
namespace {

// The data files are small; anything larger is not one of ours.
constexpr DWORD kMaxDataFileSize = 1 << 20;

// FormatMessageW allocates the buffer itself, and it is released with LocalFree. Trailing line
// breaks and spaces are trimmed. An empty text falls back to a generic wording, and the code
// number is appended in every case, giving for example "... (error 5)".
std::string systemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  std::string result = utf16ToUtf8(std::u16string(text.begin(), text.end()));
  return (result.empty() ? std::string("system error") : result) + " (error " + std::to_string(code) + ")";
}

bool isDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The size is checked against kMaxDataFileSize before anything is allocated. An empty file skips
// ReadFile and succeeds. A failed size query leaves `ok` false and `contents` empty, so it is
// reported as a read failure, and so is a read that returns fewer bytes than the size.
bool readSmallFile(const std::wstring& path, std::string& contents, std::string& error) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = describePath(path) + ": " + systemMessage(GetLastError());
    return false;
  }
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) != FALSE;
  if (ok && size.QuadPart > kMaxDataFileSize) {
    error = describePath(path) + ": too large (" + std::to_string(size.QuadPart) + " bytes)";
    CloseHandle(file);
    return false;
  }
  contents.assign(ok ? static_cast<size_t>(size.QuadPart) : 0, '\0');
  DWORD read = 0;
  ok = ok && (contents.empty() ||
              ReadFile(file, contents.data(), static_cast<DWORD>(contents.size()), &read, nullptr));
  // This is taken before CloseHandle, which could overwrite the thread's last error.
  const DWORD code = GetLastError();
  CloseHandle(file);
  if (!ok || read != contents.size()) {
    error = describePath(path) + ": cannot be read: " + systemMessage(code);
    return false;
  }
  return true;
}

std::wstring widen(const std::string& utf8) {
  const std::u16string s = utf8ToUtf16(utf8);
  return std::wstring(s.begin(), s.end());
}

}  // namespace

std::string describePath(const std::wstring& path) {
  return utf16ToUtf8(std::u16string(path.begin(), path.end()));
}

std::wstring resolveAgainstProgramFolder(const std::wstring& path) {
  // A drive letter followed by a colon, or a leading slash or backslash (which covers UNC paths),
  // counts as absolute.
  const bool absolute = (path.size() >= 2 && path[1] == L':') || (!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
  std::wstring combined = path;
  if (!absolute) {
    std::wstring program(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the full buffer size when it truncated the path, so the buffer
    // doubles until the length fits (260, 520, 1040, ...). If the call fails, `path` is returned
    // unresolved.
    for (;;) {
      const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
      if (length == 0) return path;
      if (length < program.size()) {
        program.resize(length);
        break;
      }
      program.resize(program.size() * 2);
    }
    const size_t slash = program.find_last_of(L"\\/");
    // The folder keeps its trailing separator, so `path` can be appended directly.
    combined = (slash == std::wstring::npos ? std::wstring() : program.substr(0, slash + 1)) + path;
  }
  // Normalise "." and ".." and separators.
  const DWORD needed = GetFullPathNameW(combined.c_str(), 0, nullptr, nullptr);
  // The first call returns the needed size including the terminator. If either call fails, or the
  // second reports that the buffer is too small, the un-normalised combined path is returned.
  if (needed == 0) return combined;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(combined.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return combined;
  full.resize(length);
  return full;
}

bool readTextData(const std::wstring& path, TextData& out, std::string& error) {
  std::string contents;
  if (!readSmallFile(path, contents, error)) return false;
  std::string why;
  if (!parseTextData(contents, out, why)) {
    error = describePath(path) + ": " + why;
    return false;
  }
  return true;
}

// The checks run in order: the directory exists, the manifest reads and parses, its version
// matches TM_APP_ABI_VERSION, and each listed file exists as a non-directory of exactly the listed
// size. The first failure stops the check, and `out` may already hold the parsed manifest at that
// point.
bool checkAssetDirectory(const std::wstring& path, AssetManifest& out, std::string& error) {
  if (!isDirectory(path)) {
    error = describePath(path) + ": asset directory missing";
    return false;
  }
  const std::wstring manifestPath = path + L"\\" + widen(kAssetManifestName);
  std::string contents;
  if (!readSmallFile(manifestPath, contents, error)) return false;
  std::string why;
  if (!parseAssetManifest(contents, out, why)) {
    error = describePath(manifestPath) + ": " + why;
    return false;
  }
  if (out.appAbiVersion != TM_APP_ABI_VERSION) {
    error = describePath(manifestPath) + ": built for app boundary version " + std::to_string(out.appAbiVersion) +
            ", this engine serves version " + std::to_string(TM_APP_ABI_VERSION);
    return false;
  }
  for (const auto& file : out.files) {
    std::wstring filePath = path + L"\\" + widen(file.path);
    // Manifest paths may use forward slashes, and these are turned into backslashes for the Win32
    // call.
    for (auto& c : filePath) {
      if (c == L'/') c = L'\\';
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(filePath.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      error = describePath(filePath) + ": listed in the asset manifest but missing";
      return false;
    }
    // The two 32-bit halves are joined so that files over 4 GiB compare correctly.
    const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (size != file.size) {
      error = describePath(filePath) + ": " + std::to_string(size) + " bytes, the asset manifest says " +
              std::to_string(file.size);
      return false;
    }
  }
  return true;
}

bool loadAppLibrary(const std::wstring& path, const std::string& entryPoint, AppLibrary& out, std::string& error) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = describePath(path) + ": app library missing";
    return false;
  }
  // The absolute path with altered search order: the library's own folder
  // is searched for its dependencies first.
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    error = describePath(path) + ": cannot be loaded: " + systemMessage(GetLastError());
    return false;
  }
  const std::string symbol = entryPoint.empty() ? std::string(TM_APP_ENTRY_SYMBOL) : entryPoint;
  auto entry = reinterpret_cast<TmAppEntryFunction>(reinterpret_cast<void*>(GetProcAddress(module, symbol.c_str())));
  if (!entry) {
    error = describePath(path) + ": has no entry \"" + symbol + "\"";
    FreeLibrary(module);  // never started: nothing of it runs yet
    return false;
  }
  out.module = module;
  out.entry = entry;
  return true;
}

}  // namespace engine
