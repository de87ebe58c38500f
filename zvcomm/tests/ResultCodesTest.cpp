// Status words and internet errors to result codes.
#include "zvcomm/ResultCodes.h"
#include "zvcomm/zvcomm.h"

#include <wininet.h>

#include <gtest/gtest.h>

namespace {

// Each status word the service can answer is checked against the result code it yields. Any word
// not in the table, including a differently cased word and the empty word, must come back as
// ZVC_E_BADREPLY and never as a success code.
TEST(ResultCodes, StatusWords) {
  const std::pair<const char*, HRESULT> cases[] = {
      {"success", S_OK},
      {"cancelled", S_FALSE},
      {"shipped", ZVC_S_SHIPPED},
      {"invalid_upload_to_sample", E_ACCESSDENIED},
      {"invalid_sequence", E_INVALIDARG},
      {"upload_error", ZVC_E_UNKNOWN},
      {"invalid_password", ZVC_E_INVALIDPASSWORD},
      {"invalid_collectionid", HRESULT(0x80040307)},
      {"upload_timeout", ZVC_E_TIMEOUT},
      {"duplicate_account", HRESULT(0x80040315)},
      {"transaction_error", HRESULT(0x8004032B)},
      {"Success", ZVC_E_BADREPLY},  // words are compared with case
      {"", ZVC_E_BADREPLY},
      {"frobnicated", ZVC_E_BADREPLY},
  };
  // The word is streamed into the failure message so that a mismatch names its case, since all
  // cases run inside one test.
  for (const auto& [word, hr] : cases) EXPECT_EQ(StatusWordToHr(word), hr) << word;
}

// Several WinINet and system errors share one result code. An error with no entry, zero included,
// falls back to ZVC_E_UNKNOWN.
TEST(ResultCodes, InternetErrors) {
  const std::pair<DWORD, HRESULT> cases[] = {
      {ERROR_INTERNET_NAME_NOT_RESOLVED, ZVC_E_NAMENOTRESOLVED},
      {ERROR_BAD_NET_NAME, ZVC_E_NAMENOTRESOLVED},
      {ERROR_INTERNET_CANNOT_CONNECT, ZVC_E_CANNOTCONNECT},
      {ERROR_CONNECTION_REFUSED, ZVC_E_CANNOTCONNECT},
      {ERROR_INTERNET_INVALID_CA, ZVC_E_SSLFAIL},
      {ERROR_INTERNET_SEC_CERT_DATE_INVALID, ZVC_E_SSLFAIL},
      {ERROR_INTERNET_SEC_CERT_REVOKED, ZVC_E_SSLEXPIRED},
      {ERROR_INTERNET_TIMEOUT, ZVC_E_TIMEOUT},
      {12157, ZVC_E_UNKNOWN},  // ERROR_INTERNET_SECURITY_CHANNEL_ERROR is not listed
      {0, ZVC_E_UNKNOWN},
  };
  // The numeric error is printed on a mismatch so the failing row of the table can be found.
  for (const auto& [error, hr] : cases) EXPECT_EQ(InternetErrorToHr(error), hr) << error;
}

}  // namespace
