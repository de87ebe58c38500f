// Handles, Win32 errors, full-path loading and export tables, against the real system under Wine.
#include "kit/win/ExportTable.h"
#include "kit/win/ModulePath.h"
#include "kit/win/UniqueHandle.h"
#include "kit/win/Win32Error.h"
#include "kit/text/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Moving must hand the handle over without closing it. The raw value still answers
// GetHandleInformation after the move, and it stops answering only once b is reset.
TEST(UniqueHandle, ClosesOnceAndMovesOwnership) {
  kit::UniqueKernelHandle a(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(a);
  // The raw value is kept so the handle can still be probed after neither wrapper reports it.
  const HANDLE raw = a.get();
  kit::UniqueKernelHandle b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(b.get(), raw);
  DWORD flags;
  EXPECT_TRUE(GetHandleInformation(raw, &flags));
  b.reset();
  EXPECT_FALSE(GetHandleInformation(raw, &flags));  // closed
  // A default-constructed wrapper holds no handle, so resetting it has nothing to close.
  kit::UniqueFile none;
  EXPECT_FALSE(none);
  none.reset();  // resetting an empty wrapper does nothing
}

TEST(Win32Error, CarriesCallCodeAndObject) {
  HANDLE h = CreateFileW(L"C:\\no\\such\\folder\\x.jpg", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_EQ(h, INVALID_HANDLE_VALUE);
  try {
    // ThrowLastError reads the error that the failed CreateFileW left behind, so no Win32 call may
    // come between the two. That error is ERROR_PATH_NOT_FOUND, which is 3, and the message
    // carries it in parentheses.
    kit::ThrowLastError("CreateFile", "x.jpg");
    FAIL();
  } catch (const kit::Win32Error& e) {
    EXPECT_EQ(e.call(), "CreateFile");
    EXPECT_EQ(e.code(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(e.hresult(), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    const std::string what = e.what();
    EXPECT_NE(what.find("CreateFile failed for x.jpg: "), std::string::npos) << what;
    EXPECT_NE(what.find("(3)"), std::string::npos) << what;
  }
}

TEST(ModulePath, ProgramFolderHoldsThisProgram) {
  const std::string dir = kit::ProgramFolder();
  ASSERT_FALSE(dir.empty());
  // The trailing backslash lets a file name be appended directly, as the next line does.
  EXPECT_EQ(dir.back(), '\\');
  EXPECT_NE(GetFileAttributesW(kit::Widen(dir + "kit_win_tests.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ModulePath, PlantedDllInCurrentFolderIsNotLoaded) {
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  // The process id gives each run its own plant folder, so concurrent runs do not share one.
  const std::wstring plantDir = std::wstring(tmp) + L"kit-plant-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(plantDir.c_str(), nullptr);
  const std::wstring planted = plantDir + L"\\kit_win_testdll.dll";
  // A different DLL is copied in under the test DLL's name, and that folder is then made current.
  // KitTestWhich returning 1 shows that the copy beside the executable was loaded and the planted
  // one was not.
  ASSERT_TRUE(CopyFileW(kit::Widen(kit::ProgramFolder() + "kit_win_planted.dll").c_str(), planted.c_str(), FALSE));
  wchar_t oldDir[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, oldDir);
  SetCurrentDirectoryW(plantDir.c_str());

  kit::UniqueModule m(kit::LoadFromProgramFolder("kit_win_testdll.dll"));
  // The old current folder is restored before any assertion runs, so a failure cannot leave later
  // tests working in the plant folder.
  SetCurrentDirectoryW(oldDir);
  ASSERT_TRUE(m);
  auto which = kit::GetProc<int(__stdcall*)()>(m.get(), "KitTestWhich");
  ASSERT_NE(which, nullptr);
  EXPECT_EQ(which(), 1);
  m.reset();
  DeleteFileW(planted.c_str());
  RemoveDirectoryW(plantDir.c_str());
}

TEST(ModulePath, SystemLibraryComesFromSystemFolder) {
  kit::UniqueModule m(kit::LoadSystemLibrary("shlwapi.dll"));
  ASSERT_TRUE(m);
  EXPECT_NE(GetProcAddress(m.get(), "PathFileExistsW"), nullptr);
  // The test DLL sits only in the program folder, so a load limited to the system folder must come
  // back empty.
  EXPECT_FALSE(kit::UniqueModule(kit::LoadSystemLibrary("kit_win_testdll.dll")));
}

TEST(ExportTable, ListsNamedAndOrdinalOnlyExportsUndecorated) {
  kit::UniqueModule m(kit::LoadFromProgramFolder("kit_win_testdll.dll"));
  ASSERT_TRUE(m);
  // Entries are compared in order, by ordinal. Ordinal 7 is exported without a name and appears
  // with an empty one, and the names carry no __stdcall decoration.
  const std::vector<kit::Export> expected = {{"KitTestAdd", 1}, {"", 7}, {"KitTestWhich", 8}};
  EXPECT_EQ(kit::ReadExports(m.get()), expected);
  // MAKEINTRESOURCEA turns the ordinal into a pointer-sized value, so the lookup goes by ordinal
  // rather than by name.
  auto hidden = kit::GetProc<int(__stdcall*)(int)>(m.get(), MAKEINTRESOURCEA(7));
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden(21), 42);
}

}  // namespace
