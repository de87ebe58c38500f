// Setting the DLL up against the local test service.
#include "DllFixture.h"

void DllTest::SetUp() {
  // A unique profile subkey and agent per test keep tests apart in the registry and in the
  // service's per-agent logs and faults. maxRequests_ must be set before this runs.
  subkey_ = "KestruneTests\\" + UniqueName("dll");
  agent_ = UniqueName("zvdll");
  PointAtService(subkey_);
  record_ = std::make_unique<InitRecord>(host_, subkey_, agent_);
  record_->init.dwMaxRequests = maxRequests_;
  ASSERT_EQ(InitializeZVCOMM(&record_->init), S_OK);
}

void DllTest::TearDown() { UninitializeZVCOMM(TRUE); }

DWORD DllTest::SignIn(std::string* email) {
  // Each call makes a fresh account with the password "pw", and hands back its email when asked.
  const std::string account = service_.NewAccount("pw");
  if (email) *email = account;
  DWORD session = 0;
  EXPECT_EQ(SiteLogin("KESTRUNE", account.c_str(), "pw", &session), S_OK);
  return session;
}
