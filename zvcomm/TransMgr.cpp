// The current transaction, its pending-transaction file, the purge of the transfer folder and the
// loading of a pending transaction at initialisation.
#include "zvcomm/TransMgr.h"

#include "zvcomm/Archive.h"
#include "zvcomm/CommApp.h"
#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"
#include "zvcomm/MutexHold.h"

#include "kit/text/Utf.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// No information block comes near this; a bigger file is not one of ours.
constexpr DWORD kMaxFileSize = 64u << 20;

// An empty folder stays empty; any other gets a trailing backslash unless it already ends in
// either separator, so file names can be appended directly.
std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

struct FolderFile {
  std::string name;
  // Only the low 32 bits of the file size are kept.
  DWORD size;
  FILETIME created;
};

// Oldest first: the high part compared as a signed number, then the low part.
bool OlderThan(const FolderFile& a, const FolderFile& b) {
  const auto aHigh = static_cast<LONG>(a.created.dwHighDateTime), bHigh = static_cast<LONG>(b.created.dwHighDateTime);
  if (aHigh != bHigh) return aHigh < bHigh;
  return a.created.dwLowDateTime < b.created.dwLowDateTime;
}

// directory must end in a separator, which the constructor ensures; a folder that cannot be listed
// gives an empty list, and subfolders are skipped.
std::vector<FolderFile> ListFiles(const std::string& directory) {
  std::vector<FolderFile> files;
  WIN32_FIND_DATAW found;
  kit::UniqueFind find(FindFirstFileW(kit::Widen(directory + "*.*").c_str(), &found));
  if (!find) return files;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    files.push_back({kit::Narrow(found.cFileName), found.nFileSizeLow, found.ftCreationTime});
  } while (FindNextFileW(find.get(), &found));
  return files;
}

// CREATE_ALWAYS truncates any earlier file; the data is flushed before returning so the move that
// follows puts a complete file in place.
void WriteWhole(const std::wstring& path, const std::vector<BYTE>& data) {
  kit::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) ThrowHr(E_UNEXPECTED);
  DWORD written = 0;
  if (!WriteFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) ||
      written != data.size() || !FlushFileBuffers(file.get())) {
    ThrowHr(E_UNEXPECTED);
  }
}

// The size is checked against kMaxFileSize before the buffer is allocated; an empty file gives an
// empty vector without a read.
std::vector<BYTE> ReadWhole(const std::wstring& path) {
  kit::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
  if (size.QuadPart > kMaxFileSize) ThrowHr(kDamagedArchive);
  std::vector<BYTE> data(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  if (!data.empty() && (!ReadFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) ||
                        read != data.size())) {
    ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
  }
  return data;
}

}  // namespace

// The mutex is named, so every process using this name shares it; failure to create it makes the
// constructor throw.
CTransMgr::CTransMgr(std::string directory, DWORD maxDirSize)
    : dirMutex_(CreateMutexW(nullptr, FALSE, L"ZVCOMMTransDirAccessMutex")),
      directory_(WithBackslash(std::move(directory))),
      maxDirSize_(maxDirSize) {
  if (!dirMutex_) ThrowHr(E_OUTOFMEMORY);
}

std::string CTransMgr::TransFilePath(DWORD id) const {
  // Ten digits of a DWORD, ".zvx" and the terminator fit in 16 bytes; e.g. id 42 gives "42.zvx".
  char name[16];
  std::snprintf(name, sizeof name, "%lu.zvx", static_cast<unsigned long>(id));
  return directory_ + name;
}

bool CTransMgr::HasTransaction() {
  std::lock_guard guard(lock_);
  return current_ != nullptr;
}

// Returns a shared_ptr copy taken under the lock, so the transaction stays alive after the lock is
// released.
std::shared_ptr<CTransaction> CTransMgr::Current() {
  std::lock_guard guard(lock_);
  return current_;
}

HRESULT CTransMgr::QueryInfoSize(DWORD id, DWORD* size) {
  const auto current = Current();
  // E_FAIL covers both no transaction and a different id.
  if (!current || current->Id() != id) return E_FAIL;
  *size = current->InfoSize();
  return S_OK;
}

HRESULT CTransMgr::QueryInfo(DWORD id, void* buffer) {
  const auto current = Current();
  if (!current || current->Id() != id) return E_FAIL;
  current->CopyInfo(buffer);
  return S_OK;
}

HRESULT CTransMgr::PerformOperations(const std::shared_ptr<CCommMgr>& site, DWORD session,
                                     const ZVCOPERATION* operations, WORD count, ULONG_PTR context, DWORD* transId) {
  // The file attaches its operation objects to the blocks in order, so the types must ascend.
  for (WORD i = 1; i < count; ++i) {
    if (operations[i].dwType < operations[i - 1].dwType) return E_INVALIDARG;
  }
  std::lock_guard guard(lock_);
  // One transaction at a time: the lock is held through Build and Start, so a second call cannot
  // slip in between.
  if (current_) return E_PENDING;
  auto transaction = std::make_shared<CTransaction>(this, site);
  const DWORD id = CCommApp::Instance().NextRequestId();
  transaction->Build(session, context, id, site->GetUserId(session), site->GetSourceId(session), operations, count);
  // Set before Start and reset if Start throws, so a failed start leaves no current transaction.
  current_ = transaction;
  try {
    transaction->Start();
  } catch (...) {
    current_.reset();
    throw;
  }
  *transId = id;
  return S_OK;
}

