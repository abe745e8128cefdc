// Whole-file reads and atomic replacing writes on Windows (wide APIs).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/files/text_file.h"

namespace files {

namespace {

// Converts the UTF-8 path in two passes, first for the length and then into the buffer;
// MB_ERR_INVALID_CHARS turns bad UTF-8 into a FileError. An empty path returns early because a
// zero-length conversion reports failure.
std::wstring widen(const std::string& path) {
  if (path.empty()) return std::wstring();
  int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), nullptr, 0);
  if (size <= 0) throw FileError(path, "Invalid UTF-8 in path \"" + path + "\"");
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(), size);
  return wide;
}

// The system's message for the code, with trailing line breaks, spaces and periods cut so it joins
// a sentence, then " (error N)"; without a message it falls back to "system error".
std::string reason(DWORD error) {
  wchar_t* message = nullptr;
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text;
  if (length && message) {
    while (length && (message[length - 1] == L'\r' || message[length - 1] == L'\n' || message[length - 1] == L' ' || message[length - 1] == L'.')) --length;
    int size = WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    text.resize(static_cast<size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), text.data(), size, nullptr, nullptr);
  }
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the message, so it is released with
  // LocalFree.
  if (message) LocalFree(message);
  if (text.empty()) text = "system error";
  return text + " (error " + std::to_string(error) + ")";
}

[[noreturn]] void fail(const std::string& what, const std::string& path, DWORD error) {
  throw FileError(path, what + " \"" + path + "\": " + reason(error));
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  // Marks the guard empty before closing, so the destructor never closes the handle again, and
  // reports whether CloseHandle succeeded.
  bool close() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) != 0;
  }

 private:
  HANDLE h_;
};

}  // namespace

std::string readFileBytes(const std::string& path) {
  std::wstring wide = widen(path);
  // The sharing flags let other programs keep the file open for writing or deletion while it is
  // read.
  Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) fail("Cannot open", path, GetLastError());
  std::string bytes;
  LARGE_INTEGER size;
  // The size is only a hint for the reservation; if it cannot be read, the loop still reads until
  // ReadFile returns zero bytes at end of file.
  if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) bytes.reserve(static_cast<size_t>(size.QuadPart));
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) fail("Cannot read", path, GetLastError());
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return bytes;
}

void writeTextFile(const std::string& path, std::span<const std::string_view> pieces) {
  static std::atomic<unsigned> counter{0};
  std::wstring target = widen(path);
  // Both separators are accepted. The folder keeps its trailing separator so the temporary name
  // can be appended directly, and a bare file name leaves the folder empty, which puts the
  // temporary file beside the target.
  size_t cut = target.find_last_of(L"/\\");
  std::wstring folder = cut == std::wstring::npos ? std::wstring() : target.substr(0, cut + 1);
  std::wstring name = cut == std::wstring::npos ? target : target.substr(cut + 1);

  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    fail("Cannot write", path, ERROR_ACCESS_DENIED);

  std::wstring temp;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
    temp = folder + L"." + name + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L".tmp";
    // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken, which moves on to the next
    // counter value; any other error ends the write. Share mode 0 keeps others from opening the
    // file while it is written.
    created = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) fail("Cannot write", path, GetLastError());
  }
  if (created == INVALID_HANDLE_VALUE) fail("Cannot write", path, ERROR_FILE_EXISTS);
  Handle file(created);

  auto abandon = [&](DWORD error) {
    // The handle is closed before deletion because the file was opened without sharing; after a
    // successful close the guard is already empty and this step is skipped.
    if (file.get() != INVALID_HANDLE_VALUE) file.close();
    DeleteFileW(temp.c_str());
    fail("Cannot write", path, error);
  };
  for (std::string_view text : pieces) {
    size_t done = 0;
    while (done < text.size()) {
      // WriteFile takes a DWORD count, so each call is capped at 1 GiB and the loop resumes from
      // the bytes actually written.
      DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 30));
      DWORD put = 0;
      if (!WriteFile(file.get(), text.data() + done, chunk, &put, nullptr)) abandon(GetLastError());
      done += put;
    }
  }
  if (!FlushFileBuffers(file.get())) abandon(GetLastError());
  if (!file.close()) abandon(GetLastError());
  // MOVEFILE_WRITE_THROUGH makes the call return only after the move itself has reached the disk,
  // just as the data was flushed above.
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    abandon(GetLastError());
}

}  // namespace files
