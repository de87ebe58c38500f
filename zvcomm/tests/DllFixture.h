// A fixture for tests through the DLL's exports: the module initialised with a recording host, a
// profile of its own that points it at the local test service, and an agent text of its own.
#pragma once

#include "Host.h"
#include "InitRecord.h"
#include "TestService.h"

#include "zvcomm/zvcomm.h"

#include <gtest/gtest.h>

class DllTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Signs a new account in through SiteLogin; the session handle.
  DWORD SignIn(std::string* email = nullptr);

  TestService& service_ = TestService::Get();
  Host host_;
  std::string subkey_;
  std::string agent_;
  std::unique_ptr<InitRecord> record_;
  DWORD maxRequests_ = 0;  // set before SetUp to change the cap
};