void CTransMgr::Suspend() {
  const auto current = Current();
  if (!current) return;
  // A shutdown goes on whether or not the file could be written.
  Guarded([&] {
    current->Save();
    return S_OK;
  });
  current->RequestSuspend();
}

void CTransMgr::Clear(const CTransaction* transaction) {
  std::lock_guard guard(lock_);
  // Only the transaction it names is cleared, so a late call from a finished one cannot drop a
  // newer current transaction.
  if (current_.get() == transaction) current_.reset();
}

void CTransMgr::Purge(DWORD bytesNeeded, const std::string& ownName) {
  // The total counts every file, the own one included, plus the bytes about to be written, but
  // only other files may be removed, oldest first, until the total fits. E.g. limit 100, need 30,
  // files of 50 and 40: 120, then 70 after the older goes.
  ULONGLONG total = bytesNeeded;
  std::vector<FolderFile> queue;
  for (FolderFile& file : ListFiles(directory_)) {
    total += file.size;
    if (_stricmp(file.name.c_str(), ownName.c_str()) != 0) queue.push_back(std::move(file));
  }
  std::stable_sort(queue.begin(), queue.end(), OlderThan);
  for (const FolderFile& file : queue) {
    if (total <= maxDirSize_) break;
    const std::string path = directory_ + file.name;
    // The host gets its own copy of the path: whatever it does with it, the file removed is this one.
    std::vector<char> shown(path.begin(), path.end());
    shown.push_back('\0');
    const HRESULT answer = CCommApp::Instance().Notify(0, ZVCE_PURGETRANSFILE, reinterpret_cast<ULONG_PTR>(shown.data()),
                                                       0, kHostContext);
    // When the host answers S_FALSE the file stays but its size is still subtracted; a file
    // already gone counts as removed.
    if (answer != S_FALSE && !DeleteFileW(kit::Widen(path).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
      ThrowHr(E_UNEXPECTED);
    }
    total -= file.size;
  }
}

void CTransMgr::WriteTransFile(DWORD id, const std::vector<BYTE>& data, DWORD bytesNeeded) {
  // The folder mutex keeps the purges and writes of different processes from interleaving; the own
  // file's name is passed so the file being replaced is not purged.
  MutexHold hold(dirMutex_.get());
  const std::string path = TransFilePath(id);
  Purge(bytesNeeded, path.substr(directory_.size()));
  // Written beside and then put in place, so that an end of the process halfway through the write
  // leaves the previous file whole.
  const std::wstring target = kit::Widen(path);
  const std::wstring temporary = target + L".new";
  WriteWhole(temporary, data);
  if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    ThrowHr(E_UNEXPECTED);
  }
}

HRESULT CTransMgr::LoadPending(const std::shared_ptr<CCommMgr>& site, ULONG_PTR context) {
  // The trailing backslash is dropped so the folder itself is checked: missing gives
  // STG_E_PATHNOTFOUND, a plain file STG_E_FILEALREADYEXISTS.
  const std::wstring folder = kit::Widen(directory_.substr(0, directory_.size() - 1));
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return STG_E_PATHNOTFOUND;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return STG_E_FILEALREADYEXISTS;

  const Profile& profile = CCommApp::Instance().GetProfile();
  const DWORD id = profile.GetInt("Active Transaction", 0);
  // An id of 0 means no pending transaction was recorded.
  if (id == 0) return S_OK;
  const std::wstring path = kit::Widen(TransFilePath(id));
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // A recorded id whose file is gone is forgotten, and start-up goes on as if none were pending.
    profile.DeleteValue("Active Transaction");
    return S_OK;
  }

  auto transaction = std::make_shared<CTransaction>(this, site);
  try {
    const std::vector<BYTE> data = ReadWhole(path);
    ArchiveReader archive(data.data(), data.size());
    transaction->Load(archive, context);
  } catch (const CommError& e) {
    // A transaction that cannot be resumed is forgotten without telling the host.
    if (e.hr() == ZVC_E_NOTRESUMABLE) {
      profile.DeleteValue("Active Transaction");
      return S_OK;
    }
    if (e.hr() != kDamagedArchive) throw;
    // Told once, as a transaction that failed; the file is kept aside for a later purge.
    MoveFileExW(path.c_str(), (path + L".damaged").c_str(), MOVEFILE_REPLACE_EXISTING);
    profile.DeleteValue("Active Transaction");
    ZVCTRANSRESULT end{};
    end.lpszSessionId = "";
    end.hrResult = kDamagedArchive;
    Guarded([&] {
      return CCommApp::Instance().Notify(id, ZVCE_SITEENDTRANS, 0, reinterpret_cast<ULONG_PTR>(&end), kHostContext);
    });
    return S_OK;
  }
  {
    std::lock_guard guard(lock_);
    // Published before Start, as in PerformOperations; S_FALSE tells the caller a pending
    // transaction was resumed.
    current_ = transaction;
  }
  try {
    transaction->Start();
  } catch (...) {
    Clear(transaction.get());
    throw;
  }
  return S_FALSE;
}
