// The service actions for signing in, accounts and queries, against the local test service.
#include "SiteFixture.h"

#include <algorithm>
#include <map>

namespace {

using SiteActions = SiteTest;

// Login must send exactly one request, over https to the login servlet. The handle it returns must
// give back the user, the source and a 32-character session id.
TEST_F(SiteActions, LoginSendsItsDocumentOverHttpsAndOpensASession) {
  const std::string email = service_.NewAccount("pw1");
  const DWORD session = site_->Login("KESTRUNE_WIN_3_0", email, "pw1");
  EXPECT_EQ(site_->GetUserId(session), email);
  EXPECT_EQ(site_->GetSourceId(session), "KESTRUNE_WIN_3_0");
  EXPECT_EQ(site_->GetSessionId(session).size(), 32u);
  // The log is filtered by this fixture's agent text, so requests from tests running at the same
  // time are not counted. One entry shows that Login sent nothing besides the login document.
  const auto log = service_.Log(agent_);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].scheme, "https");
  EXPECT_EQ(log[0].path, "/servlet/PartnerLoginXMI");
  // The document is compared byte for byte: CRLF line ends, the four-space indent of each child,
  // and the action and version attributes on the root.
  EXPECT_EQ(service_.Xml(agent_, 0),
            "<?xml version=\"1.0\"?>\r\n"
            "<partner_login action=\"zelvo_login\" version=\"3.0\">\r\n"
            "    <sourceid>KESTRUNE_WIN_3_0</sourceid>\r\n"
            "    <userid>" + email + "</userid>\r\n"
            "    <password>pw1</password>\r\n"
            "</partner_login>\r\n");
}

// An unknown user and a wrong password each raise the status the service answered, and no session
// handle is produced.
TEST_F(SiteActions, LoginFailuresCarryTheServiceStatusAndOpenNothing) {
  const std::string email = service_.NewAccount("pw1");
  const struct {
    const char* name;
    std::string user, password;
    HRESULT hr;
  } cases[] = {
      {"unknown user", "nobody@example.com", "pw1", HRESULT(0x80040302)},
      {"wrong password", email, "pw2", ZVC_E_INVALIDPASSWORD},
  };
  for (const auto& c : cases) {
    DWORD session = 0;
    // Raised turns the thrown CommError into its result code. Login throws before the assignment
    // runs, so session keeps its 0.
    EXPECT_EQ(Raised([&] { session = site_->Login("KESTRUNE", c.user, c.password); }), c.hr) << c.name;
    EXPECT_EQ(session, 0u) << c.name;
  }
}

// A logout the service refuses must leave the session usable. Only a logout that succeeds removes
// the session, after which CheckSession raises E_INVALIDARG and the session id reads empty.
TEST_F(SiteActions, LogoutRemovesTheSessionOnlyWhenTheServiceAgrees) {
  const std::string email = service_.NewAccount();
  const DWORD kept = site_->Login("KESTRUNE", email, "secret");
  // A count of 1 makes the fault hit a single zelvo_logout request, so the second Logout below
  // goes through normally.
  service_.AddFault(agent_, "zelvo_logout", "refuse", 1, "exception");
  EXPECT_EQ(Raised([&] { site_->Logout(kept); }), ZVC_E_UNKNOWN);
  // S_OK from Raised means CheckSession did not throw, so the session survived the refused logout.
  EXPECT_EQ(Raised([&] { site_->CheckSession(kept); }), S_OK);

  site_->Logout(kept);
  EXPECT_EQ(Raised([&] { site_->CheckSession(kept); }), E_INVALIDARG);
  EXPECT_EQ(site_->GetSessionId(kept), "");
}

TEST_F(SiteActions, SessionHandlesDifferWithinOneTick) {
  const auto site = MakeSite([](SiteConfig& c) {
    auto tick = std::make_shared<std::atomic<DWORD>>(1000);
    // The counter advances on every read and is divided by four. Reads 1000, 1001, 1002 and 1003
    // all yield 250, so the clock stands still across several reads, yet the two handles must
    // still differ.
    c.ticks = [tick] { return (*tick)++ / 4; };  // four reads per tick
  });
  const DWORD first = site->AddSession("a", "ann", "src");
  const DWORD second = site->AddSession("b", "bob", "src");
  EXPECT_NE(first, second);
  EXPECT_EQ(site->GetSessionId(first), "a");
  EXPECT_EQ(site->GetSessionId(second), "b");
}

