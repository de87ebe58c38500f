// A fixture for tests of the module's own code against the local test service: the application
// object initialised with a recording host, and a site manager of the test's own that talks to the
// service under an agent text of its own.
#pragma once

#include "Host.h"
#include "InitRecord.h"
#include "TestService.h"

#include "zvcomm/CommApp.h"
#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"

#include <gtest/gtest.h>

class SiteTest : public ::testing::Test {
 public:
  // The result code that body raises, S_OK when it raises none.
  static HRESULT Raised(const std::function<void()>& body);

 protected:
  void SetUp() override;
  void TearDown() override;

  // A site manager with changes to the fixture's configuration (hosts, time-out, ticks, line).
  std::shared_ptr<CCommMgr> MakeSite(const std::function<void(SiteConfig&)>& change);
  SiteConfig Config() const;

  TestService& service_ = TestService::Get();
  Host host_;
  std::string agent_;
  std::unique_ptr<InitRecord> record_;
  std::shared_ptr<CCommMgr> site_;
};
