// A sample transaction for the tests of the information block and its file.
#pragma once

#include "zvcomm/Transaction.h"

#include <cstring>

// One upload of two photos, a share of its album and a purchase of prints of its photos without a
// billing address: every kind of pointer and link the block has.
struct FullTransaction {
  ZVCIMAGEINFO images[2]{};
  ZVCUPLOADINFO upload{};
  ZVCSHAREINFO share{};
  ZVCADDRESS ship{};
  ZVCADDRESS* ships[1] = {&ship};
  ZVCPURCHASEITEM item{};
  ZVCPURCHASEINFO purchase{};
  ZVCOPERATION operations[3];
  CTransaction t;

  FullTransaction() {
    for (int i = 0; i < 2; ++i) {
      images[i].cbSize = sizeof(ZVCIMAGEINFO);
      images[i].ullPhotoId = i == 0 ? 0 : 5000000001ull;
      images[i].dwWidth = 1024;
      std::strcpy(images[i].szPath, i == 0 ? "C:\\t\\a.jpg" : "C:\\t\\b.jpg");
      upload.lpImages[i] = &images[i];
    }
    upload.usNumImages = 2;
    upload.lpszAlbumName = "Trip";
    upload.lpszAlbumDesc = "Summer";
    upload.usMonth = 7;
    upload.lpszUploadSource = "KESTRUNE_WIN_3_0";
    upload.dwPurchaseLink = 1;
    share.dwUseUploadAlbum = 1;
    share.lpszSubject = "Look";
    share.usNumAddresses = 2;
    share.lpszAddresses[0] = "bob@example.com";
    share.lpszAddresses[1] = "eve@example.com";
    ship.lpszFirstName = "Ann";
    ship.lpszLastName = "Lee";
    ship.lpszStreet1 = "1 Main St";
    ship.lpszCity = "Springfield";
    ship.lpszPhone = "555";
    std::strcpy(ship.szCountry, "US");
    item.cbSize = static_cast<DWORD>(offsetof(ZVCPURCHASEITEM, photos) + 2 * sizeof(ZVCPURCHASEPHOTO));
    item.ullSku = 101;
    item.usQuantity = 2;
    item.usNumPhotos = 2;
    item.usFlags = ZVCPIF_IMAGEINDEXES;
    item.photos[1].index.dwImageIndex = 1;
    purchase.dwNumAddresses = 1;
    purchase.lppShipAddresses = ships;
    purchase.dwUploadLink = 1;
    purchase.dwNumItems = 1;
    purchase.lpItems[0] = &item;
    operations[0] = {sizeof(ZVCOPERATION), ZVCOT_UPLOAD, &upload};
    operations[1] = {sizeof(ZVCOPERATION), ZVCOT_SHARE, &share};
    operations[2] = {sizeof(ZVCOPERATION), ZVCOT_PURCHASE, &purchase};
    t.Build(9, 0, 77, "ann@example.com", "KESTRUNE", operations, 3);
  }

  const ZVCPURCHASEINFO* Purchase() const { return static_cast<const ZVCPURCHASEINFO*>(t.FindCopy(ZVCOT_PURCHASE)); }
};