// An anonymous login takes the source id as its user id. That session creates an account whose
// document is checked. Creating the same address a second time raises the service's status, and
// the new account can then log in.
TEST_F(SiteActions, AnonymousSessionCreatesAccounts) {
  const DWORD anonymous = site_->AnonymousLogin("KESTRUNE");
  EXPECT_EQ(site_->GetUserId(anonymous), "KESTRUNE");
  const std::string email = UniqueName("new") + "@example.com";
  site_->CreateAccounts(anonymous, email, "Ann", "pw", true);
  // Index 1 is this agent's second request, because index 0 was the anonymous login.
  const std::string document = service_.Xml(agent_, 1);
  // Nested elements and their children all carry the same four-space indent, closing tags start at
  // column zero, and the flag true is written as 1.
  EXPECT_NE(document.find("    <account_set>\r\n    <account_info>\r\n    <email>" + email + "</email>\r\n"
                          "    <first_name>Ann</first_name>\r\n    <password>pw</password>\r\n"
                          "    <get_notifications>1</get_notifications>\r\n</account_info>\r\n</account_set>\r\n"),
            std::string::npos)
      << document;
  // 0x80040315 is the code that the status-word table gives for duplicate_account.
  EXPECT_EQ(Raised([&] { site_->CreateAccounts(anonymous, email, "Ann", "pw", false); }), HRESULT(0x80040315));
  EXPECT_EQ(site_->Login("KESTRUNE", email, "pw") != 0, true);
}

TEST_F(SiteActions, AlbumsLeaveOutTheSample) {
  const std::string email = service_.NewAccount();
  const DWORD session = site_->Login("KESTRUNE", email, "secret");
  AlbumList none;
  site_->GetAlbums(session, none);
  EXPECT_TRUE(none.albums.empty());

  // Albums come back in the order they were created on the service, so beach is expected first.
  const ULONGLONG beach = service_.NewAlbum(email, "Beach & Sun");
  const ULONGLONG hills = service_.NewAlbum(email, "Hills");
  AlbumList list;
  site_->GetAlbums(session, list);
  ASSERT_EQ(list.albums.size(), 2u);
  const ZVCALBUMINFO& first = list.albums[0];
  EXPECT_EQ(first.cbSize, sizeof(ZVCALBUMINFO));
  EXPECT_EQ(first.ullAlbumId, beach);
  // The album id lies above 32 bits, so any truncation to a DWORD along the way would fail the id
  // comparison.
  EXPECT_GT(beach, 0xFFFFFFFFull);
  EXPECT_STREQ(first.lpszTitle, "Beach & Sun");
  // NewAlbum sends the title plus " photos" as the description and the fixed date 14 July 2005,
  // which the next checks expect back.
  EXPECT_STREQ(first.lpszDescription, "Beach & Sun photos");
  EXPECT_EQ(std::string(first.lpszThumbUrl), "http://" + service_.Host() + "/thumbs/" + std::to_string(beach) + ".jpg");
  EXPECT_EQ(first.dwThumbWidth, 96u);
  EXPECT_EQ(first.usDay, 14);
  EXPECT_EQ(first.usMonth, 7);
  EXPECT_EQ(first.usYear, 2005);
  EXPECT_EQ(list.albums[1].ullAlbumId, hills);
}

