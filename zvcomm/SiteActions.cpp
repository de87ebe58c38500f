// The service actions for signing in and out, accounts and queries: their requests and the values
// read from their replies.
#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"

#include <algorithm>

namespace {

// An empty text becomes a null pointer, so the host sees the field as absent. Otherwise the text
// is copied into texts and the pointer lives as long as that store.
const char* OrNull(const std::string& text, TextStore& texts) { return text.empty() ? nullptr : texts.Keep(text); }

}  // namespace

DWORD CCommMgr::AnonymousLogin(const std::string& sourceId) {
  // SiteLock holds the manager's site lock for the whole action, so actions run one at a time.
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Login, "anonymous_login");
  request.AddText("sourceid", sourceId);
  const CXmiResponse reply = RunAction(Endpoint::Login, "anonymous_login", request, true);
  // The anonymous session records the source id both as its user and as its source.
  return AddSession(reply.Root().GetLeaf("anon_sessionid"), sourceId, sourceId);
}

DWORD CCommMgr::Login(const std::string& sourceId, const std::string& userId, const std::string& password) {
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Login, "zelvo_login");
  request.AddText("sourceid", sourceId);
  request.AddText("userid", userId);
  request.AddText("password", password);
  const CXmiResponse reply = RunAction(Endpoint::Login, "zelvo_login", request, true);
  return AddSession(reply.Root().GetLeaf("sessionid"), userId, sourceId);
}

void CCommMgr::Logout(DWORD session) {
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Login, "zelvo_logout");
  request.AddText("sessionid", GetSessionId(session));
  RunAction(Endpoint::Login, "zelvo_logout", request, true);
  // The session is removed only after RunAction has returned, so a failure that leaves by
  // exception keeps the session.
  RemoveSession(session);
}

void CCommMgr::CreateAccounts(DWORD session, const std::string& email, const std::string& firstName,
                              const std::string& password, bool notifications) {
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Login, "create_accounts");
  request.AddText("sessionid", GetSessionId(session));
  CXmiElement& account = request.AddElement("account_set").AddElement("account_info");
  account.AddText("email", email);
  account.AddText("first_name", firstName);
  account.AddText("password", password);
  account.AddFlag("get_notifications", notifications);
  const CXmiResponse reply = RunAction(Endpoint::Login, "create_accounts", request, true);
  const CXmiNode& status = reply.Root().GetChild("account_status_set").GetChild("account_status");
  // The action can succeed as a whole while this one account fails. That account's own status is
  // therefore checked and raised.
  CheckHr(CXmiResponse::GetStatus(status));
}

void CCommMgr::GetAlbums(DWORD session, AlbumList& list) {
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Query, "get_albums");
  request.AddText("sessionid", GetSessionId(session));
  const CXmiResponse reply = RunAction(Endpoint::Query, "get_albums", request, false);
  for (const CXmiNode* album : reply.Root().Items("album_set", "album")) {
    // Sample albums are left out of the list.
    if (album->GetLeaf("sample") == "true") continue;
    const CXmiNode& date = album->GetChild("date");
    ZVCALBUMINFO info{};
    info.cbSize = sizeof info;
    info.ullAlbumId = ReadId(album->GetLeaf("collectionid"));
    // The title and description are always kept, even when empty. Only the thumbnail URL becomes
    // null when it is empty.
    info.lpszTitle = list.texts.Keep(album->GetLeaf("title"));
    info.lpszDescription = list.texts.Keep(album->GetLeaf("description"));
    info.lpszThumbUrl = OrNull(album->GetLeaf("thumb_url"), list.texts);
    info.dwThumbWidth = ReadNumber(album->GetLeaf("thumb_width"));
    info.dwThumbHeight = ReadNumber(album->GetLeaf("thumb_height"));
    info.usDay = static_cast<WORD>(ReadNumber(date.GetLeaf("day")));
    info.usMonth = static_cast<WORD>(ReadNumber(date.GetLeaf("month")));
    info.usYear = static_cast<WORD>(ReadNumber(date.GetLeaf("year")));
    list.albums.push_back(info);
  }
}

void CCommMgr::GetInventory(DWORD session, ProductInfo& products) {
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Purchase, "get_inventory");
  request.AddText("sessionid", GetSessionId(session));
  const CXmiResponse reply = RunAction(Endpoint::Purchase, "get_inventory", request, false);
  for (const CXmiNode* item : reply.Root().Items("inventory_set", "inventory")) {
    const CXmiNode& resolution = item->GetChild("min_res");
    ZVCPRODUCT product{};
    product.cbSize = sizeof product;
    product.ullSku = ReadId(item->GetLeaf("sku"));
    product.lpszDescription = products.texts.Keep(item->GetLeaf("description"));
    product.lpszCaption = products.texts.Keep(item->GetLeaf("caption"));
    product.dwPrice = ReadNumber(item->GetLeaf("price"));
    // A sale price is read only when on_sale is "true"; otherwise it is 0.
    product.dwSalePrice = item->GetLeaf("on_sale") == "true" ? ReadNumber(item->GetLeaf("sale_price")) : 0;
    product.dwCanGiftWrap = item->GetLeaf("can_gift_wrap") == "true" ? 1 : 0;
    product.usMinLongSide = static_cast<WORD>(ReadNumber(resolution.GetLeaf("long_side")));
    product.usMinShortSide = static_cast<WORD>(ReadNumber(resolution.GetLeaf("short_side")));
    products.products.push_back(product);
  }
  for (const CXmiNode* item : reply.Root().Items("country_set", "country")) {
    ZVCCOUNTRY country{};
    country.cbSize = sizeof country;
    const std::string& code = item->GetLeaf("iso_countrycode");
    // At most two characters are copied and no terminator is written. Any terminator comes from
    // the record's zero initialisation.
    code.copy(country.szIsoCode, 2);
    country.lpszName = products.texts.Keep(item->GetLeaf("name"));
    products.countries.push_back(country);
  }
  // info points into the two vectors, so it is filled only once both are complete. A later
  // push_back could move their storage.
  products.info.cbSize = sizeof products.info;
  products.info.usNumProducts = static_cast<WORD>(products.products.size());
  products.info.lpProducts = products.products.data();
  products.info.usNumCountries = static_cast<WORD>(products.countries.size());
  products.info.lpCountries = products.countries.data();
}

