// Setting the module up for a test of its own code.
#include "SiteFixture.h"

// Each test gets its own agent text and profile name, which keeps its records and faults apart
// from other tests. Initialize must succeed before the site manager is built.
void SiteTest::SetUp() {
  agent_ = UniqueName("zvtest");
  record_ = std::make_unique<InitRecord>(host_, "KestruneTests\\" + UniqueName("profile"), agent_);
  ASSERT_EQ(CCommApp::Instance().Initialize(record_->init), S_OK);
  site_ = std::make_shared<CCommMgr>(Config());
}

void SiteTest::TearDown() {
  // site_ is released first, so Uninitialize runs with no site manager still held by the fixture.
  site_.reset();
  EXPECT_EQ(CCommApp::Instance().Uninitialize(true), S_OK);
}

SiteConfig SiteTest::Config() const {
  SiteConfig config;
  config.agent = agent_;
  config.webHost = service_.Host();
  config.uploadHost = service_.Host();
  return config;
}

std::shared_ptr<CCommMgr> SiteTest::MakeSite(const std::function<void(SiteConfig&)>& change) {
  SiteConfig config = Config();
  change(config);
  return std::make_shared<CCommMgr>(config);
}

// Only CommError is caught. Any other exception passes through and fails the test.
HRESULT SiteTest::Raised(const std::function<void()>& body) {
  try {
    body();
    return S_OK;
  } catch (const CommError& e) {
    return e.hr();
  }
}
