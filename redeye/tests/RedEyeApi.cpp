// Binds ZerUva2.dll's exports once per test process.
#include "redeye/tests/RedEyeApi.h"

#include "kit/win/ModulePath.h"
#include "kit/win/Win32Error.h"

#include <stdexcept>

namespace {

// Binds an export by name as the given pointer type. A missing name raises an error that names it,
// so Get fails at once instead of a null call failing later.
template <typename Fn>
Fn Bind(HMODULE module, const char* name) {
  auto fn = kit::GetProc<Fn>(module, name);
  if (!fn) throw std::runtime_error(std::string("ZerUva2.dll does not export ") + name);
  return fn;
}

RedEyeApi Load() {
  HMODULE m = kit::LoadFromProgramFolder("ZerUva2.dll");
  if (!m) kit::ThrowLastError("LoadLibrary", "ZerUva2.dll");
  // The aggregate is filled in declaration order: module, then pPctFixRedEye2, hPctFixRedEye2,
  // pPctFixRedEye and hPctFixRedEye.
  return {m, Bind<RedEyeApi::FixPointer2>(m, "pPctFixRedEye2"), Bind<RedEyeApi::FixGlobal2>(m, "hPctFixRedEye2"),
          Bind<RedEyeApi::FixPointer>(m, "pPctFixRedEye"), Bind<RedEyeApi::FixGlobal>(m, "hPctFixRedEye")};
}

}  // namespace

const RedEyeApi& RedEyeApi::Get() {
  // If Load throws, the static stays uninitialised and the next Get tries again.
  static const RedEyeApi api = Load();  // kept loaded for the life of the process
  return api;
}
