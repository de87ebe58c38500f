// The record that initialises the module in a test: a recording host, a profile subkey, an agent
// text and a fresh transfer folder.
#pragma once

#include "Host.h"

#include "zvcomm/zvcomm.h"

#include <string>

struct InitRecord {
  InitRecord(Host& host, const std::string& subkey, const std::string& agent);
  ZVCOMMINIT init{};
  std::string subkey, agent, transfer;
};

// Points the DLL's profile of subkey at the test service.
void PointAtService(const std::string& subkey);
