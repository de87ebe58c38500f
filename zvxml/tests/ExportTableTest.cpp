// The DLL's export table: exactly the interface's functions and the COM server entries, by their
// plain names.
#include "kit/win/ExportTable.h"
#include "kit/win/ModulePath.h"
#include "kit/win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(ExportTable, ExportsExactlyTheInterfaceByName) {
  kit::UniqueModule module(kit::LoadFromProgramFolder("zvxml.dll"));
  ASSERT_TRUE(module);
  std::vector<std::string> names;
  // Only names are collected, so ordinals do not take part in the comparison.
  for (const kit::Export& e : kit::ReadExports(module.get())) names.push_back(e.name);
  // Both lists are sorted so table order does not matter, while vector equality still fails on any
  // extra, missing or repeated name.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {
      "DOM_EnumCollection",     "DOM_GetAttribute",        "DOM_GetAttributeLength",
      "DOM_GetChildren",        "DOM_GetCollectionItem",   "DOM_GetCollectionLength",
      "DOM_GetNodeType",        "DOM_GetParent",           "DOM_GetRootElement",
      "DOM_GetTagName",         "DOM_GetTagNameLength",    "DOM_GetText",
      "DOM_GetTextLength",      "DeleteXMLDocumentHandle", "DllCanUnloadNow",
      "DllGetClassObject",      "DllRegisterServer",       "DllUnregisterServer",
      "GetXMLDocumentInfo",     "ParseXMLDocumentFile",    "ParseXMLDocumentStream",
      "ParseXMLDocumentURL"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST(ExportTable, ComServerEntriesServeNoClass) {
  kit::UniqueModule module(kit::LoadFromProgramFolder("zvxml.dll"));
  ASSERT_TRUE(module);
  auto getClassObject = kit::GetProc<HRESULT(__stdcall*)(REFCLSID, REFIID, void**)>(module.get(), "DllGetClassObject");
  auto canUnload = kit::GetProc<HRESULT(__stdcall*)()>(module.get(), "DllCanUnloadNow");
  ASSERT_TRUE(getClassObject && canUnload);
  // Points at itself, a non-null value, so the check below proves the call wrote null.
  void* object = &object;
  // A class id the DLL does not serve: the entry must answer CLASS_E_CLASSNOTAVAILABLE.
  EXPECT_EQ(getClassObject(IID_IUnknown, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  // S_OK tells COM the DLL may be unloaded now.
  EXPECT_EQ(canUnload(), S_OK);
}

}  // namespace
