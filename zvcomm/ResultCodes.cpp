// The status table and the internet error table, built once when the library is loaded.
#include "zvcomm/ResultCodes.h"

#include "zvcomm/zvcomm.h"

#include <wininet.h>

#include <map>
#include <string>

namespace {

// The std::less<> comparator lets find take a string_view without building a string. Several words
// share one code, for example "unknown_error", "exception" and "upload_error". "cancelled" maps to
// S_FALSE, which is a success code as FAILED judges it.
const std::map<std::string, HRESULT, std::less<>> kStatusWords = {
    {"success", S_OK},
    {"cancelled", S_FALSE},
    {"sub_error", ZVC_S_SUBERROR},
    {"submitted", ZVC_S_SUBMITTED},
    {"partial_shipped", ZVC_S_PARTIALSHIPPED},
    {"shipped", ZVC_S_SHIPPED},
    {"not_implemented", E_NOTIMPL},
    {"permission_denied", E_ACCESSDENIED},
    {"invalid_upload_to_sample", E_ACCESSDENIED},
    {"invalid_sequence", E_INVALIDARG},
    {"unknown_error", HRESULT(0x80040300)},
    {"exception", HRESULT(0x80040300)},
    {"upload_error", HRESULT(0x80040300)},
    {"invalid_sessionid", HRESULT(0x80040301)},
    {"invalid_userid", HRESULT(0x80040302)},
    {"invalid_password", HRESULT(0x80040303)},
    {"ssl_fail", HRESULT(0x80040304)},
    {"ssl_expired", HRESULT(0x80040305)},
    {"invalid_sourceid", HRESULT(0x80040306)},
    {"invalid_upload_source", HRESULT(0x80040306)},
    {"invalid_collection", HRESULT(0x80040307)},
    {"invalid_collid", HRESULT(0x80040307)},
    {"invalid_collectionid", HRESULT(0x80040307)},
    {"invalid_orderid", HRESULT(0x80040309)},
    {"invalid_image_type", HRESULT(0x8004030A)},
    {"upload_timeout", HRESULT(0x8004030B)},
    {"unknown_photo", HRESULT(0x8004030C)},
    {"invalid_photoid", HRESULT(0x8004030C)},
    {"already_exists", HRESULT(0x8004030D)},
    {"duplicate_upload", HRESULT(0x8004030D)},
    {"invalid_xml", HRESULT(0x8004030F)},
    {"invalid_action", HRESULT(0x8004030F)},
    {"invalid_post", HRESULT(0x8004030F)},
    {"invalid_xmi_version", HRESULT(0x80040310)},
    {"no_valid_photos", HRESULT(0x80040311)},
    {"invalid_photos", HRESULT(0x80040311)},
    {"sessionid_timed_out", HRESULT(0x80040312)},
    {"user_login_required", HRESULT(0x80040313)},
    {"ssl_required", HRESULT(0x80040314)},
    {"duplicate_account", HRESULT(0x80040315)},
    {"unknown", HRESULT(0x80040316)},
    {"invalid_sku", HRESULT(0x80040317)},
    {"invalid_dims", HRESULT(0x80040318)},
    {"order_timeout", HRESULT(0x80040319)},
    {"cant_ship_there", HRESULT(0x8004031A)},
    {"invalid_ship_code", HRESULT(0x8004031B)},
    {"phone_required", HRESULT(0x8004031C)},
    {"invalid_addressid", HRESULT(0x8004031D)},
    {"invalid_offer", HRESULT(0x8004031E)},
    {"expired_offer", HRESULT(0x8004031F)},
    {"exhausted_offer", HRESULT(0x80040320)},
    {"invalid_addr_data", HRESULT(0x80040321)},
    {"invalid_cc_data", HRESULT(0x80040322)},
    {"cc_rejected", HRESULT(0x80040323)},
    {"cc_over_limit", HRESULT(0x80040324)},
    {"incomplete_order", HRESULT(0x80040325)},
    {"submit_error", HRESULT(0x80040326)},
    {"cant_abort", HRESULT(0x80040327)},
    {"transaction_error", HRESULT(0x8004032B)},
};

// Both generic system errors and WinINet errors are listed. Certificate problems map to
// ZVC_E_SSLFAIL, except revocation, which maps to ZVC_E_SSLEXPIRED.
const std::map<DWORD, HRESULT> kInternetErrors = {
    {ERROR_BAD_NET_NAME, ZVC_E_NAMENOTRESOLVED},
    {ERROR_INTERNET_NAME_NOT_RESOLVED, ZVC_E_NAMENOTRESOLVED},
    {ERROR_CONNECTION_REFUSED, ZVC_E_CANNOTCONNECT},
    {ERROR_HOST_UNREACHABLE, ZVC_E_CANNOTCONNECT},
    {ERROR_INTERNET_CANNOT_CONNECT, ZVC_E_CANNOTCONNECT},
    {ERROR_INTERNET_CONNECTION_ABORTED, ZVC_E_CANNOTCONNECT},
    {ERROR_INTERNET_CONNECTION_RESET, ZVC_E_CANNOTCONNECT},
    {ERROR_INTERNET_DISCONNECTED, ZVC_E_CANNOTCONNECT},
    {ERROR_INTERNET_SEC_CERT_DATE_INVALID, ZVC_E_SSLFAIL},
    {ERROR_INTERNET_SEC_CERT_CN_INVALID, ZVC_E_SSLFAIL},
    {ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED, ZVC_E_SSLFAIL},
    {ERROR_INTERNET_INVALID_CA, ZVC_E_SSLFAIL},
    {ERROR_INTERNET_CLIENT_AUTH_NOT_SETUP, ZVC_E_SSLFAIL},
    {ERROR_INTERNET_SEC_INVALID_CERT, ZVC_E_SSLFAIL},
    {ERROR_INTERNET_SEC_CERT_REVOKED, ZVC_E_SSLEXPIRED},
    {ERROR_INTERNET_TIMEOUT, ZVC_E_TIMEOUT},
};

}  // namespace

HRESULT StatusWordToHr(std::string_view word) {
  const auto it = kStatusWords.find(word);
  // The lookup is logarithmic in the table size. It returns the mapped code as it stands, so
  // success words give success codes.
  return it == kStatusWords.end() ? ZVC_E_BADREPLY : it->second;
}

HRESULT InternetErrorToHr(DWORD error) {
  const auto it = kInternetErrors.find(error);
  // Every unlisted number collapses into the same code, so callers cannot recover the original
  // number.
  return it == kInternetErrors.end() ? ZVC_E_UNKNOWN : it->second;
}
