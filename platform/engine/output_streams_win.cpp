// TmEngineResyncOutputStreams: after the host has given the process new
// standard handles (a console of its own, CONOUT$), the engine's C run-time
// streams may still write to the old ones: an engine built with its own
// static run time keeps descriptors of its own. For standard output and
// standard error this flushes the stream and, when the process's standard
// handle is not the one behind the stream's descriptor, points the
// descriptor at a duplicate of the process's handle (_dup2), so the
// engine's diagnostics go where the host's go. A missing handle (no
// console, no redirection) leaves the stream as it was. Any thread.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

#include "platform/engine/engine_host.h"

namespace {

void rebind(FILE* stream, DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  std::fflush(stream);
  const int descriptor = _fileno(stream);
  if (descriptor >= 0 && reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)) == handle) return;
  HANDLE duplicate = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &duplicate, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return;
  }
  const int fresh = _open_osfhandle(reinterpret_cast<intptr_t>(duplicate), _O_WRONLY | _O_BINARY);
  if (fresh < 0) {
    CloseHandle(duplicate);
    return;
  }
  const int target = descriptor >= 0 ? descriptor : (stream == stdout ? 1 : 2);
  _dup2(fresh, target);
  _close(fresh);
}

}  // namespace

extern "C" TM_ENGINE_API void TmEngineResyncOutputStreams(void) {
  rebind(stdout, STD_OUTPUT_HANDLE);
  rebind(stderr, STD_ERROR_HANDLE);
  // The formatted streams write through the C streams; an earlier failed
  // write may have set their error state, which would silence them.
  std::cout.clear();
  std::cerr.clear();
}