// Products and countries are read into owned arrays whose counts and fields come from the
// service's inventory reply.
TEST_F(SiteActions, InventoryAndCountries) {
  const DWORD session = site_->Login("KESTRUNE", service_.NewAccount(), "secret");
  ProductInfo products;
  site_->GetInventory(session, products);
  const ZVCPRODUCTINFO& info = products.info;
  EXPECT_EQ(info.cbSize, sizeof(ZVCPRODUCTINFO));
  ASSERT_EQ(info.usNumProducts, 3);
  EXPECT_EQ(info.lpProducts[0].ullSku, 101u);
  EXPECT_STREQ(info.lpProducts[0].lpszDescription, "4x6 Print");
  EXPECT_STREQ(info.lpProducts[0].lpszCaption, "Classic 4x6");
  EXPECT_EQ(info.lpProducts[0].dwPrice, 29u);
  EXPECT_EQ(info.lpProducts[0].dwSalePrice, 19u);  // on sale
  EXPECT_EQ(info.lpProducts[1].dwSalePrice, 0u);   // a sale price that is not on sale counts as none
  EXPECT_EQ(info.lpProducts[0].dwCanGiftWrap, 0u);
  EXPECT_EQ(info.lpProducts[1].dwCanGiftWrap, 1u);
  EXPECT_EQ(info.lpProducts[2].usMinLongSide, 1600);
  EXPECT_EQ(info.lpProducts[2].usMinShortSide, 1200);
  ASSERT_EQ(info.usNumCountries, 3);
  EXPECT_STREQ(info.lpCountries[0].szIsoCode, "US");
  EXPECT_STREQ(info.lpCountries[2].szIsoCode, "GB");  // the first two characters of the code
  EXPECT_STREQ(info.lpCountries[2].lpszName, "United Kingdom");
}

// Status is asked for three ids with an unknown one in the middle. known gets one flag per asked
// id, in the asked order. albums lists only the photos that sit in an album, as (photo, album)
// pairs.
TEST_F(SiteActions, PhotoStatusHasOneEntryPerAskedIdInOrder) {
  const std::string email = service_.NewAccount();
  const DWORD session = site_->Login("KESTRUNE", email, "secret");
  const ULONGLONG album = service_.NewAlbum(email, "A");
  const ULONGLONG inAlbum = service_.NewPhoto(email, album);
  const ULONGLONG loose = service_.NewPhoto(email);
  // 4999999999 lies above 32 bits and belongs to no photo. It must come back as 0 without shifting
  // the entries after it.
  const ULONGLONG ids[] = {inAlbum, 4999999999ull, loose};
  std::vector<DWORD> known;
  std::vector<std::pair<ULONGLONG, ULONGLONG>> albums;
  site_->GetPhotoStatus(session, ids, 3, known, albums);
  EXPECT_EQ(known, (std::vector<DWORD>{1, 0, 1}));
  EXPECT_EQ(albums, (std::vector<std::pair<ULONGLONG, ULONGLONG>>{{inAlbum, album}}));
  // The request document lists the ids in the order they were asked, as the first two show.
  EXPECT_NE(service_.Xml(agent_, 1).find("    <photo_set>\r\n    <id>" + std::to_string(inAlbum) + "</id>\r\n    <id>4999999999</id>\r\n"),
            std::string::npos);
}

// With an album id of 0 and a name, CopyPhotos creates the album and writes its new id back. It
// reports a status for each photo in the map, and the nonexistent photo 123 gets the service's
// code.
TEST_F(SiteActions, CopyIntoANewAlbumSendsEachPhotoOnceAscending) {
  const std::string email = service_.NewAccount();
  const DWORD session = site_->Login("KESTRUNE", email, "secret");
  const ULONGLONG a = service_.NewPhoto(email), b = service_.NewPhoto(email);
  // std::map orders its keys ascending, so the document lists 123 before a no matter how the
  // entries were written here.
  std::map<ULONGLONG, DWORD> photos{{b, 0}, {a, 0}, {123, 0}};
  ULONGLONG album = 0;
  site_->CopyPhotos(session, &album, "Trip", "Summer", 7, 4, 2005, photos);
  EXPECT_GT(album, 0u);
  EXPECT_EQ(photos[a], 0u);
  EXPECT_EQ(photos[b], 0u);
  EXPECT_EQ(photos[123], static_cast<DWORD>(0x8004030C));  // unknown_photo
  const std::string document = service_.Xml(agent_, 1);
  // A new album is requested with collectionid 0 plus name, description and a date ordered month,
  // day, year.
  EXPECT_NE(document.find("    <collectionid>0</collectionid>\r\n    <collection_name>Trip</collection_name>\r\n"
                          "    <collection_desc>Summer</collection_desc>\r\n    <collection_date>\r\n    <month>7</month>\r\n"
                          "    <day>4</day>\r\n    <year>2005</year>\r\n</collection_date>\r\n    <photo_set>\r\n"
                          "    <photoid>123</photoid>\r\n    <photoid>" + std::to_string(a) + "</photoid>\r\n"),
            std::string::npos)
      << document;
  // Into the album just made: by its id, no name.
  std::map<ULONGLONG, DWORD> again{{a, 1}};
  // Passing the existing id with a null name and description copies into that album. The id stays
  // unchanged and the preset status 1 is overwritten with 0.
  ULONGLONG same = album;
  site_->CopyPhotos(session, &same, nullptr, nullptr, 0, 0, 0, again);
  EXPECT_EQ(same, album);
  EXPECT_EQ(again[a], 0u);
  EXPECT_NE(service_.Xml(agent_, 2).find("<collectionid>" + std::to_string(album) + "</collectionid>"), std::string::npos);
}

