// The program's start arguments as the platform splits them, without the program path.
#pragma once

#include <string>
#include <vector>

namespace kestrune {

std::vector<std::string> StartArguments();
// Argument n, counted from 1; empty when there is none.
std::string ParamStr(std::size_t n);
// Replaces what StartArguments gives for the rest of the process (tests start windows with arguments).
void OverrideStartArguments(std::vector<std::string> arguments);

}  // namespace kestrune