void CCommMgr::GetPhotoStatus(DWORD session, const ULONGLONG* photoIds, WORD count, std::vector<DWORD>& known,
                              std::vector<std::pair<ULONGLONG, ULONGLONG>>& photoAlbums) {
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Query, "get_photo_status");
  request.AddText("sessionid", GetSessionId(session));
  CXmiElement& set = request.AddElement("photo_set");
  for (WORD i = 0; i < count; ++i) set.AddId("id", photoIds[i]);
  const CXmiResponse reply = RunAction(Endpoint::Query, "get_photo_status", request, false);
  // Every asked id starts as unknown (0). Reply entries whose id was not asked for are skipped.
  known.assign(count, 0);
  for (const CXmiNode* status : reply.Root().Items("photo_status_set", "photo_status")) {
    const ULONGLONG photo = ReadId(status->GetLeaf("photoid"));
    // When an id was asked for twice, find returns the first match, so only that position is set.
    const ULONGLONG* asked = std::find(photoIds, photoIds + count, photo);
    if (asked == photoIds + count) continue;
    if (SUCCEEDED(CXmiResponse::GetStatus(*status))) known[asked - photoIds] = 1;
    if (status->CountChildren("collection_set")) {
      for (const std::string& album : status->GetChild("collection_set").GetLeaves("collectionid")) {
        // Pairs are appended to photoAlbums. Anything already in it is kept.
        photoAlbums.emplace_back(photo, ReadId(album));
      }
    }
  }
}

void CCommMgr::CopyPhotos(DWORD session, ULONGLONG* albumId, const char* albumName, const char* albumDesc,
                          WORD month, WORD day, WORD year, std::map<ULONGLONG, DWORD>& photos) {
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Query, "copy_photos");
  request.AddText("sessionid", GetSessionId(session));
  // A non-empty name asks for a new album, sent with collection id "0". Otherwise the photos go to
  // the existing album *albumId.
  if (albumName && *albumName) {
    request.AddText("collectionid", "0");
    request.AddText("collection_name", albumName);
    request.AddText("collection_desc", albumDesc);
    // The date is sent only when month is non-zero.
    if (month != 0) {
      CXmiElement& date = request.AddElement("collection_date");
      date.AddNumber("month", month);
      date.AddNumber("day", day);
      date.AddNumber("year", year);
    }
  } else {
    request.AddId("collectionid", *albumId);
  }
  CXmiElement& set = request.AddElement("photo_set");
  for (const auto& [photo, status] : photos) set.AddId("photoid", photo);  // the map keeps them distinct and ascending
  const CXmiResponse reply = RunAction(Endpoint::Query, "copy_photos", request, false);
  *albumId = ReadId(reply.Root().GetLeaf("collectionid"));
  const CXmiItemMatcher matcher(reply.Root(), "copy_status_set", "copy_status", "photoid");
  // Each photo's status is filled from the reply's entry with the matching id.
  for (auto& [photo, status] : photos) matcher.Match(std::to_string(photo), status);
}

void CCommMgr::ShareAlbums(DWORD session, const char* subject, const char* message, bool confirm, bool anonymous,
                           std::vector<AddressStatus>& addresses, std::map<ULONGLONG, DWORD>& albums) {
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Query, "share_albums");
  request.AddText("sessionid", GetSessionId(session));
  // A null subject or message is left out of the request, not sent empty.
  if (subject) request.AddText("email_subject", subject);
  if (message) request.AddText("email_body", message);
  request.AddText("send_confirmation_email", confirm ? "true" : "false");
  request.AddText("allow_anonymous", anonymous ? "true" : "false");
  CXmiElement& emails = request.AddElement("email_set");
  for (const AddressStatus& entry : addresses) emails.AddText("email_address", entry.address);
  CXmiElement& albumSet = request.AddElement("album_set");
  for (const auto& [album, status] : albums) albumSet.AddId("album", album);
  const CXmiResponse reply = RunAction(Endpoint::Query, "share_albums", request, false);
  const CXmiItemMatcher emailMatcher(reply.Root(), "email_status_set", "email_status", "email_address");
  for (AddressStatus& entry : addresses) emailMatcher.Match(entry.address, entry.status);
  const CXmiItemMatcher albumMatcher(reply.Root(), "album_status_set", "album_status", "collectionid");
  for (auto& [album, status] : albums) albumMatcher.Match(std::to_string(album), status);
}

DWORD CCommMgr::GetOrderStatus(DWORD session, ULONGLONG orderId) {
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Query, "get_order_status");
  request.AddText("sessionid", GetSessionId(session));
  request.AddId("orderid", orderId);
  const CXmiResponse reply = RunAction(Endpoint::Query, "get_order_status", request, false);
  // The position in this list is the returned value, so "shipped" gives 4. A word that is not
  // listed throws ZVC_E_BADREPLY.
  static const char* const kStates[] = {"submitted", "cancelled", "unknown", "partial_shipped", "shipped"};
  const std::string& state = reply.Root().GetLeaf("order_status");
  for (DWORD i = 0; i < std::size(kStates); ++i) {
    if (state == kStates[i]) return i;
  }
  ThrowHr(ZVC_E_BADREPLY);
}
