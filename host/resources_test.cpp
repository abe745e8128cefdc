// The program's resources, linked into this test as into the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

#pragma pack(push, 2)
// One 14-byte record per image of an RT_GROUP_ICON resource; packing at 2 keeps id right after
// bytesInResource with no padding.
struct GroupIconEntry {
  BYTE width;
  BYTE height;
  BYTE colorCount;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytesInResource;
  WORD id;
};
// The 6-byte head of the group, followed directly by count GroupIconEntry records.
struct GroupIconHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
#pragma pack(pop)

// Looks in the running executable; a null pointer and size 0 mean FindResourceW found nothing, so
// callers test the pointer before reading.
std::pair<const BYTE*, DWORD> Resource(LPCWSTR name, LPCWSTR type) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return {nullptr, 0};
  return {static_cast<const BYTE*>(LockResource(LoadResource(module, found))), SizeofResource(module, found)};
}

TEST(ProgramIcon, GroupHoldsTheTenImagesAndEachOneLoads) {
  auto [data, size] = Resource(MAKEINTRESOURCEW(101), RT_GROUP_ICON);
  ASSERT_NE(data, nullptr);
  ASSERT_GE(size, sizeof(GroupIconHeader));
  auto* header = reinterpret_cast<const GroupIconHeader*>(data);
  EXPECT_EQ(header->type, 1);
  ASSERT_EQ(header->count, 10);
  // Ten 14-byte entries after the 6-byte header need at least 146 bytes before the loop may read
  // them.
  ASSERT_GE(size, sizeof(GroupIconHeader) + 10 * sizeof(GroupIconEntry));
  auto* entries = reinterpret_cast<const GroupIconEntry*>(data + sizeof(GroupIconHeader));

  std::set<std::pair<int, int>> images;
  for (int i = 0; i < header->count; ++i) {
    const GroupIconEntry& entry = entries[i];
    // A width byte of 0 stands for 256 pixels in an icon group, so the largest image is recorded
    // with side 256.
    int side = entry.width == 0 ? 256 : entry.width;
    EXPECT_EQ(entry.width, entry.height);
    images.insert({side, entry.bitCount});

    auto [image, imageSize] = Resource(MAKEINTRESOURCEW(entry.id), RT_ICON);
    ASSERT_NE(image, nullptr) << side << "x" << side << " at " << entry.bitCount << " bpp";
    EXPECT_EQ(imageSize, entry.bytesInResource);
    // 0x00030000 is the format version CreateIconFromResourceEx expects; asking for side by side
    // checks the image loads at its listed size.
    HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(image), imageSize, TRUE, 0x00030000, side, side, 0);
    ASSERT_NE(icon, nullptr) << side << "x" << side << " at " << entry.bitCount << " bpp";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmMask, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, side);
    // GetIconInfo hands back bitmaps the caller must delete; the colour one is absent for a
    // monochrome icon, hence the check.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  // Sizes 48, 32 and 16 at 4, 8 and 32 bits per pixel, plus one 256 image at 32, make the ten
  // entries.
  std::set<std::pair<int, int>> expected{{256, 32}, {48, 4}, {48, 8}, {48, 32}, {32, 4},
                                         {32, 8},   {32, 32}, {16, 4}, {16, 8}, {16, 32}};
  EXPECT_EQ(images, expected);
  // LoadIconW resolves the same group id that the host window class loads its icon from.
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)), nullptr);
}

std::wstring VersionString(const std::vector<BYTE>& block, const wchar_t* name) {
  // The block key is language 0409 and code page 04e4 in hex, that is 1252, matching the
  // translation pair checked below.
  std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
  void* value = nullptr;
  UINT length = 0;
  // A failed or empty lookup yields "<missing>", so a mismatch reports readable text instead of
  // reading a null pointer.
  if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return L"<missing>";
  return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(ProgramVersion, NamesTheProgramAndItsVersionInUsEnglishCodePage1252) {
  wchar_t self[MAX_PATH];
  ASSERT_NE(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  DWORD size = GetFileVersionInfoSizeW(self, nullptr);
  ASSERT_NE(size, 0u);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(self, 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedLength = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedLength));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);

  WORD* translation = nullptr;
  UINT translationLength = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                             &translationLength));
  // The translation table is pairs of 16-bit language and code page; 4 bytes hold the one pair
  // read below.
  ASSERT_GE(translationLength, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1252);

  EXPECT_EQ(VersionString(block, L"FileVersion"), L"1.0.0+1");
  EXPECT_EQ(VersionString(block, L"ProductVersion"), L"1.0.0+1");
  EXPECT_EQ(VersionString(block, L"ProductName"), L"tolvenmarquist");
  EXPECT_EQ(VersionString(block, L"FileDescription"), L"tolvenmarquist");
  EXPECT_EQ(VersionString(block, L"InternalName"), L"tolvenmarquist");
  EXPECT_EQ(VersionString(block, L"OriginalFilename"), L"tolvenmarquist.exe");
}

TEST(ProgramManifest, AsksForNoElevationAndPerMonitorV2AwarenessOnWindows7To11) {
  auto [data, size] = Resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(data, nullptr);
  // The resource bytes are searched as raw text, so these attributes must appear with exactly this
  // order and spacing.
  std::string manifest(reinterpret_cast<const char*>(data), size);
  EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
  EXPECT_NE(manifest.find(">PerMonitorV2</dpiAwareness>"), std::string::npos);
  // Each of the four GUIDs must occur somewhere in the manifest; which element holds it is not
  // checked.
  for (const char* os : {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                         "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
    EXPECT_NE(manifest.find(os), std::string::npos) << os;
  }
}

}  // namespace
