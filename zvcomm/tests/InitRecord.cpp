// Filling the module's init record for a test.
#include "InitRecord.h"

#include "TestService.h"

#include "kit/text/Utf.h"

// The strings are members so the pointers stored in init stay valid as long as the record; each
// record gets its own new temporary transfer folder.
InitRecord::InitRecord(Host& host, const std::string& subkeyText, const std::string& agentText)
    : subkey(subkeyText), agent(agentText), transfer(NewTempFolder()) {
  init.cbSize = sizeof init;
  init.lpszAppName = agent.c_str();
  init.lpfnCallback = &Host::Callback;
  // The module hands this Host back to Host::Callback as its context.
  init.lpvContext = host.Context();
  init.lpszRegSubkey = subkey.c_str();
  init.lpszTransFilePath = transfer.c_str();
  init.dwMaxTransDirSize = 4194304;
}

void PointAtService(const std::string& subkey) {
  // The settings key is derived from the subkey, so each test with its own subkey gets its own
  // settings.
  const std::wstring key = kit::Widen("Software\\" + subkey + "\\zvcomm\\Comm Settings");
  const std::wstring host = kit::Widen(TestService::Get().Host());
  for (const wchar_t* name : {L"Web Host", L"Upload Host"}) {
    // The byte count includes the terminating wide character, as REG_SZ expects.
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, host.c_str(),
                    static_cast<DWORD>((host.size() + 1) * sizeof(wchar_t)));
  }
}
