#pragma once
// The project's data directory as the engine checks it before it starts:
// the asset directory with its manifest, the text data file and the app
// library with its entry. Every failure names the file and what is wrong.

#include <windows.h>

#include <string>

#include "platform/engine/app_abi.h"
#include "platform/engine/asset_manifest.h"
#include "platform/engine/text_data.h"

namespace engine {

// `path` made absolute: a relative one is taken from the folder of the
// running program (not the current directory, which the user may start
// the program from anywhere).
std::wstring resolveAgainstProgramFolder(const std::wstring& path);

std::string describePath(const std::wstring& path);

bool readTextData(const std::wstring& path, TextData& out, std::string& error);
bool checkAssetDirectory(const std::wstring& path, AssetManifest& out, std::string& error);

struct AppLibrary {
  HMODULE module = nullptr;
  TmAppEntryFunction entry = nullptr;
};

// Loads the app library (kept loaded until the process ends: its threads
// and static objects may outlive an engine) and finds its entry; an empty
// entry name means TM_APP_ENTRY_SYMBOL.
bool loadAppLibrary(const std::wstring& path, const std::string& entryPoint, AppLibrary& out, std::string& error);

}  // namespace engine
