#pragma once
// The project the engine runs, described by the program's data directory.

#include <string>

#include "platform/engine/engine_client.h"

// The data directory, relative: the engine resolves it, the host does not.
inline constexpr const wchar_t* kDataDirectory = L"data";

// The engine's asset directory, ICU data file and app library under base,
// each the base, a backslash and the name (nothing normalised or made
// absolute), with an empty entry-point name and no entry arguments.
engine::ProjectDescription ProjectFromDataDirectory(const std::wstring& base);
