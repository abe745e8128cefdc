/*
 * Implements LoadedLibrary on Windows with LoadLibraryExW, GetProcAddress and FreeLibrary, and
 * turns load failures into readable text built from the last Windows error code. Both openers
 * limit the search to explicit folders: openFile searches the file's own folder and System32, and
 * openByName searches the application folder and System32.
 */
#include <windows.h>

#include <vector>

#include "platform/sqlite/library_loader.h"

namespace sqlite {

namespace {

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  // The first call passes no buffer and gets the UTF-8 length back; the second call fills a string
  // of exactly that size. Empty input returns early because the conversion needs a nonzero length.
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::string describeLastError() {
  // The code is read first, before any other call can overwrite the thread's last-error value.
  DWORD code = GetLastError();
  wchar_t* buffer = nullptr;
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  std::string out = "Windows error " + std::to_string(code);
  if (!text.empty()) out += ": " + utf8(text);
  return out;
}

}  // namespace

std::unique_ptr<LoadedLibrary> LoadedLibrary::openFile(const std::filesystem::path& file, std::string& error) {
  std::wstring absolute = std::filesystem::absolute(file).wstring();
  // The folder of the file itself, then the system folders: its own imports
  // are resolved there too, never from the current directory.
  HMODULE module = LoadLibraryExW(absolute.c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) {
    error = describeLastError();
    return nullptr;
  }
  return std::unique_ptr<LoadedLibrary>(new LoadedLibrary(module));
}

std::unique_ptr<LoadedLibrary> LoadedLibrary::openByName(const std::string& name, std::string& error) {
  std::wstring wide(name.begin(), name.end());  // plain ASCII library names only
  HMODULE module = LoadLibraryExW(wide.c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) {
    error = describeLastError();
    return nullptr;
  }
  return std::unique_ptr<LoadedLibrary>(new LoadedLibrary(module));
}

LoadedLibrary::~LoadedLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

void* LoadedLibrary::symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

std::filesystem::path LoadedLibrary::filePath() const {
  std::vector<wchar_t> buffer(MAX_PATH);
  // GetModuleFileNameW truncates when the buffer is too small and then returns the buffer's full
  // size. A result equal to the size therefore doubles the buffer and tries again, for example 260
  // characters, then 520.
  for (;;) {
    DWORD length = GetModuleFileNameW(static_cast<HMODULE>(handle_), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace sqlite
