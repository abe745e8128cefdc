/*
 * Opens a console of the process's own for standard output and standard error, then has the engine
 * pick up the reopened streams.
 */
#include "host/console.h"

#include <windows.h>
#include <io.h>

#include <cstdio>
#include <iostream>

#include "platform/engine/engine_host.h"

void OpenConsole() {
  if (AllocConsole() == FALSE) return;

  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  // Keeps the iostream objects on the reopened C streams, so std::cout reaches the new console
  // too.
  std::ios::sync_with_stdio(true);
  TmEngineResyncOutputStreams();
}
