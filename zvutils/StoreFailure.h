// A failed step of a store call: the result the export returns and the text it prints.
#pragma once

#include <windows.h>

#include <string>

namespace zvutils {

class StoreFailure {
 public:
  // where: the function and the step, "WriteSecureRegData(), arguments".
  StoreFailure(HRESULT result, std::string where) : result_(result), where_(std::move(where)) {}
  HRESULT result() const noexcept { return result_; }
  const std::string& where() const noexcept { return where_; }

 private:
  HRESULT result_;
  std::string where_;
};

// Prints "Failed at " + where to standard output, without a line end. Never throws.
void PrintFailure(const std::string& where) noexcept;

}  // namespace zvutils