// With a null subject, ShareAlbums sends the body and both flags, lists every recipient in order,
// and sets a status on each recipient and each album.
TEST_F(SiteActions, ShareGivesEveryRecipientItsStatus) {
  const std::string email = service_.NewAccount();
  const DWORD session = site_->Login("KESTRUNE", email, "secret");
  const ULONGLONG album = service_.NewAlbum(email, "A");
  // The duplicate address is sent twice, and each of its entries gets its own success status.
  std::vector<AddressStatus> recipients{{"bob@example.com"}, {"no address"}, {"bob@example.com"}};
  std::map<ULONGLONG, DWORD> albums{{album, 1}};
  site_->ShareAlbums(session, nullptr, "Look at these", true, false, recipients, albums);
  EXPECT_EQ(recipients[0].status, 0u);
  EXPECT_EQ(recipients[1].status, static_cast<DWORD>(0x80040302));
  EXPECT_EQ(recipients[2].status, 0u);
  EXPECT_EQ(albums[album], 0u);
  const std::string document = service_.Xml(agent_, 1);
  // A null subject leaves the email_subject element out entirely instead of writing it empty.
  EXPECT_EQ(document.find("email_subject"), std::string::npos);
  // These flags are written as the words true and false, unlike the 1 and 0 that AddFlag writes in
  // create_accounts.
  EXPECT_NE(document.find("    <email_body>Look at these</email_body>\r\n    <send_confirmation_email>true</send_confirmation_email>\r\n"
                          "    <allow_anonymous>false</allow_anonymous>\r\n    <email_set>\r\n"
                          "    <email_address>bob@example.com</email_address>\r\n    <email_address>no address</email_address>\r\n"
                          "    <email_address>bob@example.com</email_address>\r\n</email_set>\r\n"),
            std::string::npos)
      << document;
}

TEST_F(SiteActions, OrderStates) {
  const std::string email = service_.NewAccount();
  const DWORD session = site_->Login("KESTRUNE", email, "secret");
  const std::pair<const char*, HRESULT> cases[] = {
      {"submitted", 0}, {"cancelled", 1}, {"open", 2}, {"partial_shipped", 3}, {"shipped", 4}, {"Shipped", ZVC_E_BADREPLY}};
  for (const auto& [state, expected] : cases) {
    // The control path creates an order in the given state for this account and answers with its
    // id as text.
    const ULONGLONG order = std::stoull(service_.Control("order", {{"email", email}, {"state", state}}));
    // got starts at 99, outside the states 0 to 4, so an unassigned result cannot pass as a state.
    DWORD got = 99;
    const HRESULT hr = Raised([&] { got = site_->GetOrderStatus(session, order); });
    if (FAILED(expected)) {
      EXPECT_EQ(hr, expected) << state;
    } else {
      EXPECT_EQ(got, static_cast<DWORD>(expected)) << state;
    }
  }
}

TEST_F(SiteActions, RequestsOnAnUnknownSessionFailWithTheServiceStatus) {
  AlbumList list;
  // 12345 was never returned by Login or AddSession on this site.
  EXPECT_EQ(Raised([&] { site_->GetAlbums(12345, list); }), HRESULT(0x80040301));  // invalid_sessionid
}

}  // namespace
